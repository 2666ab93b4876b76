// The non-fiscal document: open and close (its lines are in doc_lines.cpp).
#include "istmora.h"
#include "records_operation.h"

using namespace istmora;
using namespace istmora::records;

extern "C" {

int openDctoNoFiscal(char* output) { return documentStateCommand({48, PreCheck::Blocks}, noPayload(), output); }

int closeDctoNoFiscal(void) { return acceptedCommand({50, PreCheck::Blocks}, noPayload(), kDefaultAnswerSize); }

}  // extern "C"
