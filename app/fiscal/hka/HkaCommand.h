#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

// The commands an HKA printer understands, read from the bytes the driver sends.
namespace fiscal::hka {

enum class DocumentKind { Invoice = 1, CreditNote = 2, DebitNote = 3 };

// "jR", "jS", "jF", "j1".."j6": header lines before the first item, footers after the subtotal.
struct HeaderLine {
    char tag;
    std::string text;
};

// Tax prefix + price (10 digits) + quantity (8 digits, thousandths) + "|code| description".
struct ItemLine {
    DocumentKind kind;
    int rate;             // 0..3, the prefix's tax rate
    std::int64_t price;   // in units of the configured price decimals
    std::int64_t quantity;  // thousandths
    std::string code;
    std::string description;
};

struct Discount {  // "p-" + 4 digits: percent with two decimals on the last item
    int hundredthsOfPercent;
};

struct Comment {  // "@" + text
    std::string text;
};

struct Subtotal {};  // "3"

// "1" + form (whole payment: covers what is still to pay) or "2" + form + 12-digit amount.
struct Payment {
    int form;
    std::optional<std::int64_t> cents;
};

struct CancelDocument {};  // "7"

// "RF", "RC", "RD" + first and last number (7 digits each): copies of fiscal documents.
struct Reprint {
    DocumentKind kind;
    std::int64_t first;
    std::int64_t last;
};

enum class ReportKind { X, Z, Other };

// "I0X", "I0Z", the fiscal-memory reports "I2"/"I3", the audit-memory reports "R…", "RK…", "E".
struct Report {
    ReportKind kind;
    std::string title;
    std::string detail;
};

struct StatusRequest {  // "S1", "S2": answered through UploadStatusCmd
    int number;
};

using HkaCommand = std::variant<HeaderLine, ItemLine, Discount, Comment, Subtotal, Payment,
                                CancelDocument, Reprint, Report, StatusRequest>;

struct Refusal {
    int error;
    std::string reason;
};

using ParsedCommand = std::variant<HkaCommand, Refusal>;

// Checks the layout of one command; the printer's state is not looked at here.
ParsedCommand parseHkaCommand(std::string_view command);

}  // namespace fiscal::hka
