// Callers' input texts in the printer's fixed layouts, for the tests.
#pragma once

#include <string>

namespace istmora_test {

// Type digit, name, id, customer number (8 decimal), reference (8 hex), check digits.
inline std::string documentText(const std::string& name, const std::string& id, const std::string& checkDigits,
                                char type = '1') {
    return std::string(1, type) + name + '\0' + id + '\0' + "00000042" + "  00ff1A" + checkDigits + '\0';
}

// Item code (16 bytes), description and its terminator, quantity "qqqqqqq.dd",
// price "ppppp.ttt" and the two class digits.
inline std::string itemText(const std::string& description, const std::string& quantity = "0000003.50",
                            const std::string& price = "00012.250", const std::string& classes = "12") {
    std::string code("ART-001");
    code.resize(16, '\0');
    return code + description + '\0' + quantity + price + classes;
}

// Two code digits, the text and its terminator, the amount "iiiiiiiii.hh".
inline std::string paymentText(const std::string& codes, const std::string& text, const std::string& amount) {
    return codes + text + '\0' + amount;
}

}  // namespace istmora_test
