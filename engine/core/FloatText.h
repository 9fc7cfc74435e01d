#pragma once
// Floats as text, the same on every standard library: the shortest text that reads back as the
// same value, and reading a number from text. Saved settings, preference entries, scene and JSON
// texts go through these, so a value written by one build reads back bit for bit in another.
//
// ShortestText writes what std::to_chars(first, last, value) writes: the shortest digits that
// read back as the value, in fixed notation ("0.1", "123456792") or scientific ("1e+20",
// "1.5e-07"), whichever is shorter, fixed on a tie; "inf", "-inf", "nan" and "-nan" otherwise.
//
// ParseFloat reads as std::from_chars(first, last, value) does with the general format: an
// optional '-', decimal digits with an optional point and exponent, or "inf", "infinity",
// "nan", "nan(...)" in any case; no leading '+' or space. A value too large for the type, or
// non-zero but too small for its smallest subnormal, gives errc::result_out_of_range and leaves
// `value` as it was; text that is not a number gives errc::invalid_argument.
#include <string>
#include <system_error>

namespace engine {

// The shortest decimal digits of a finite value: value = ±0.d1d2...dn × 10^(exponent + 1), that
// is d1.d2...dn × 10^exponent. Zero has the one digit "0" and exponent 0.
struct ShortestDigits {
    bool negative = false;
    std::string digits;
    int exponent = 0;
};
ShortestDigits DigitsOf(float value);
ShortestDigits DigitsOf(double value);

std::string ShortestText(float value);
std::string ShortestText(double value);

struct ParseResult {
    const char* ptr;  // one past the last character read (first when nothing was)
    std::errc ec;
};
ParseResult ParseFloat(const char* first, const char* last, float& value);
ParseResult ParseFloat(const char* first, const char* last, double& value);

}  // namespace engine
