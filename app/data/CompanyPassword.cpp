/*
 * Checks whether the company row has an access password and, if not, keeps prompting through the
 * notifier until the operator gives a matching non-empty pair or cancels, then stores only its
 * hash.
 */
#include "CompanyPassword.h"

#include "Notifier.h"
#include "PasswordHash.h"
#include "TdmGeneral.h"

bool companyHasPassword(TdmGeneral& dm)
{
    return !dm.FastQuery("SELECT FIRST 1 CLAVEACCESO FROM EMPRESA").toString().isEmpty();
}

bool chooseFirstCompanyPassword(TdmGeneral& dm)
{
    if (companyHasPassword(dm))
        return true;
    const QString caption = "Clave de la empresa";
    for (;;) {
        const std::optional<QString> chosen = notifier().input(
            caption, "La empresa aun no tiene clave. Elija la clave que protegera sus datos:", {}, true);
        // The second prompt appears only after a non-empty first answer; a cancel or a blank first
        // answer is carried forward unchanged, so a cancel stops below and a blank answer reaches
        // the empty check.
        const std::optional<QString> again =
            chosen && !chosen->isEmpty() ? notifier().input(caption, "Repita la clave:", {}, true) : chosen;
        if (!again) {
            notifier().message("Los datos de la empresa se abren cuando tenga una clave. Elijala al abrir de nuevo "
                               "la ventana Empresa.",
                               Notifier::Kind::Warning);
            return false;
        }
        if (chosen->isEmpty()) {
            notifier().message("La clave no puede quedar en blanco.", Notifier::Kind::Error);
            continue;
        }
        if (again != chosen) {
            notifier().message("Las dos claves no coinciden. Escribala de nuevo.", Notifier::Kind::Error);
            continue;
        }
        // Only the hash is stored; the refresh lets the company table show the new value.
        dm.ExecuteSQL("UPDATE EMPRESA SET CLAVEACCESO = ?", {hashSecret(*chosen)});
        dm.tbEmpresa->refresh();
        return true;
    }
}
