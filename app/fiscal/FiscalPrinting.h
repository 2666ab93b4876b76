#pragma once
// Connects a transaction window to fiscal printing: the printer check, the print
// action and the three printer drivers.
class MovimientoModel;

void installFiscalPrinting(MovimientoModel& model);
