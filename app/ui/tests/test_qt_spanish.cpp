// Qt's own dialogs and menus speak Spanish like the rest of the program (they were English:
// "Look in:", "Cancel", "&Undo" beside "Importar Archivo CSV" and "Aceptar").
#include "QtSpanish.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTranslator>
#include <gtest/gtest.h>
#include <memory>

TEST(QtSpanish, FileDialogAndContextMenuSpeakSpanish)
{
    QTranslator* translator = installQtSpanish(*qApp);
    ASSERT_NE(translator, nullptr) << "Qt's Spanish translations (qt6-translations-l10n) are not installed";
    const auto removed = qScopeGuard([translator] {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    });

    QFileDialog dialog(nullptr, "Importar Archivo CSV");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    const QDialogButtonBox* buttons = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text(), "Cancelar");

    QLineEdit field;
    const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts << action->text();
    EXPECT_TRUE(texts.join('|').contains("Deshacer")) << texts.join('|').toStdString();
}
