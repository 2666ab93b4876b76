#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

std::string_view trimmed(std::string_view text);
std::string upperCase(std::string_view text);
std::string lowerCase(std::string_view text);
bool isBlank(std::string_view text);

// A non-empty run of at most `maxDigits` decimal digits, nothing else.
std::optional<std::uint64_t> parseDigits(std::string_view text, std::size_t maxDigits);

// `value` written with at least `width` digits, zeros in front.
std::string zeroPadded(std::uint64_t value, std::size_t width);

// Pads a UTF-8 text with spaces to `width` characters (never cuts it).
std::string padRight(std::string_view text, std::size_t width);
std::string padLeft(std::string_view text, std::size_t width);
