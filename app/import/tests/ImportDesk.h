#pragma once
// A till that imports: a disposable installation with the import kind set, the real
// print dispatch on the virtual HKA printer, and the window's model with its engine.
#include "ImportEngine.h"
#include "MovimientoModel.h"
#include "TestEnvironment.h"

#include <QDateTime>
#include <memory>

class ImportDesk {
public:
    // `empresa`: columns of the EMPRESA row to set before the window opens (CONECCION, ACTIVACION).
    explicit ImportDesk(int tipoInterfaz, const QStringList& settingsLines = {}, const QVariantMap& empresa = {});
    ~ImportDesk();

    // Opens the window (again): a new model and engine, as the menu does.
    void open();
    void close();

    QString folder() const { return env.dataFolder() + "/FacturaFiscal"; }
    // Writes a file into the drop folder, optionally dated.
    QString drop(const QString& name, const QByteArray& bytes, const QDateTime& modified = {});
    QString dropFixture(const QString& name);
    bool exists(const QString& relative) const;
    // Runs the window's event loop until `done` (or 20 s).
    bool runUntil(const std::function<bool()>& done);
    PassEnd tick();
    int count(const QString& sql) { return env.dm().FastQuery(sql).toInt(); }
    QString journal() const;

    TestEnvironment env;
    std::unique_ptr<MovimientoModel> model;
    std::shared_ptr<ImportEngine> engine;
    QList<PassEnd> ends;
    QStringList printed;  // "key -> DOCUMENTO"
    std::optional<QString> chosenFile;
    int fileRequests = 0;
};

// A pipe-separated line: the header fields, one article and the amounts paid.
QByteArray pipeLine(const QString& nombre, const QString& descripcion = "TORNILLO", const QString& cantidad = "2",
                    const QString& precio = "12.50", const QString& paid = "0|0|0|0");
