/*
 * Checks one document request record by record and adds it up into a FiscalDocument. The
 * constructor reads the header from the opening record. add routes each later record by its tag,
 * while stage_ and the flags enforce the order. finish checks the state at closing. Field errors
 * are refused with FieldValue through FieldReader, and order errors with RecordOrder through
 * outOfOrder. Amounts are summed as items arrive, so the subtotal check sees the running total.
 */
#include "document_builder.h"

#include <limits>
#include <string>

#include "field_reader.h"
#include "spooler_errors.h"
#include "text_util.h"

namespace {

[[noreturn]] void outOfOrder(const RequestRecord& record, const std::string& message) {
  throw RequestError(RefusalReason::RecordOrder, record.lineNumber, message);
}

// Field 0 gives the kind, and fields 1, 2 and 9 must hold fixed values. An invoice must leave
// fields 6 to 8 empty. A credit or debit note needs a 7-character reference number, a DDMMYYYY
// date and a 13-character registration number, none of them blank.
DocumentHeader readHeader(const RequestRecord& opening) {
  const FieldReader fields(opening);
  DocumentHeader header;
  header.kind = fields.documentKind(0);
  fields.expect(1, "0001", "second opening field");
  fields.expect(2, "0001", "third opening field");
  header.customerName = fields.nonBlank(3, "customer name");
  header.identification = fields.nonBlank(4, "identification");
  header.checkDigits = fields.text(5);
  if (header.kind == DocumentKind::Invoice) {
    if (!fields.text(6).empty() || !fields.text(7).empty() || !fields.text(8).empty()) {
      fields.refuse("an invoice takes no reference fields");
    }
  } else {
    InvoiceReference reference;
    reference.number = fields.text(6);
    if (reference.number.size() != 7 || isBlank(reference.number)) {
      fields.refuse("reference number must have 7 characters, found '" + reference.number + "'");
    }
    const auto date = parseDdMmYyyy(fields.text(7));
    if (!date) fields.refuse("reference date must be DDMMYYYY, found '" + fields.text(7) + "'");
    // refuse never returns, so date holds a value here.
    reference.date = *date;
    reference.registrationNumber = fields.text(8);
    if (reference.registrationNumber.size() != 13 || isBlank(reference.registrationNumber)) {
      fields.refuse("reference registration number must have 13 characters, found '" +
                    reference.registrationNumber + "'");
    }
    header.reference = reference;
  }
  fields.expect(9, "1", "last opening field");
  return header;
}

// True when total + amount would leave the int64 range. The test subtracts instead of adding, so
// the test itself cannot overflow. For example, total = max - 5 with amount 10 overflows, because
// max - 10 < total.
bool sumOverflows(std::int64_t total, std::int64_t amount) {
  using Limits = std::numeric_limits<std::int64_t>;
  return amount > 0 ? total > Limits::max() - amount : total < Limits::min() - amount;
}

ItemLine readItem(const RequestRecord& record) {
  const FieldReader fields(record);
  ItemLine item;
  const std::string& type = fields.text(0);
  if (type != "0" && type != "2") {
    fields.refuse("item type must be 0 (sale) or 2 (discount), found '" + type + "'");
  }
  item.isDiscount = type == "2";
  item.description = fields.nonBlank(1, "item description");
  item.code = fields.text(2);
  // Nine digits each keep quantity x price within 64 bits.
  item.quantityThousandths = static_cast<std::int64_t>(fields.positive(3, 9, "quantity"));
  fields.expect(4, "", "fifth item field");
  // A small percentage can round a discount to nothing; that is no reason to refuse the document.
  item.priceCents = static_cast<std::int64_t>(item.isDiscount ? fields.digits(5, 9, "price")
                                                              : fields.positive(5, 9, "price"));
  item.taxCode = static_cast<int>(fields.digits(6, 2, "tax code"));
  // taxCode later indexes taxableCents, so it must be below kTaxCodeCount. digits never yields a
  // negative value.
  if (item.taxCode >= kTaxCodeCount) {
    fields.refuse("tax code " + std::to_string(item.taxCode) + " is not programmed; the printer has 0 to " +
                  std::to_string(kTaxCodeCount - 1));
  }
  return item;
}

}  // namespace

DocumentBuilder::DocumentBuilder(const RequestRecord& opening) {
  document_.header = readHeader(opening);
}

// Text lines take field 0 unchanged and are allowed in either stage. Any tag other than the four
// listed is refused as out of order.
void DocumentBuilder::add(const RequestRecord& record) {
  switch (record.tag) {
    case Tag::TextoCf:
      document_.lines.emplace_back(TextLine{record.fields.at(0), record.endsWithDash});
      return;
    case Tag::ItemCf: return addItem(record);
    case Tag::SubtotalCf: return addSubtotal(record);
    case Tag::PagoCf: return addPayment(record);
    default: outOfOrder(record, std::string(tagName(record.tag)) + " inside a document");
  }
}

void DocumentBuilder::addItem(const RequestRecord& record) {
  if (stage_ != Stage::Items) outOfOrder(record, "item after the subtotal");
  const ItemLine item = readItem(record);
  // A discount is accepted only straight after a sale that has no discount yet. So each sale takes
  // at most one discount, and two discounts in a row are refused.
  if (item.isDiscount) {
    if (!discountableItem_) outOfOrder(record, "a discount must follow its sale item");
    discountableItem_ = false;
  } else {
    hasSale_ = true;
    discountableItem_ = true;
  }
  // The test runs before any sum changes, so a refused item leaves the totals as they were.
  if (sumOverflows(document_.subtotalCents, item.amountCents())) {
    FieldReader(record).refuse("document total is too large");
  }
  document_.subtotalCents += item.amountCents();
  document_.taxableCents[static_cast<std::size_t>(item.taxCode)] += item.amountCents();
  document_.lines.emplace_back(item);
}

void DocumentBuilder::addSubtotal(const RequestRecord& record) {
  // Only one subtotal is allowed: it moves stage_ to Payments, after which items and another
  // subtotal are refused.
  if (stage_ != Stage::Items) outOfOrder(record, "second subtotal");
  if (!hasSale_) outOfOrder(record, "subtotal before any sale item");
  const FieldReader fields(record);
  fields.expect(0, "1", "subtotal field");
  // A discount may exceed its own item by the cents that the application rounds differently,
  // but never the whole document.
  if (document_.subtotalCents < 0) fields.refuse("the discounts exceed the items");
  stage_ = Stage::Payments;
  document_.lines.emplace_back(SubtotalLine{});
}

void DocumentBuilder::addPayment(const RequestRecord& record) {
  if (stage_ != Stage::Payments) outOfOrder(record, "payment before the subtotal");
  const FieldReader fields(record);
  fields.expect(0, "1", "first payment field");
  PaymentLine payment;
  fields.digits(1, 2, "payment code");  // kept as written: "00" and "0" are different codes
  payment.code = fields.text(1);
  payment.term = fields.text(2);
  payment.amountCents = static_cast<std::int64_t>(fields.digits(3, 15, "payment amount"));
  hasPayment_ = true;
  document_.lines.emplace_back(payment);
}

// Closing needs a subtotal and at least one payment. The builder keeps its own document_ and the
// caller gets a copy.
FiscalDocument DocumentBuilder::finish(const RequestRecord& closing) {
  if (stage_ != Stage::Payments) outOfOrder(closing, "document closed before its subtotal");
  if (!hasPayment_) outOfOrder(closing, "document closed before its payment");
  return document_;
}
