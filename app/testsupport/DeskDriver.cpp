// One desk without a window, for the several-desk tests and bench_desks: the program's
// start-up, a transaction model wired to fiscal printing (the virtual printer of its data
// folder) and the pauses at zero, driven by one command per line on standard input.
// Every command is answered by one line: "ok|..." or "error|<what the operator was told>".
//
//   abrir                          opens the window's model: "ok|<header>|<documento>|<lines>|<capturing 0/1>"
//   nuevo <kind> <idt> <name...>   starts a transaction and stores its header: "ok|<header>"
//   linea <code> <qty> <price>     stores a line: "ok|<total>"
//   pago                           pays the total in cash: "ok"
//   guardar                        prints: "ok|<documento>"
//   facturas <n> <lines> <prefix>  captures and prints n invoices, a new customer each:
//                                  "ok|<printed>|<worst print ms>|<elapsed ms>"
//   salir
// The settings come from the environment (TARNELKAV_DATA, TARNELKAV_DATABASE, ...).
#include "FiscalPrinting.h"
#include "MovimientoModel.h"
#include "Notifier.h"
#include "Settings.h"
#include "TdmGeneral.h"
#include "WaitService.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <iostream>
#include <memory>
#include <string>

namespace {
class Desk {
public:
    QString start()
    {
        dm_.start(settings().dataFolder() + "/no-sys");
        notes_.messages.clear();  // the start's printer message
        model_ = std::make_unique<MovimientoModel>(dm_);
        installFiscalPrinting(*model_);
        return "ok";
    }

    QString run(const QStringList& words)
    {
        const QString command = words.value(0);
        if (command == "abrir")
            return abrir();
        if (command == "nuevo")
            return nuevo(words.value(1).toInt(), words.value(2), words.mid(3).join(' '));
        if (command == "linea")
            return linea(words.value(1), words.value(2), words.value(3));
        if (command == "pago")
            return pago();
        if (command == "guardar")
            return guardar();
        if (command == "facturas")
            return facturas(words.value(1).toInt(), words.value(2).toInt(), words.value(3));
        return "error|unknown command " + command;
    }

    // What the operator was told during the last command (a desk at work is told nothing).
    QString toldError()
    {
        const QString told = notes_.messages.join(" / ");
        notes_.messages.clear();
        return told;
    }

private:
    QString abrir()
    {
        model_->open();
        const Dataset& h = model_->tbMovimiento;
        return QString("ok|%1|%2|%3|%4")
            .arg(h.isEmpty() ? 0 : h.integer("IDMOVIMIENTO"))
            .arg(h.isEmpty() ? QString() : h.text("DOCUMENTO"))
            .arg(model_->tbMovimientoDetalle.recordCount())
            .arg(model_->state() == MovimientoModel::State::Capturing ? 1 : 0);
    }

    QString nuevo(int kind, const QString& idt, const QString& name)
    {
        model_->actNuevoExecute();
        Dataset& h = model_->tbMovimiento;
        h.setValue("TRANSACCION", kind);
        h.setValue("IDT", idt);
        h.setValue("NOMBRECLIENTE", name);
        if (kind != 1)
            h.setValue("DOCUMENTOREF", "00000001");
        model_->enterLinesGrid();
        model_->tbMovimientoDetalle.cancel();
        return QString("ok|%1").arg(h.integer("IDMOVIMIENTO"));
    }

    QString linea(const QString& code, const QString& quantity, const QString& price)
    {
        model_->appendLine({code, "ARTICULO " + code, quantity, price});
        return "ok|" + model_->tbMovimiento.money("TOTAL").toString(2);
    }

    QString pago()
    {
        model_->appendPayment(1, model_->tbMovimiento.money("TOTAL"));
        return "ok";
    }

    QString guardar()
    {
        model_->actImprimirExecute();
        const QString documento = model_->tbMovimiento.text("DOCUMENTO");
        if (documento == kEnProceso)
            return "error|not printed";
        return "ok|" + documento;
    }

    QString facturas(int count, int lines, const QString& prefix)
    {
        QElapsedTimer elapsed;
        elapsed.start();
        qint64 worst = 0;
        for (int doc = 1; doc <= count; ++doc) {
            nuevo(1, QString("%1-%2").arg(prefix).arg(doc), QString("CLIENTE %1 %2").arg(prefix).arg(doc));
            for (int line = 1; line <= lines; ++line)
                linea(QString("P-%1").arg(line), "2", "12.50");
            pago();
            QElapsedTimer print;
            print.start();
            const QString printed = guardar();
            worst = std::max(worst, print.elapsed());
            if (!printed.startsWith("ok"))
                return QString("error|document %1: %2 %3").arg(doc).arg(printed, toldError());
        }
        return QString("ok|%1|%2|%3").arg(count).arg(worst).arg(elapsed.elapsed());
    }

    RecordingNotifier notes_;
    ScopedNotifier scoped_{notes_};
    TdmGeneral dm_;
    std::unique_ptr<MovimientoModel> model_;
};

void answer(const QString& line)
{
    std::cout << line.toStdString() << std::endl;
}
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    InstantWaitService instant;
    setWaitService(&instant);
    Desk desk;
    try {
        answer(desk.start());
    } catch (const AppError& e) {
        answer("error|" + e.message());
        return 1;
    }
    std::string line;
    while (std::getline(std::cin, line)) {
        const QStringList words = QString::fromStdString(line).split(' ', Qt::SkipEmptyParts);
        if (words.value(0) == "salir")
            break;
        QString reply;
        try {
            reply = desk.run(words);
        } catch (const EAbort&) {
            reply = "error|" + desk.toldError();
        } catch (const AppError& e) {
            reply = "error|" + e.message();
        }
        const QString told = desk.toldError();
        answer(reply.startsWith("ok") && !told.isEmpty() ? "error|" + told : reply);
    }
    setWaitService(nullptr);
    return 0;
}
