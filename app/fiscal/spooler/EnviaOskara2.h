#pragma once
// The driver of printer models 5 to 13: asks the spooler program for the printer's status,
// date and registration number, hands it the document, stores the number it answers and
// runs the reprints that serve as copies.
#include "PrintContext.h"
#include "PrintJob.h"

#include <QString>

// Empty on success, else the text to show after "ERROR: ".
QString EnviaOskara2(const PrintJob& job, PrintContext& context);
