#pragma once
// Which window a menu row opens. Child windows are made by factories registered under
// their class name; the transaction window is opened by a function its own part registers.
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

using ChildWindowFactory = std::function<QWidget*(QWidget* parent)>;

// Registers (or replaces) the factory of a child window class, e.g. "TfrmCliente".
void registerChildWindow(const QString& className, ChildWindowFactory factory);
// The factory of a class; empty when none is registered.
ChildWindowFactory childWindowFactory(const QString& className);
QStringList registeredChildWindows();

// The transaction window ("TfrmMovimientos" rows): opens it modally over `parent`.
void setTransactionWindowOpener(std::function<void(QWidget* parent)> opener);
const std::function<void(QWidget* parent)>& transactionWindowOpener();
