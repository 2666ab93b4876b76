// Command payloads built from the callers' inputs. A builder that returns
// nullopt found an input error (a text too long or without its terminator);
// nothing may be sent then. The builders sized by the line width refuse any
// width but 40 and 80 the same way, rather than size a payload from it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "records.h"

namespace istmora::records {

std::optional<Bytes> documentPayload(const char* input);
std::optional<Bytes> itemPayload(const char* input, int width);
Bytes subTotalPayload(const char* input);
std::optional<Bytes> discountPayload(const char* input, int width);
std::optional<Bytes> paymentPayload(const char* input, int width);

// Five header lines; at 80 columns the printer takes only two.
std::optional<Bytes> headerPayload(const char* input, int width);
std::optional<Bytes> initialisationPayload(const char* input);
Bytes configurationPayload(const std::uint8_t* configuration);
Bytes serialisationPayload(const char* input);
Bytes searchPayload(std::uint32_t first, std::uint32_t second, std::uint32_t third, std::uint32_t fourth,
                    std::uint8_t kind);
// A printer file name in its fixed 8+3 form: up to 11 characters over 11 blanks.
Bytes printerFileName(const char* name);

// One payload per printed line: each line ends in a line feed (a line the
// caller ended gets a zero byte after it), and a line longer than `width`
// is cut to width - 1 characters and a line feed.
std::vector<Bytes> linePayloads(std::string_view text, int width);

// 32-bit integers high byte first, at `at`.
void putBe32(Bytes& out, std::size_t at, std::uint32_t value);
std::uint32_t readBe32(const Bytes& in, std::size_t at);

}  // namespace istmora::records
