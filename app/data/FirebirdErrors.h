#pragma once
// The database engine reports in English; the operator reads a Spanish cause first and
// the engine's own text after it, for whoever supports the installation.
#include <QString>

// "<Spanish cause> (motor: <engine text>)"; a cause in general terms when the engine's
// text is not one of the known ones.
QString explainEngineError(const QString& engineText);
