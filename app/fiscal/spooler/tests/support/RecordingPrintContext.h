#pragma once
// A print context that keeps what a driver did, in order, instead of touching a window.
#include "PrintContext.h"

#include <QDate>
#include <QString>
#include <QStringList>

class RecordingPrintContext : public PrintContext {
public:
    QString documento;
    QDate fecha;
    bool flagImpreso = false;
    QString linkFailure;  // what actualizaEnlaces answers
    QStringList steps;    // "store", "enlaces", "completada", "finish", "hide"
    QStringList commands;

    void storeFiscalNumber(const QString& d, const QDate& f, bool flag) override
    {
        documento = d;
        fecha = f;
        flagImpreso = flag;
        steps << "store";
    }
    QString actualizaEnlaces() override
    {
        steps << "enlaces";
        return linkFailure;
    }
    void setImpresionCompletada() override { steps << "completada"; }
    void finishPrintActions() override { steps << "finish"; }
    void hideWaitMessage() override { steps << "hide"; }
    void logCommand(const QString& command) override { commands << command; }
};
