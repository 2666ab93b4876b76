#pragma once
// How an imported document becomes the window's transaction: the header is set and
// stored (Post, then Edit, so lines and payments can refer to it), each line is stored
// with every rule of a typed line, then the payments sized on the stored total.
#include "ImportedDocument.h"

class MovimientoModel;

// The transaction must be new ("Nuevo") or in capture.
void fillTransaction(MovimientoModel& model, const ImportedDocument& doc);
