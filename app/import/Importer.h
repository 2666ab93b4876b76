#pragma once
// One outside source, as the import engine drives it. Each import kind (TipoInterfaz)
// has one importer; it says what its source needs when the window opens, what one tick
// of its polled pass does and what "Importar" does, and words its own failures.
#include "PolledPass.h"

#include <QString>

struct WriteBackStatement;

class Importer {
public:
    virtual ~Importer() = default;

    // The polled pass's timer ("TimerVelk"); empty for a kind without one.
    virtual QString timerName() const { return {}; }
    // Kinds whose timer starts as soon as the window is set up, before the printer check.
    virtual bool startsTimerWhenPrepared() const { return false; }
    // Before the timer starts: the source is opened. An AppError keeps the timer stopped.
    virtual void openSource() {}
    virtual QString openFailureMessage(const QString& error) const { return "Error en de comunicacion " + error; }
    // One tick of the polled pass.
    virtual PassEnd runPass() { return PassEnd::Idle; }
    virtual QString passFailureMessage(const QString& error) const
    {
        return "ERROR. al Importar informacion. " + error;
    }
    // "Importar" (or leaving the link field) on a new transaction.
    virtual void importOnDemand() {}
    // The file a document key stands for (file kinds); empty for other sources.
    virtual QString sourceFile(const QString& key) const
    {
        (void)key;
        return {};
    }
    // Runs the write-back statement on the source; empty on success.
    virtual QString runWriteBack(const WriteBackStatement&)
    {
        return "Este tipo de interfaz no tiene conexion para escribir el numero impreso.";
    }
};
