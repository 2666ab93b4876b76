// The fiscal document: open, items, subtotal, discount, payments, close, abort.
// Each answers with the printer's document state record.
#include "istmora.h"
#include "records_operation.h"
#include "records_payloads.h"

using namespace istmora;
using namespace istmora::records;

namespace {

// Adapts a builder that takes text and a width into a PayloadBuilder. Only the pointer is
// captured, not a copy of the text, so the caller's text must stay valid while the builder can
// still be called.
PayloadBuilder fromText(std::optional<Bytes> (*builder)(const char*, int), const char* input) {
  return [builder, input](int width) { return builder(input, width); };
}

}  // namespace

extern "C" {

// Code 37 opens the document. Its payload ignores the line width. Under PreCheck::Blocks, a
// blocking printer status stops the call before anything is sent.
int openDctoFiscal(const char* document, char* output) {
  return documentStateCommand({37, PreCheck::Blocks}, [document](int) { return documentPayload(document); },
                              output);
}

int item(const char* itemText, char* output) {
  return documentStateCommand({32, PreCheck::Blocks}, fromText(itemPayload, itemText), output);
}

// subTotalPayload returns plain bytes, so the result is wrapped in an optional to fit the
// builder's type.
int subTotal(const char* amount, char* output) {
  return documentStateCommand({34, PreCheck::Blocks}, [amount](int) { return std::optional(subTotalPayload(amount)); },
                              output);
}

int discTotal(const char* discount, char* output) {
  return documentStateCommand({36, PreCheck::Blocks}, fromText(discountPayload, discount), output);
}

int pago(const char* payment, char* output) {
  return documentStateCommand({35, PreCheck::Blocks}, fromText(paymentPayload, payment), output);
}

// Closing (39) and aborting (38) send only the command code, with no payload bytes.
int closeDcto(char* output) { return documentStateCommand({39, PreCheck::Blocks}, noPayload(), output); }

int abortDcto(char* output) { return documentStateCommand({38, PreCheck::Blocks}, noPayload(), output); }

}  // extern "C"
