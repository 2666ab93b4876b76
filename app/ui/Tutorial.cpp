/*
 * Finds the user's guide shipped with the program and copies it into the data folder when that
 * folder has none. A guide already in the folder is never overwritten.
 */
#include "Tutorial.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

QString shippedTutorial()
{
    const QDir programDir(QCoreApplication::applicationDirPath());
    // The copy beside the executable wins; the installed share folder is tried second.
    for (const QString& candidate : {programDir.filePath(kTutorialFile),
                                     programDir.filePath(QString("../share/tarnelkav/") + kTutorialFile)})
        if (QFile::exists(candidate))
            return QDir::cleanPath(candidate);
    return {};
}

bool installTutorial(const QString& dataFolder, const QString& source)
{
    const QString target = QDir(dataFolder).filePath(kTutorialFile);
    if (QFile::exists(target))
        return true;  // a guide the installation placed there itself is kept
    // No shipped guide means false.
    return !source.isEmpty() && QFile::copy(source, target);
}
