/*
 * Connects the import engine to a file dialog, so that imports started from a transaction window
 * let the user pick the file there.
 */
#include "WindowImport.h"

#include "ImportEngine.h"

#include <QApplication>
#include <QFileDialog>

namespace {
std::optional<QString> chooseFile(const FileRequest& request)
{
    QFileDialog dialog(QApplication::activeWindow(), request.caption, QString(), request.filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(request.defaultSuffix);
    // A cancelled dialog, or one that returns no file, yields nullopt.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}
}

void installWindowImport(MovimientoModel& model) { installImport(model, ImportHost{chooseFile}); }
