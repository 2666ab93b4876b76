#pragma once
// Program-wide values set during start-up.
#include <QString>

extern QString gPuerto;       // the fiscal printer's serial port
extern QString gRutaSistema;  // the data folder, with a trailing separator
extern QString gEstilo;       // visual style of the main window
extern QString gRutaTemporal; // the system temporary folder

// The program's version as shown in the title and by --version.
inline constexpr const char* kVersion = "3.1.6";
