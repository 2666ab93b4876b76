#pragma once
// The driver of printer model 14: prints the transaction through the Bematech library,
// stores the number, opens the drawer and prints the copies.
#include "PrintContext.h"
#include "PrintJob.h"

#include <QString>

// Empty on success, else the text to show after "ERROR: ".
QString ImprimeBematech(const PrintJob& job, PrintContext& context);

enum class BematechReport { X, Z };

// The X or Z report: takes the port, prints the report, opens the drawer. Empty or the failure text.
QString ReporteBematech(BematechReport report);
