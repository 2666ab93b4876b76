/*
 * Printer maintenance actions: reprint the last invoice and cut the paper, cancel the open
 * document, open the drawer. Each returns the library's error text, which is empty on success.
 */
#include "WaitService.h"
#include "uComandosBematech.h"

QString CopiarBematech(fiscal::BematechLibrary& library, int copyNumber)
{
    // Waits 4 seconds before the first copy and 12 before each later one.
    waitService().wait(copyNumber == 1 ? 4000 : 12000);
    if (const QString failure = TextoErrorBematech(library.Bematech_FI_CopiaUltimaFactura()); !failure.isEmpty())
        return failure;
    return TextoErrorBematech(library.Bematech_FI_AccionaGuillotinaMFD(1));
}

QString AnularBematech(fiscal::BematechLibrary& library) { return TextoErrorBematech(library.Bematech_FI_AnulaCupon()); }

QString AbrirGavetaBematech(fiscal::BematechLibrary& library)
{
    return TextoErrorBematech(library.Bematech_FI_AccionaGaveta());
}
