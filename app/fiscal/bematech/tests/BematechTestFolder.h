#pragma once

// Test support: a fresh folder per test, a fixed printer clock, and a document run in
// the order the driver calls the library.

#include "BematechLibrary.h"
#include "VirtualBematechSettings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace fiscal::testing {

std::chrono::system_clock::time_point localTime(int year, int month, int day, int hour, int minute, int second);

std::string readText(const std::filesystem::path& file);

// A 48-column tape line with the texts at both ends.
std::string tapeLine(const std::string& left, const std::string& right);

class BematechTestFolder : public ::testing::Test {
protected:
    BematechTestFolder();
    ~BematechTestFolder() override;

    // Printer settings on this test's folder, clock at 15/03/2024 10:30:00 local time.
    VirtualBematechSettings settings() const;

    std::filesystem::path folder_;
};

struct ItemCall {
    std::string code;
    std::string description;
    std::string aliquota;
    std::string quantity;   // 7 digits
    std::string unitPrice;  // 8 digits
    std::string discount;   // 8 digits, money
};

struct PaymentCall {
    std::string formName;
    std::string amount;  // 14 digits
};

// Status, date, serial and counter, open the invoice, long description and sale per
// item, closing start, payments, finish: the first code other than 1, or 1.
int printInvoice(BematechLibrary& printer, const std::vector<ItemCall>& items,
                 const std::vector<PaymentCall>& payments);

// The same for a credit note referring to document 0001234 of 15/03/24.
int printCreditNote(BematechLibrary& printer, const std::vector<ItemCall>& items,
                    const std::vector<PaymentCall>& payments);

// Sells the items of an open document.
int sellItems(BematechLibrary& printer, const std::vector<ItemCall>& items);

std::string invoiceCounter(BematechLibrary& printer);
std::string creditNoteCounter(BematechLibrary& printer);

}  // namespace fiscal::testing
