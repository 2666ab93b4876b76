#pragma once
// The one printer library of model 14 for the whole program.
#include "BematechLibrary.h"

#include <memory>

// The library, created on first use: the shared library named by the setting
// printer/bematechLibrary, else the virtual printer in "<data folder>/bematech".
// Throws AppError with a text for the operator when it cannot be had; a later call tries again.
fiscal::BematechLibrary& bematechLibrary();

// Replaces the library (tests, or a change of settings); nothing makes the next call create it again.
void setBematechLibrary(std::unique_ptr<fiscal::BematechLibrary> library);
