/*
 * Storage for the program-wide start-up values; each begins empty.
 */
#include "Globals.h"

QString gPuerto;
QString gRutaSistema;
QString gEstilo;
QString gRutaTemporal;
