/*
 * Turns floats into their shortest text and back. For writing, fmt supplies the shortest digits,
 * FromShortestFormat reduces them to digits plus a decimal exponent, and Shortest picks the
 * notation and lays them out itself, so the result does not depend on fmt's choice of notation.
 * For reading, Parse wraps fast_float and adds its own range checks. The float and double
 * overloads share these templates.
 */
#include "engine/core/FloatText.h"

#include <fast_float/fast_float.h>
#include <fmt/format.h>

#include <cmath>
#include <cstdlib>

namespace engine {

namespace {

// fmt's "{}" gives the shortest digits that read back as the value, in whichever notation it
// prefers ("0.001", "123456790", "1.5e-07"); this reads the digits and the exponent back out.
ShortestDigits FromShortestFormat(const std::string& text) {
    // "0.001" gives digits "0001" with one digit before the point; dropping 3 leading zeros leaves
    // "1" and exponent 0 + 1 - 1 - 3 = -3. "1.5e-07" gives "15" and exponent -7.
    ShortestDigits d;
    std::string_view s = text;
    if (!s.empty() && s.front() == '-') {
        d.negative = true;
        s.remove_prefix(1);
    }
    int exponent = 0;
    if (auto e = s.find_first_of("eE"); e != std::string_view::npos) {
        exponent = std::atoi(std::string(s.substr(e + 1)).c_str());
        s = s.substr(0, e);
    }
    auto point = s.find('.');
    int beforePoint = static_cast<int>(point == std::string_view::npos ? s.size() : point);
    for (char c : s)
        if (c != '.') d.digits += c;
    std::size_t lead = d.digits.find_first_not_of('0');
    // All zeros: there is no first significant digit to count from. The sign read above is kept.
    if (lead == std::string::npos) {
        d.digits = "0";
        d.exponent = 0;
        return d;
    }
    d.digits.erase(0, lead);
    d.digits.erase(d.digits.find_last_not_of('0') + 1);
    d.exponent = exponent + beforePoint - 1 - static_cast<int>(lead);
    return d;
}

int DecimalWidth(int n) {
    int width = 1;
    for (n = std::abs(n); n >= 10; n /= 10) ++width;
    return width;
}

// NaN, infinity and zero leave early, so the length arithmetic below sees only finite, non-zero
// values.
template <typename F>
std::string Shortest(F value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    if (value == 0) return std::signbit(value) ? "-0" : "0";
    const ShortestDigits d = DigitsOf(value);
    const int n = static_cast<int>(d.digits.size());
    const int e = d.exponent;
    // Both lengths leave out the minus sign, which adds the same to each. 100000 has n = 1 and e =
    // 5: "1e+05" takes 5 characters against 6, so scientific wins; 10000 ties at 5 and stays
    // fixed.
    const int scientificLength = n + (n > 1 ? 1 : 0) + 2 + std::max(2, DecimalWidth(e));
    const int fixedLength = e >= n - 1 ? e + 1 : e >= 0 ? n + 1 : n - e + 1;
    std::string out = d.negative ? "-" : "";
    if (fixedLength <= scientificLength) {
        if (e > n - 1) {
            // An integer beyond its shortest digits is written exactly ("123456792", not
            // "123456790"), as printf's %.0f would.
            out += fmt::format("{:.0f}", std::fabs(value));
        } else if (e == n - 1) {
            out += d.digits;
        } else if (e >= 0) {
            // The point falls inside the digits: "15" with e = 0 becomes "1.5".
            out.append(d.digits, 0, static_cast<std::size_t>(e + 1));
            out += '.';
            out.append(d.digits, static_cast<std::size_t>(e + 1));
        } else {
            out += "0.";
            // With e = -3 two zeros follow the point, giving "0.001".
            out.append(static_cast<std::size_t>(-e - 1), '0');
            out += d.digits;
        }
        return out;
    }
    out += d.digits[0];
    if (n > 1) {
        out += '.';
        out.append(d.digits, 1);
    }
    // The exponent has at least two digits, which scientificLength counted on.
    out += fmt::format("e{}{:02}", e < 0 ? '-' : '+', std::abs(e));
    return out;
}

// Reads into a local, so `value` changes only on success.
template <typename F>
ParseResult Parse(const char* first, const char* last, F& value) {
    F read{};
    auto [ptr, ec] = fast_float::from_chars(first, last, read);
    if (ec != std::errc()) return {ptr, ec};
    // The parser rounds too large a number to infinity and too small a one to zero; both are
    // out of range unless the text says so.
    const char* p = first;
    if (p != ptr && *p == '-') ++p;
    // An infinite result is genuine only when the text after the sign starts with 'i' or 'I'; from
    // digits it is an overflow.
    if (std::isinf(read) && p != ptr && *p != 'i' && *p != 'I') return {ptr, std::errc::result_out_of_range};
    if (read == 0) {
        // Any non-zero digit before the exponent means the number was too small: "1e-999" is out
        // of range, while "0.0e5" is a true zero because the scan stops at the 'e'.
        for (; p != ptr && *p != 'e' && *p != 'E'; ++p)
            if (*p >= '1' && *p <= '9') return {ptr, std::errc::result_out_of_range};
    }
    value = read;
    return {ptr, std::errc()};
}

}  // namespace

ShortestDigits DigitsOf(float value) { return FromShortestFormat(fmt::format("{}", value)); }
ShortestDigits DigitsOf(double value) { return FromShortestFormat(fmt::format("{}", value)); }

std::string ShortestText(float value) { return Shortest(value); }
std::string ShortestText(double value) { return Shortest(value); }

ParseResult ParseFloat(const char* first, const char* last, float& value) { return Parse(first, last, value); }
ParseResult ParseFloat(const char* first, const char* last, double& value) { return Parse(first, last, value); }

}  // namespace engine
