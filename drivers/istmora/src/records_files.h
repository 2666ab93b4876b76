// Local files written from printer answers (downloads, the file list). They
// always land in the current directory: a name with a directory part, or a
// symbolic link in its place, is refused rather than followed.
#pragma once

#include "records.h"

namespace istmora::records {

// Creates (or empties) a plain file of the current directory for writing;
// -1 when the name is not a plain file name or the file cannot be created.
int createLocalFile(const char* name);

// Downloads the printer file `printerName` (8+3 form) into the local file
// `localName`. Returns a link code: 0 on success, 16 when the local file
// could not be created.
int downloadPrinterFile(const Bytes& printerName, const char* localName);

}  // namespace istmora::records
