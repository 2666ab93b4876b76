#pragma once
// The user's guide "TutorialQZKAV.pdf": built with the program, copied into the data
// folder at start when it is not there, opened from there by the menu row "TUTORIAL".
#include <QString>

inline constexpr const char* kTutorialFile = "TutorialQZKAV.pdf";

// The guide shipped beside the program (bin/) or in the installed share folder; empty when neither has it.
QString shippedTutorial();
// Copies `source` into `dataFolder` when the folder has no guide yet; true when the folder has one afterwards.
bool installTutorial(const QString& dataFolder, const QString& source = shippedTutorial());
