/*
 * Test harness for a till set to one import kind. The constructor writes EMPRESA columns and
 * settings before open builds the model and engine. open records every pass end and printed
 * document, so tests can drive passes with tick or wait for them with runUntil.
 */
#include "ImportDesk.h"

#include "FiscalPrinting.h"
#include "HkaLibrary.h"
#include "InterfazFiscal.h"
#include "Settings.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

ImportDesk::ImportDesk(int tipoInterfaz, const QStringList& settingsLines, const QVariantMap& empresa)
{
    for (auto it = empresa.begin(); it != empresa.end(); ++it)
        env.dm().ExecuteSQL("UPDATE EMPRESA SET " + it.key() + " = ?", {it.value()});
    settings().setText("installation/TipoInterfaz", QString::number(tipoInterfaz));
    // Each line splits at its first '=', so "a=b=c" sets a to "b=c".
    for (const QString& line : settingsLines)
        settings().setText(line.section('=', 0, 0), line.section('=', 1));
    InterfazFiscal::instance().setLibrary(nullptr);
    QDir().mkpath(folder());
    open();
}

ImportDesk::~ImportDesk()
{
    close();
    InterfazFiscal::instance().setLibrary(nullptr);
}

void ImportDesk::close()
{
    // The engine is dropped before the model it was installed on is closed and destroyed.
    engine.reset();
    if (model)
        model->close();
    model.reset();
}

void ImportDesk::open()
{
    close();
    model = std::make_unique<MovimientoModel>(env.dm());
    installFiscalPrinting(*model);
    // The file dialog is replaced: each request is counted, must carry the CSV caption, and
    // receives chosenFile.
    engine = installImport(*model, ImportHost{[this](const FileRequest& request) {
                               ++fileRequests;
                               EXPECT_EQ(request.caption, "Importar Archivo CSV");
                               return chosenFile;
                           }});
    // pass() may be null; then no pass ends are recorded.
    if (engine->pass())
        QObject::connect(engine->pass(), &PolledPass::passEnded, [this](PassEnd end) { ends << end; });
    QObject::connect(engine.get(), &ImportEngine::documentPrinted,
                     [this](const QString& key, const QString& documento) { printed << key + " -> " + documento; });
    model->open();
}

QString ImportDesk::drop(const QString& name, const QByteArray& bytes, const QDateTime& modified)
{
    QFile file(QDir(folder()).filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Flushed before the date is set, so no buffered write moves the modification time afterwards.
    file.flush();
    if (modified.isValid())
        file.setFileTime(modified, QFileDevice::FileModificationTime);
    file.close();
    return file.fileName();
}

QString ImportDesk::dropFixture(const QString& name)
{
    // Whatever the name, the content is always the F0001.xls fixture.
    QFile fixture(QStringLiteral(FIXTURES) + "/F0001.xls");
    EXPECT_TRUE(fixture.open(QIODevice::ReadOnly));
    return drop(name, fixture.readAll());
}

bool ImportDesk::exists(const QString& relative) const { return QFile::exists(QDir(folder()).filePath(relative)); }

bool ImportDesk::runUntil(const std::function<bool()>& done)
{
    QDeadlineTimer deadline(20000);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return done();
}

PassEnd ImportDesk::tick()
{
    // The pass must end synchronously with exactly one passEnded per tick. The last recorded end
    // is returned, or Idle if none was recorded.
    const qsizetype before = ends.size();
    engine->pass()->tick();
    EXPECT_EQ(ends.size(), before + 1) << "the pass was not waiting";
    return ends.value(ends.size() - 1, PassEnd::Idle);
}

QString ImportDesk::journal() const
{
    QFile f(env.dataFolder() + "/hka/hka-journal.txt");
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QByteArray pipeLine(const QString& nombre, const QString& descripcion, const QString& cantidad, const QString& precio,
                    const QString& paid)
{
    return QString("1|8-123-456|%1|CALLE 50|||ENTREGA|A-1|%2|%3|%4|0|7|%5\n")
        .arg(nombre, descripcion, cantidad, precio, paid)
        .toUtf8();
}
