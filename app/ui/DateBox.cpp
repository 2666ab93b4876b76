/*
 * Wraps a QDateEdit with today and clear buttons. The editor's minimum date, kNoDate, stands for
 * "no date": the editor shows it as the blank special value text, and date and setDate convert
 * between it and an invalid QDate.
 */
#include "DateBox.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QToolButton>

namespace {
const QDate kNoDate(1900, 1, 1);  // shown empty
}

DateBox::DateBox(const QString& name, QWidget* parent) : QWidget(parent)
{
    setObjectName(name);
    edit_ = new QDateEdit(this);
    edit_->setObjectName(name + "Fecha");
    edit_->setCalendarPopup(true);
    edit_->setDisplayFormat("dd/MM/yyyy");
    // The special value text is shown only at the minimum date, so kNoDate must be both the
    // minimum and the empty marker.
    edit_->setMinimumDate(kNoDate);
    edit_->setSpecialValueText(" ");
    auto* today = new QToolButton(this);
    today->setText("Hoy");
    today->setToolTip("Poner la fecha de hoy");
    auto* clear = new QToolButton(this);
    clear->setText("Limpiar");
    clear->setToolTip("Dejar la fecha vacia");
    connect(today, &QToolButton::clicked, this, [this] { setDate(QDate::currentDate()); });
    connect(clear, &QToolButton::clicked, this, [this] { setDate({}); });
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    row->addWidget(edit_);
    row->addWidget(today);
    row->addWidget(clear);
    // Focusing the box focuses the date editor.
    setFocusProxy(edit_);
}

// A real 1 January 1900 also reads back as no date.
QDate DateBox::date() const { return edit_->date() == kNoDate ? QDate() : edit_->date(); }

void DateBox::setDate(const QDate& date) { edit_->setDate(date.isValid() ? date : kNoDate); }
