/*
 * Makes the widgets the fiscal report windows share and shows request results to the operator.
 * Every widget is created with the given parent, so Qt deletes it with that parent.
 */
#include "FiscalReportWidgets.h"

#include "Notifier.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>

QLineEdit* rangeEdit(const QString& name, QWidget* parent)
{
    auto* edit = new QLineEdit("0", parent);
    edit->setObjectName(name);
    // The validator is parented to the edit and deleted with it; "[0-9]*" also allows an empty
    // field, which rangeNumber reads as 0.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edit));
    edit->setAlignment(Qt::AlignRight);
    return edit;
}

QDateEdit* dateEdit(const QString& name, const QDate& date, QWidget* parent)
{
    auto* edit = new QDateEdit(date, parent);
    edit->setObjectName(name);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat("dd/MM/yyyy");
    return edit;
}

QPushButton* printButton(const QString& caption, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(true);
    return button;
}

QLabel* hkaOnlyNote(QWidget* parent)
{
    auto* note = new QLabel("Estos reportes se envian como comandos HKA: solo los imprimen las impresoras HKA "
                            "(modelos 1 a 4).",
                            parent);
    note->setObjectName("notaHka");
    note->setWordWrap(true);
    return note;
}

void showResult(const QString& text)
{
    if (!text.isEmpty())
        notifier().message(text, Notifier::Kind::Error);
}

void checkWhenShown(QWidget* window, const std::function<void()>& check)
{
    // A zero-delay single shot runs once the event loop is back in control, after the window is
    // shown; with window as the context it never runs if the window is destroyed first.
    QTimer::singleShot(0, window, check);
}
