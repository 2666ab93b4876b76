/*
 * Maps navigator commands to their captions, to whether they are enabled, and to calls on a
 * dataset. execute checks enabled first, so a disabled command does nothing and returns false. It
 * stores pending typing before every command but Cancel, asks before deleting, and on an AppError
 * moves the cursor to the field the error names before reporting the failure.
 */
#include "NavigatorCommands.h"

#include "Dataset.h"
#include "DatasetModel.h"
#include "Notifier.h"

QString NavigatorCommands::caption(Command c)
{
    switch (c) {
    case Command::First: return "Primero";
    case Command::Prior: return "Anterior";
    case Command::Last: return "Ultimo";
    case Command::Next: return "Siguiente";
    case Command::Insert: return "Nuevo (F2)";
    case Command::Edit: return "Editar (F3)";
    case Command::Cancel: return "Cancelar (F4)";
    case Command::Post: return "Guardar (F5)";
    case Command::Delete: return "Eliminar (F7)";
    case Command::Refresh: return "Actualizar (F8)";
    }
    return {};
}

bool NavigatorCommands::enabled(const Dataset* d, Command c)
{
    // A null or inactive dataset disables every command.
    if (!d || !d->isActive())
        return false;
    const bool browsing = d->state() == Dataset::State::Browse;
    const bool hasRow = d->currentIndex() >= 0;
    switch (c) {
    case Command::First:
    // Moves need a current row; First and Prior turn off at the beginning and Last and Next at the
    // end.
    case Command::Prior: return hasRow && !d->bof();
    case Command::Last:
    case Command::Next: return hasRow && !d->eof();
    case Command::Insert: return browsing;
    case Command::Edit:
    case Command::Delete: return browsing && hasRow;
    case Command::Cancel:
    // Cancel and Post are on only while editing, and Insert and Refresh only while browsing.
    case Command::Post: return d->isEditing();
    case Command::Refresh: return browsing;
    }
    return false;
}

bool NavigatorCommands::execute(Dataset* d, Command c, const std::function<bool()>& flushEditors,
                                const std::function<void(const QString& field)>& focusField)
{
    if (!enabled(d, c))
        return false;
    try {
        // A move or a post stores what is typed first, as a data-aware grid does.
        if (c != Command::Cancel && d->isEditing() && flushEditors && !flushEditors())
            return false;
        switch (c) {
        case Command::First: d->first(); break;
        case Command::Prior: d->prior(); break;
        case Command::Last: d->last(); break;
        case Command::Next: d->next(); break;
        case Command::Insert: d->append(); break;
        case Command::Edit: d->edit(); break;
        case Command::Cancel: d->cancel(); break;
        case Command::Post: d->post(); break;
        case Command::Delete:
            // Answering no returns false and removes nothing.
            if (!notifier().confirm("¿Eliminar el registro seleccionado?"))
                return false;
            d->remove();
            break;
        case Command::Refresh: d->refresh(); break;
        }
        return true;
    } catch (const AppError& e) {
        if (const QString field = errorField(e); focusField && !field.isEmpty())
            focusField(field);
        // The cursor is moved before the report, and execute returns what reportDatasetFailure
        // returns.
        return reportDatasetFailure(e);
    }
}
