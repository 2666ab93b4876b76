/*
 * Maps a skin name to a Qt palette built on the Fusion style. Each table entry gives a window,
 * base and highlight colour and a dark flag, from which skinPalette derives the text,
 * alternate-row and disabled colours. SetColorScheme records the name in gEstilo and, when a
 * QApplication exists, applies Fusion and the palette. skinNames is a separate list that also
 * holds UserSkin, which has no colours and gets the plain Fusion palette.
 */
#include "Skins.h"

#include "Globals.h"

#include <QApplication>
#include <QHash>
#include <QStyle>
#include <QStyleFactory>

namespace {
// Colours are kept as strings and parsed by QColor each time a palette is built.
struct SkinColours {
    const char* window;     // frames, bars, dialogs
    const char* base;       // grids and editors
    const char* highlight;  // selection
    bool dark;
};

const QHash<QString, SkinColours>& skins()
{
    // Built once, on first use.
    static const QHash<QString, SkinColours> table = {
        {"Black", {"#3c3c3c", "#2b2b2b", "#5a8ac6", true}},
        {"Blue", {"#d6e4f5", "#ffffff", "#3d7bd9", false}},
        {"Caramel", {"#e8d9c0", "#fffaf2", "#b8834a", false}},
        {"Coffee", {"#d9cbb8", "#fbf7f1", "#7b5a3c", false}},
        {"Darkroom", {"#353535", "#252525", "#d08a2e", true}},
        {"DarkSide", {"#2f3236", "#212326", "#4f81bd", true}},
        {"Foggy", {"#e3e6ea", "#fafbfc", "#8193a8", false}},
        {"GlassOceans", {"#cfe3ea", "#f6fbfd", "#1f8aa6", false}},
        {"iMaginary", {"#e7e9ee", "#ffffff", "#6c7fa8", false}},
        {"Lilian", {"#ece2ef", "#fdfaff", "#9a6bb0", false}},
        {"LiquidSky", {"#d3e6f7", "#f7fbff", "#2e86d1", false}},
        {"LondonLiquidSky", {"#d0dcea", "#f8fafd", "#34679c", false}},
        {"McSkin", {"#e4e4e4", "#ffffff", "#5c8fd6", false}},
        {"MoneyTwins", {"#dde8dd", "#fbfdfb", "#4e8a5a", false}},
        {"Office2007Black", {"#c9ccd1", "#ffffff", "#4b5563", false}},
        {"Office2007Blue", {"#d5e3f5", "#ffffff", "#3b78c4", false}},
        {"Office2007Green", {"#d9ead7", "#ffffff", "#4d8f46", false}},
        {"Office2007Pink", {"#f3dde6", "#ffffff", "#c05a83", false}},
        {"Office2007Silver", {"#e3e6ea", "#ffffff", "#6b7c93", false}},
        {"Pumpkin", {"#f4dfc4", "#fffaf3", "#d9731a", false}},
        {"Seven", {"#dfe9f5", "#ffffff", "#3399ff", false}},
        {"Sharp", {"#d9d9d9", "#ffffff", "#2a2a2a", false}},
        {"Silver", {"#e6e6e6", "#ffffff", "#7d8a99", false}},
        {"Springtime", {"#e5f0d8", "#fcfff7", "#6aa84f", false}},
        {"Stardust", {"#e4e2da", "#fdfcf8", "#8d7f5a", false}},
        {"Summer2008", {"#f5ecc9", "#fffdf3", "#d49a1c", false}},
        {"Valentine", {"#f4dadd", "#fff8f9", "#c2334b", false}},
        {"Xmas2008Blue", {"#cddcf0", "#f7faff", "#27508f", false}},
    };
    return table;
}
}

const QStringList& skinNames()
{
    // Kept apart from the colour table: a name here without an entry, such as UserSkin, gets the
    // Fusion palette unchanged.
    static const QStringList names = {
        "Black", "Blue", "Caramel", "Coffee", "Darkroom", "DarkSide", "Foggy", "GlassOceans", "iMaginary",
        "Lilian", "LiquidSky", "LondonLiquidSky", "McSkin", "MoneyTwins", "Office2007Black", "Office2007Blue",
        "Office2007Green", "Office2007Pink", "Office2007Silver", "Pumpkin", "Seven", "Sharp", "Silver",
        "Springtime", "Stardust", "Summer2008", "UserSkin", "Valentine", "Xmas2008Blue"};
    return names;
}

QPalette skinPalette(const QString& name)
{
    // A temporary Fusion style lends its standard palette as the base and is deleted at once; if
    // it cannot be created, a default QPalette is used.
    QStyle* fusion = QStyleFactory::create("Fusion");
    QPalette palette = fusion ? fusion->standardPalette() : QPalette();
    delete fusion;
    const auto found = skins().constFind(name);
    if (found == skins().cend())
        return palette;  // "UserSkin" and unknown names
    const SkinColours& c = *found;
    // Text colour depends only on the dark flag: light text on dark skins, dark text on light
    // ones.
    const QColor text = c.dark ? QColor("#e8e8e8") : QColor("#1e1e1e");
    palette.setColor(QPalette::Window, QColor(c.window));
    palette.setColor(QPalette::Button, QColor(c.window));
    palette.setColor(QPalette::Base, QColor(c.base));
    // Alternate rows are the window colour lightened by 15% on dark skins and 8% on light ones.
    palette.setColor(QPalette::AlternateBase, QColor(c.window).lighter(c.dark ? 115 : 108));
    palette.setColor(QPalette::Highlight, QColor(c.highlight));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::ToolTipText})
        palette.setColor(role, text);
    palette.setColor(QPalette::PlaceholderText, c.dark ? QColor("#9a9a9a") : QColor("#7a7a7a"));
    // Disabled text, button text and window text share one grey chosen by the same flag.
    palette.setColor(QPalette::Disabled, QPalette::Text, c.dark ? QColor("#777777") : QColor("#9a9a9a"));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, c.dark ? QColor("#777777") : QColor("#9a9a9a"));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, c.dark ? QColor("#777777") : QColor("#9a9a9a"));
    return palette;
}

void SetColorScheme(const QString& name)
{
    gEstilo = name;
    // Without a QApplication only gEstilo is recorded, since styles and palettes need a widget
    // application.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    QApplication::setStyle("Fusion");
    QApplication::setPalette(skinPalette(name));
}
