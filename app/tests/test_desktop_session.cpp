// Which starts have no display for the window: the Spanish explanation replaces Qt's abort there,
// and nowhere else (a false refusal would keep a till from opening its window).
#include "DesktopSession.h"

#include <gtest/gtest.h>

namespace {
// One start to check: the program's arguments, the environment variables it sees, and whether
// missingDisplay must refuse it, which means returning a non-empty explanation.
struct Start {
    const char* what;
    QStringList arguments;
    QStringList environment;  // NAME=value
    bool refused;
};

// Builds an environment from the listed variables only, with nothing inherited from the test's
// own, so each case sees exactly what it lists. The value is everything after the first '=', so
// "QT_QPA_PLATFORM=vnc:size=800x600" keeps "vnc:size=800x600" whole, and "DISPLAY=" sets DISPLAY
// to empty.
QProcessEnvironment environmentOf(const QStringList& variables)
{
    QProcessEnvironment environment;
    for (const QString& variable : variables)
        environment.insert(variable.section('=', 0, 0), variable.section('=', 1));
    return environment;
}
}

TEST(DesktopSession, RefusesOnlyWhereNoDisplayCanBeReached)
{
    const Start starts[] = {
        {"a server: nothing set", {"tarnelkav"}, {}, true},
        {"empty DISPLAY", {"tarnelkav"}, {"DISPLAY="}, true},
        {"an X desktop", {"tarnelkav"}, {"DISPLAY=:0"}, false},
        {"a Wayland desktop", {"tarnelkav"}, {"WAYLAND_DISPLAY=wayland-0"}, false},
        {"xcb asked for, only Wayland there", {"tarnelkav"}, {"QT_QPA_PLATFORM=xcb", "WAYLAND_DISPLAY=wayland-0"}, true},
        {"xcb with options", {"tarnelkav"}, {"QT_QPA_PLATFORM=xcb:nograb", "DISPLAY=:1"}, false},
        {"offscreen needs no display", {"tarnelkav"}, {"QT_QPA_PLATFORM=offscreen"}, false},
        {"vnc with options", {"tarnelkav"}, {"QT_QPA_PLATFORM=vnc:size=800x600"}, false},
        {"a fallback that needs none", {"tarnelkav"}, {"QT_QPA_PLATFORM=xcb;offscreen"}, false},
        {"-platform wins over the variable", {"tarnelkav", "-platform", "offscreen"}, {"QT_QPA_PLATFORM=xcb"}, false},
        {"--platform xcb without DISPLAY", {"tarnelkav", "--platform", "xcb"}, {"QT_QPA_PLATFORM=offscreen"}, true},
        {"-platform without a name", {"tarnelkav", "-platform"}, {}, true},
    };
    // A failing case is named by its label, and the loop goes on to check the remaining cases.
    for (const Start& start : starts)
        EXPECT_EQ(!missingDisplay(start.arguments, environmentOf(start.environment)).isEmpty(), start.refused)
            << start.what;
}
