#pragma once
// The names of the "Skin" list and the look each one gives: the Fusion style with a
// palette of its own (README.md lists them).
#include <QPalette>
#include <QStringList>

const QStringList& skinNames();
// The palette of a skin; an unknown name gives the plain Fusion palette.
QPalette skinPalette(const QString& name);
// Sets gEstilo and gives the whole application the skin's style and palette.
void SetColorScheme(const QString& name);
