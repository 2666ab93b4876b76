#pragma once
// The import of a transaction window: the engine, with the window's file dialog.
class MovimientoModel;

void installWindowImport(MovimientoModel& model);
