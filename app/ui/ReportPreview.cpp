/*
 * Shows a report grid's print preview in a maximized dialog and saves the same pages as a PDF.
 * Both paths take the page layout from reportPageLayout and draw with printReport, so the PDF
 * matches the preview. The preview's toolbar gains a save action that asks for a path and reports
 * failures through the notifier.
 */
#include "ReportPreview.h"

#include "Errors.h"
#include "Notifier.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
#include <QToolBar>

void ReportPreview::savePdf(const QString& path) const
{
    {
        QPdfWriter writer(path);
        writer.setTitle(header_.title);
        writer.setCreator("TarnelKAV");
        writer.setPageLayout(reportPageLayout(&grid_));
        printReport(writer, grid_, header_);
    }
    if (QFileInfo(path).size() == 0)
        throw AppError(QString("ERROR: No se pudo guardar el PDF \"%1\". Revise la carpeta y sus permisos.").arg(path));
}

void ReportPreview::exec(QWidget* parent, const QString& pdfName) const
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(reportPageLayout(&grid_));
    printer.setDocName(header_.title);
    QPrintPreviewDialog dialog(&printer, parent, Qt::Window);
    dialog.setWindowTitle(header_.title);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [this](QPrinter* p) { printReport(*p, grid_, header_); });
    // The save action is added only if the dialog has a toolbar; without one the preview still
    // opens.
    if (auto* toolbar = dialog.findChild<QToolBar*>()) {
        toolbar->addSeparator();
        QAction* save = toolbar->addAction("Guardar PDF");
        save->setObjectName("guardarPdf");
        save->setShortcut(QKeySequence::Save);
        save->setToolTip("Guardar las paginas como PDF (Ctrl+S)");
        QObject::connect(save, &QAction::triggered, &dialog, [this, &dialog, pdfName] {
            const QString path = QFileDialog::getSaveFileName(&dialog, "Guardar PDF", pdfName, "PDF (*.pdf)");
            if (path.isEmpty())
                return;
            try {
                savePdf(path);
            } catch (const AppError& e) {
                notifier().message(e.message(), Notifier::Kind::Error);
            }
        });
    }
    // Without a window manager (a kiosk till) "maximized" means nothing: take the screen.
    if (QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        dialog.setGeometry(screen->availableGeometry());
    dialog.setWindowState(Qt::WindowMaximized);
    dialog.exec();
}
