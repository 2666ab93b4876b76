#pragma once
// The wrapper around the HKA printer library: the driver state every HKA document and
// report shares (one per process), the calls into the library and their texts.
#include <QByteArray>
#include <QString>
#include <memory>

namespace fiscal {
class HkaLibrary;
}

class InterfazFiscal {
public:
    static InterfazFiscal& instance();

    // The library in use: the virtual printer of the data folder, or the vendor library
    // the setting printer/hkaLibrary names. Throws AppError when that cannot be loaded.
    fiscal::HkaLibrary& library();
    // Replaces the library (tests, or after a settings change); nullptr = build it again.
    void setLibrary(std::unique_ptr<fiscal::HkaLibrary> library);

    QString port;               // gPuerto
    QByteArray currentCommand;  // the last command built, in the printer's code page
    int status = 0;
    int error = 0;
    QString statusText;  // TextoEstado of the last status
    QString errorText;   // result of the last command: empty = success
    // False when the last command got no answer: the printer may have carried it out.
    bool answered = true;

    // Sends one command; the caller tests errorText.
    void EnviarComando(const QString& command);
    // Asks for a status answer (S1, S2) through the answer file; empty when it failed.
    QString ConsultarEstado(const QString& command);
    // Empty when the printer is ready; cancels a document left open. Models 1 to 4 only.
    QString VerificarImpresora(int model);
    void CloseFpctrl();

    // The answer file of status requests.
    static QString answerFilePath();

private:
    InterfazFiscal() = default;
    QString portInUse() const;
    std::unique_ptr<fiscal::HkaLibrary> library_;
};
