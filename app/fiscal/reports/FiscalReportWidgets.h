#pragma once
// Pieces the three fiscal report windows share.
#include <QDate>
#include <QString>
#include <functional>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// A range field: digits only (other keys are discarded), starting at "0".
QLineEdit* rangeEdit(const QString& name, QWidget* parent);
QDateEdit* dateEdit(const QString& name, const QDate& date, QWidget* parent);
QPushButton* printButton(const QString& caption, const QString& name, QWidget* parent);
// Says, for models other than HKA, that the memory reports are HKA commands.
QLabel* hkaOnlyNote(QWidget* parent);
// Shows a request's failure text; nothing for success.
void showResult(const QString& text);
// Runs `check` once the window is on screen, so its message box opens over it.
void checkWhenShown(QWidget* window, const std::function<void()>& check);
