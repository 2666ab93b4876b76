#pragma once
// A date field with "Hoy" (today) and "Limpiar" (clear) buttons; a cleared box holds no date.
#include <QDate>
#include <QWidget>

class QDateEdit;

class DateBox : public QWidget {
    Q_OBJECT
public:
    DateBox(const QString& name, QWidget* parent = nullptr);

    QDate date() const;  // invalid when cleared
    void setDate(const QDate& date);
    QDateEdit* editor() const { return edit_; }

private:
    QDateEdit* edit_;
};
