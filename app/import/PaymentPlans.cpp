/*
 * Picks a payment form, or splits a transaction's total into payment rows, from the cash, card,
 * cheque and credit amounts a source gives, comparing each amount with a default Money().
 */
#include "PaymentPlans.h"

#include "ConversionRules.h"

int formOfFirstPositive(const PaymentAmounts& a, int otherwise)
{
    if (a.efectivo > Money())
        return FormaPago::Efectivo;
    if (a.tarjeta > Money())
        return FormaPago::Tarjeta;
    if (a.cheque > Money())
        return FormaPago::Cheque;
    if (a.credito > Money())
        return FormaPago::Credito;
    return otherwise;
}

int pipePaymentForm(const PaymentAmounts& a)
{
    // Cash when the other three add up to zero or less; otherwise formOfFirstPositive still picks
    // cash first whenever cash is above zero.
    if (a.tarjeta + a.cheque + a.credito <= Money())
        return FormaPago::Efectivo;
    return formOfFirstPositive(a, FormaPago::Efectivo);
}

QVector<ImportedPayment> wholeTotalIn(int idFormaPago, Money total) { return {{idFormaPago, total, {}}}; }

QVector<ImportedPayment> allocateCommaPayments(const PaymentAmounts& a, Money total)
{
    const Money all = a.efectivo + a.tarjeta + a.cheque + a.credito;
    // Cash 10 with total 12 and nothing else gives one cash row of 12; cash 10 and card 5 with
    // total 17 give cash 10 and card 7, because the last form reached takes the rest.
    if (all - a.efectivo <= Money())
        return wholeTotalIn(FormaPago::Efectivo, total);
    QVector<ImportedPayment> rows{{FormaPago::Efectivo, a.efectivo, {}}};
    if (all - (a.efectivo + a.tarjeta) <= Money()) {
        rows.append({FormaPago::Tarjeta, total - a.efectivo, {}});
        return rows;
    }
    rows.append({FormaPago::Tarjeta, a.tarjeta, {}});
    if (all - (a.efectivo + a.tarjeta + a.cheque) <= Money()) {
        rows.append({FormaPago::Cheque, total - a.efectivo - a.tarjeta, {}});
        return rows;
    }
    rows.append({FormaPago::Cheque, a.cheque, {}});
    // Credit takes whatever the first three leave and is left out when that is zero or less; the
    // credito amount itself is never read here.
    const Money rest = total - a.efectivo - a.tarjeta - a.cheque;
    if (rest > Money())
        rows.append({FormaPago::Credito, rest, {}});
    return rows;
}

QVector<ImportedPayment> allocateInTurn(const PaymentAmounts& a, Money total)
{
    const std::pair<int, Money> amounts[] = {{FormaPago::Efectivo, a.efectivo},
                                             {FormaPago::Tarjeta, a.tarjeta},
                                             {FormaPago::Cheque, a.cheque},
                                             {FormaPago::Credito, a.credito}};
    QVector<ImportedPayment> rows;
    Money allocated;
    for (const auto& [form, amount] : amounts) {
        // Amounts of zero or less are skipped, and so is every amount after the total is covered.
        if (amount <= Money() || total <= allocated)
            continue;
        const Money part = std::min(amount, total - allocated);
        rows.append({form, part, {}});
        allocated = allocated + part;
    }
    if (total <= allocated)
        return rows;
    if (rows.isEmpty())
        return wholeTotalIn(FormaPago::Efectivo, total);
    // Total 20 with cash 5 and card 8 gives rows of 5 and 8; the 7 left over is added to the first
    // row, so cash becomes 12.
    rows.first().valor = rows.first().valor + (total - allocated);
    return rows;
}
