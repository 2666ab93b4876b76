#pragma once

#include "fiscal_document.h"
#include "request_record.h"

// Turns the records of one document request, from the opening record to the closing one,
// into a FiscalDocument, checking their fields and their order: items (and their discounts)
// before the subtotal, payments after it, texts anywhere. Throws RequestError.
class DocumentBuilder {
 public:
  explicit DocumentBuilder(const RequestRecord& opening);

  void add(const RequestRecord& record);  // text, item, subtotal or payment
  FiscalDocument finish(const RequestRecord& closing);

 private:
  enum class Stage { Items, Payments };

  void addItem(const RequestRecord& record);
  void addSubtotal(const RequestRecord& record);
  void addPayment(const RequestRecord& record);

  FiscalDocument document_;
  Stage stage_ = Stage::Items;
  bool hasSale_ = false;
  bool hasPayment_ = false;
  bool discountableItem_ = false;  // the last item is a sale not yet discounted
};
