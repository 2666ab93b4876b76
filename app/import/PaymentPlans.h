#pragma once
// How the file importers turn the four amounts a source gives (cash, card, cheque,
// credit) into payment rows once the transaction's total is known.
#include "ImportedDocument.h"

struct PaymentAmounts {
    Money efectivo;
    Money tarjeta;
    Money cheque;
    Money credito;
};

// The form of the first amount above zero, in the order cash, card, cheque, credit;
// `otherwise` when none is.
int formOfFirstPositive(const PaymentAmounts& a, int otherwise);
// Pipe-separated files: cash when card, cheque and credit add up to zero or less or
// when cash is above zero; else the first of card, cheque, credit above zero.
int pipePaymentForm(const PaymentAmounts& a);
// One row of the whole total in the given form.
QVector<ImportedPayment> wholeTotalIn(int idFormaPago, Money total);
// Comma-separated files: cash as given, then card, cheque and credit, each topped up to
// the total when it is the last form the amounts reach.
QVector<ImportedPayment> allocateCommaPayments(const PaymentAmounts& a, Money total);
// The SQL Server sources: cash, card, cheque and credit in turn, each amount above zero
// paying what is left of the total, at most itself; what is still left goes onto the
// first row, or is paid in cash when every amount is zero.
QVector<ImportedPayment> allocateInTurn(const PaymentAmounts& a, Money total);
