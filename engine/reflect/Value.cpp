/*
 * Implements the dynamic Value type, its map type and the conversions between primitive kinds. A
 * Value keeps scalars and float components in s_ and everything larger in heap_, with kind_
 * telling which one is live; the three must stay in step because readers choose the storage by
 * kind alone. ConvertPrimitive drives the conversions: integer results from numbers, chars, bools
 * and text are brought to a sign and magnitude and range-checked in MakeInt, while text is first
 * read by the parsers. A failed conversion throws ConversionError with a reason, whereas reading a
 * Value as the wrong kind throws ValueTypeError.
 */
#include "engine/reflect/Value.h"

#include <fmt/format.h>
#include <utf8.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <typeindex>
#include <unordered_map>

#include "engine/core/FloatText.h"
#include "engine/reflect/Type.h"

namespace engine {

namespace {

struct KindNames {
    const char* shortName;
    const char* fullName;
};

// Indexed directly by the numeric value of ValueKind, so the rows must stay in the order of the
// enumerators. An empty full name marks kinds whose type name comes from elsewhere or that have
// none.
constexpr KindNames kKindNames[] = {
    {"Empty", ""},
    {"Boolean", "System.Boolean"},
    {"Char", "System.Char"},
    {"SByte", "System.SByte"},
    {"Byte", "System.Byte"},
    {"Int16", "System.Int16"},
    {"UInt16", "System.UInt16"},
    {"Int32", "System.Int32"},
    {"UInt32", "System.UInt32"},
    {"Int64", "System.Int64"},
    {"UInt64", "System.UInt64"},
    {"Single", "System.Single"},
    {"Double", "System.Double"},
    {"String", "System.String"},
    {"Enum", ""},
    {"Vector2", "engine.Vector2"},
    {"Vector3", "engine.Vector3"},
    {"Vector4", "engine.Vector4"},
    {"Quaternion", "engine.Quaternion"},
    {"Color", "engine.Color"},
    {"Object", "engine.Object"},
    {"List", "engine.ValueList"},
    {"Map", "engine.ValueMap"},
    {"Boxed", ""},
};

// These kinds keep their number in s_.i and the unsigned ones in s_.u, so the two tests also
// decide which field may be read.
bool IsSignedIntKind(ValueKind k) {
    return k == ValueKind::Int8 || k == ValueKind::Int16 || k == ValueKind::Int32 || k == ValueKind::Int64;
}
bool IsUnsignedIntKind(ValueKind k) {
    return k == ValueKind::UInt8 || k == ValueKind::UInt16 || k == ValueKind::UInt32 || k == ValueKind::UInt64;
}

std::string Utf16UnitToUtf8(char16_t c) {
    // A lone surrogate has no UTF-8 form.
    const char32_t cp = c >= 0xD800 && c <= 0xDFFF ? U'\uFFFD' : static_cast<char32_t>(c);
    std::string out;
    utf8::append(cp, std::back_inserter(out));
    return out;
}

// Shortest exact digits, written the way the game's scripts print numbers: fixed notation for
// moderate exponents, "1E+20" / "1E-05" otherwise.
template <typename F>
std::string FormatShortest(F v, int scientificFrom) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    if (v == 0) return std::signbit(v) ? "-0" : "0";
    // The digits carry no decimal point; the exponent gives the power of ten of the first digit.
    // 1234.5 is "12345" with exponent 3.
    const ShortestDigits shortest = DigitsOf(v);
    const std::string& digits = shortest.digits;
    const int exp = shortest.exponent;
    std::string out = shortest.negative ? "-" : "";
    // Exponents from -4 up to scientificFrom - 1 use fixed notation, so 0.0001 stays as it is and
    // 0.00001 becomes "1E-05".
    if (exp > -5 && exp < scientificFrom) {
        if (exp < 0) {
            out += "0.";
            // Zeros between the point and the first digit: 0.05 has exponent -2, so one zero goes
            // in before the "5".
            out.append(static_cast<std::size_t>(-exp - 1), '0');
            // Whole numbers fall in the next branch: 1200 has digits "12" and exponent 3, so 3 + 1
            // - 2 = 2 zeros are added.
            out += digits;
        } else if (static_cast<int>(digits.size()) <= exp + 1) {
            out += digits;
            out.append(static_cast<std::size_t>(exp + 1 - static_cast<int>(digits.size())), '0');
        } else {
            // The integer part takes exponent + 1 digits: "12345" with exponent 3 splits into
            // "1234" and "5".
            out += digits.substr(0, static_cast<std::size_t>(exp + 1));
            out += '.';
            out += digits.substr(static_cast<std::size_t>(exp + 1));
        }
    } else {
        out += digits[0];
        if (digits.size() > 1) {
            out += '.';
            out += digits.substr(1);
        }
        // The exponent is padded to at least two digits and always has a sign.
        out += fmt::format("E{}{:02d}", exp < 0 ? '-' : '+', std::abs(exp));
    }
    return out;
}

// 1234567 has exponent 6 and prints in full, while 10000000 has exponent 7 and prints as "1E+07".
std::string FormatFloat(float v) { return FormatShortest(v, 7); }
// The same switch for doubles comes at 1E+15.
std::string FormatDouble(double v) { return FormatShortest(v, 15); }

[[noreturn]] void ThrowInvalidCast(const char* from, const char* to) {
    throw ConversionError(ConversionError::Reason::InvalidCast,
                          fmt::format("Invalid cast from '{}' to '{}'.", from, to));
}

[[noreturn]] void ThrowOverflow(ValueKind target) {
    const char* what = "";
    switch (target) {
        case ValueKind::Int8: what = "a signed byte"; break;
        case ValueKind::UInt8: what = "an unsigned byte"; break;
        case ValueKind::Int16: what = "an Int16"; break;
        case ValueKind::UInt16: what = "a UInt16"; break;
        case ValueKind::Int32: what = "an Int32"; break;
        case ValueKind::UInt32: what = "a UInt32"; break;
        case ValueKind::Int64: what = "an Int64"; break;
        case ValueKind::UInt64: what = "a UInt64"; break;
        case ValueKind::Char: what = "a character"; break;
        default: what = KindName(target); break;
    }
    throw ConversionError(ConversionError::Reason::Overflow,
                          fmt::format("Value was either too large or too small for {}.", what));
}

[[noreturn]] void ThrowFormat() {
    throw ConversionError(ConversionError::Reason::Format, "Input string was not in a correct format.");
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Returns a view into the caller's text, so the result must not outlive that text.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Folds ASCII letters only and ignores the locale; other bytes must match exactly.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// The integer range of a kind, as (min, max) of int64 / uint64.
struct IntRange {
    bool isSigned;
    std::int64_t min;
    std::uint64_t max;
};

// Char shares the range of UInt16, as it is one UTF-16 unit. The default covers UInt64, and also
// kinds that are not integers, which MakeInt rejects afterwards.
IntRange RangeOf(ValueKind k) {
    switch (k) {
        case ValueKind::Int8: return {true, INT8_MIN, INT8_MAX};
        case ValueKind::UInt8: return {false, 0, UINT8_MAX};
        case ValueKind::Int16: return {true, INT16_MIN, INT16_MAX};
        case ValueKind::UInt16:
        case ValueKind::Char: return {false, 0, UINT16_MAX};
        case ValueKind::Int32: return {true, INT32_MIN, INT32_MAX};
        case ValueKind::UInt32: return {false, 0, UINT32_MAX};
        case ValueKind::Int64: return {true, INT64_MIN, static_cast<std::uint64_t>(INT64_MAX)};
        default: return {false, 0, UINT64_MAX};
    }
}

// An integer carried as sign + magnitude so every int64 and uint64 fits.
struct WideInt {
    bool negative = false;
    std::uint64_t magnitude = 0;
};

// The common last step for integer results: checks the range of the target, then builds a Value of
// exactly that width. A kind that is not an integer or Char ends in an invalid cast.
Value MakeInt(ValueKind target, WideInt w) {
    IntRange r = RangeOf(target);
    if (w.negative) {
        // For Int8, min is -128: -(-128 + 1) is 127, and adding 1 as unsigned gives 128. Negating
        // INT64_MIN directly would overflow.
        std::uint64_t limit = static_cast<std::uint64_t>(-(r.min + 1)) + 1;  // |min| without overflow
        // An unsigned target accepts a negative sign only together with magnitude 0.
        if (!r.isSigned ? w.magnitude != 0 : w.magnitude > limit) ThrowOverflow(target);
    } else if (w.magnitude > r.max) {
        ThrowOverflow(target);
    }
    // Unsigned subtraction wraps and the cast brings the sign back: magnitude 5 becomes 2^64 - 5,
    // which reads as -5. For a UInt64 above INT64_MAX s is not meaningful, but the unsigned cases
    // below use the magnitude instead.
    std::int64_t s = w.negative ? static_cast<std::int64_t>(0 - w.magnitude) : static_cast<std::int64_t>(w.magnitude);
    switch (target) {
        case ValueKind::Int8: return Value(static_cast<std::int8_t>(s));
        case ValueKind::UInt8: return Value(static_cast<std::uint8_t>(w.magnitude));
        case ValueKind::Int16: return Value(static_cast<std::int16_t>(s));
        case ValueKind::UInt16: return Value(static_cast<std::uint16_t>(w.magnitude));
        case ValueKind::Int32: return Value(static_cast<std::int32_t>(s));
        case ValueKind::UInt32: return Value(static_cast<std::uint32_t>(w.magnitude));
        case ValueKind::Int64: return Value(static_cast<std::int64_t>(s));
        case ValueKind::UInt64: return Value(static_cast<std::uint64_t>(w.magnitude));
        case ValueKind::Char: return Value(static_cast<char16_t>(w.magnitude));
        default: ThrowInvalidCast("Int64", KindName(target));
    }
}

// Rounds half to even, then range-checks (NaN and infinities overflow).
Value MakeIntFromDouble(ValueKind target, double d) {
    if (std::isnan(d) || std::isinf(d)) ThrowOverflow(target);
    // With the default rounding mode 2.5 gives 2 and 3.5 gives 4. The result follows the current
    // floating-point environment, so code that changes the mode changes this conversion.
    double r = std::nearbyint(d);
    // Casting a double to an integer type that cannot hold it is undefined, so values beyond 64
    // bits are stopped here. Narrower targets are left to MakeInt: 300.0 passes this test for
    // UInt8 and overflows there.
    if (r >= 18446744073709551616.0 || r < -9223372036854775808.0) ThrowOverflow(target);
    WideInt w;
    w.negative = r < 0;
    w.magnitude = w.negative ? static_cast<std::uint64_t>(-(r + 1.0)) + 1u : static_cast<std::uint64_t>(r);
    if (w.negative && w.magnitude == 0) w.negative = false;
    return MakeInt(target, w);
}

// Reads an optional sign and decimal digits with white space around them. Thousands commas,
// fractions and exponents are format errors here, unlike in ParseFloating.
WideInt ParseInteger(std::string_view text) {
    std::string_view s = Trim(text);
    WideInt w;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        w.negative = s[0] == '-';
        s.remove_prefix(1);
    }
    // Empty or blank text and a lone sign both end here.
    if (s.empty()) ThrowFormat();
    bool overflow = false;
    for (char c : s) {
        // A bad character throws a format error wherever it stands, even after more digits than 64
        // bits can hold.
        if (c < '0' || c > '9') ThrowFormat();
        std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
        // The test is rearranged so that it cannot wrap itself. With magnitude
        // 1844674407370955161, digit 5 still fits and gives exactly UINT64_MAX, while digit 6 does
        // not.
        if (w.magnitude > (UINT64_MAX - digit) / 10)
            overflow = true;
        else
            w.magnitude = w.magnitude * 10 + digit;
    }
    if (overflow) w.magnitude = UINT64_MAX, w.negative = w.negative;  // range check below reports it
    // "-0" becomes plain zero, so zero has one form only.
    if (w.negative && w.magnitude == 0) w.negative = false;
    return w;
}

// Parses a floating-point number: optional sign, digits with thousands commas in the integer part,
// an optional fraction and exponent, surrounding white space; "NaN" and "Infinity" by name.
template <typename F>
F ParseFloating(std::string_view text) {
    std::string_view s = Trim(text);
    bool negative = false;
    std::string_view body = s;
    // The sign is taken off here, left out of the cleaned text and applied to the result at the
    // end, which keeps "-0" a negative zero.
    if (!body.empty() && (body[0] == '+' || body[0] == '-')) {
        negative = body[0] == '-';
        body.remove_prefix(1);
    }
    // Compared with the sign still in place, so "-NaN" does not match and later fails as a format
    // error for lack of digits.
    if (EqualsIgnoreCase(s, "NaN")) return std::numeric_limits<F>::quiet_NaN();
    if (EqualsIgnoreCase(body, "Infinity") || body == "\xE2\x88\x9E")
        return negative ? -std::numeric_limits<F>::infinity() : std::numeric_limits<F>::infinity();
    std::string clean;
    std::size_t i = 0;
    int mantissaDigits = 0;
    while (i < body.size() && ((body[i] >= '0' && body[i] <= '9') || body[i] == ',')) {
        // Commas are dropped wherever they stand in the integer part, without checking groups of
        // three: "1,234.5" and "12,34.5" both read as 1234.5. Counting digits separately lets the
        // check below refuse a lone "," or ".".
        if (body[i] != ',') clean += body[i], ++mantissaDigits;
        ++i;
    }
    if (i < body.size() && body[i] == '.') {
        clean += '.';
        ++i;
        while (i < body.size() && body[i] >= '0' && body[i] <= '9') clean += body[i++], ++mantissaDigits;
    }
    if (mantissaDigits == 0) ThrowFormat();
    if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
        clean += 'e';
        ++i;
        if (i < body.size() && (body[i] == '+' || body[i] == '-')) clean += body[i++];
        int expDigits = 0;
        while (i < body.size() && body[i] >= '0' && body[i] <= '9') clean += body[i++], ++expDigits;
        // An exponent mark needs at least one digit after it, so "1e" and "1e+" are refused.
        if (expDigits == 0) ThrowFormat();
    }
    // Anything left over, such as a unit or a comma after the decimal point, makes the whole text
    // invalid.
    if (i != body.size()) ThrowFormat();
    F out{};
    auto res = ParseFloat(clean.data(), clean.data() + clean.size(), out);
    if (res.ec == std::errc::result_out_of_range) {
        // Too large reads as infinity, too small as zero.
        bool large = clean.find("e-") == std::string::npos;
        out = large ? std::numeric_limits<F>::infinity() : F(0);
    } else if (res.ec != std::errc() || res.ptr != clean.data() + clean.size()) {
        ThrowFormat();
    }
    return negative ? -out : out;
}

// Decodes a UTF-8 string that must be exactly one UTF-16 code unit.
char16_t ParseSingleChar(const std::string& s) {
    // Four-byte sequences are two UTF-16 units, and bytes that are not UTF-8 are no character.
    if (s.empty() || !utf8::is_valid(s.begin(), s.end()))
        throw ConversionError(ConversionError::Reason::Format, "String must be exactly one character long.");
    const std::u16string units = utf8::utf8to16(s);
    if (units.size() != 1)
        throw ConversionError(ConversionError::Reason::Format, "String must be exactly one character long.");
    return units[0];
}

}  // namespace

// The kind is used as an index without a bounds check, so it must be a real enumerator.
const char* KindName(ValueKind kind) { return kKindNames[static_cast<int>(kind)].shortName; }
const char* KindFullName(ValueKind kind) { return kKindNames[static_cast<int>(kind)].fullName; }

// Relies on Bool to Enum being one unbroken run of enumerators, with String inside it. Empty, the
// vector kinds, objects, containers and boxed values lie outside. A new kind placed within the run
// becomes convertible.
bool IsPrimitiveConvertible(ValueKind kind) { return kind >= ValueKind::Bool && kind <= ValueKind::Enum; }

// ---- ValueMap ----

ValueMap::ValueMap(std::initializer_list<Entry> entries) {
    // Goes through Set, so a repeated key keeps its first position and takes its last value.
    for (const auto& e : entries) Set(e.first, e.second);
}

// Replaces the value in place when the key exists and otherwise appends, so entries keep insertion
// order and keys stay unique. The search is linear, so filling a map of n keys costs on the order
// of n squared comparisons.
void ValueMap::Set(std::string key, Value value) {
    if (Value* existing = Find(key)) {
        *existing = std::move(value);
        return;
    }
    entries_.emplace_back(std::move(key), std::move(value));
}

// Returns null when the key is absent. The pointer refers to the stored value and should not be
// held across changes to the map.
const Value* ValueMap::Find(std::string_view key) const {
    for (const auto& e : entries_)
        if (e.first == key) return &e.second;
    return nullptr;
}

Value* ValueMap::Find(std::string_view key) {
    for (auto& e : entries_)
        if (e.first == key) return &e.second;
    return nullptr;
}

// Removes at most one entry, which is enough because Set keeps keys unique; the others keep their
// order. Returns false when nothing matched.
bool ValueMap::Erase(std::string_view key) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->first == key) {
            entries_.erase(it);
            return true;
        }
    }
    return false;
}

// Compares entry by entry in order, so two maps with the same pairs added in a different order are
// not equal.
bool ValueMap::operator==(const ValueMap& other) const { return entries_ == other.entries_; }

// ---- registry of C++ types (filled by the reflection layer) ----

namespace detail {

std::string RegisteredTypeName(const TypeInfo* type, const std::type_info& cppType) {
    // Falls back to the compiler's own name for the type, whose form differs between platforms,
    // when there is no descriptor or it has no name.
    if (type && !type->FullName().empty()) return type->FullName();
    return cppType.name();
}

}  // namespace detail

// ---- Value ----

Value::Value(std::string v) : kind_(ValueKind::String), heap_(std::move(v)) {}
Value::Value(EnumValue v) : kind_(ValueKind::Enum), heap_(v) {}
Value::Value(ObjectTag, Ref<Object> ref) : kind_(ValueKind::Object), heap_(std::move(ref)) {}
Value::Value(ValueList list) : kind_(ValueKind::List), heap_(std::move(list)) {}
Value::Value(ValueMap map) : kind_(ValueKind::Map), heap_(std::move(map)) {}
Value::Value(detail::BoxedValue boxed) : kind_(ValueKind::Boxed), heap_(std::move(boxed)) {}

// The member copy at first shares the boxed instance; the body then swaps in a clone. Without a
// clone function both Values keep pointing at the same instance. Object references are not cloned,
// so copies refer to the same object.
Value::Value(const Value& other) : kind_(other.kind_), s_(other.s_), heap_(other.heap_) {
    // Structures are values: a copy of the Value owns its own instance.
    if (auto* b = std::get_if<detail::BoxedValue>(&heap_); b && b->clone && b->instance)
        b->instance = b->clone(b->instance.get());
}

Value::Value(Value&& other) noexcept : kind_(other.kind_), s_(other.s_), heap_(std::move(other.heap_)) {
    // A moved-from variant keeps its old alternative with unspecified contents, so the source is
    // reset fully to Empty, with kind and storage in agreement.
    other.kind_ = ValueKind::Empty;
    other.heap_ = std::monostate{};
}

Value& Value::operator=(const Value& other) {
    if (this != &other) {
        // The copy is complete before anything here changes, so a clone that throws leaves this
        // Value intact. It also allows assigning from an element of this Value's own list, which
        // is destroyed only after it was copied.
        Value copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Value& Value::operator=(Value&& other) noexcept {
    if (this != &other) {
        kind_ = other.kind_;
        s_ = other.s_;
        heap_ = std::move(other.heap_);
        other.kind_ = ValueKind::Empty;
        other.heap_ = std::monostate{};
    }
    return *this;
}

Value::~Value() = default;

// Only enums and boxed structures carry a descriptor in the Value; other kinds return null and are
// identified by Kind().
const TypeInfo* Value::Type() const {
    if (kind_ == ValueKind::Enum) return En().type;
    if (kind_ == ValueKind::Boxed) return Box().type;
    return nullptr;
}

// An empty Value gives an empty string, which is why ThrowMismatch supplies its own wording for
// that case.
std::string Value::TypeName() const {
    if (kind_ == ValueKind::Enum)
        return En().type ? En().type->FullName() : (En().cppType ? En().cppType->name() : "Enum");
    if (kind_ == ValueKind::Boxed) return detail::RegisteredTypeName(Box().type, *Box().cppType);
    return KindFullName(kind_);
}

// Gives display text, which is also what conversion to String returns for primitive kinds.
// Containers call this recursively and do not quote strings, so their text cannot be parsed back
// reliably.
std::string Value::ToString() const {
    switch (kind_) {
        case ValueKind::Empty: return {};
        case ValueKind::Bool: return s_.b ? "True" : "False";
        case ValueKind::Char: return Utf16UnitToUtf8(s_.c);
        case ValueKind::Int8:
        case ValueKind::Int16:
        case ValueKind::Int32:
        case ValueKind::Int64: return std::to_string(s_.i);
        case ValueKind::UInt8:
        case ValueKind::UInt16:
        case ValueKind::UInt32:
        case ValueKind::UInt64: return std::to_string(s_.u);
        case ValueKind::Float: return FormatFloat(s_.f);
        case ValueKind::Double: return FormatDouble(s_.d);
        case ValueKind::String: return Str();
        case ValueKind::Enum: {
            std::string name;
            // A number with no entry name, such as an unlisted value, is printed as the number.
            if (En().type && En().type->EnumName(En().value, name)) return name;
            return std::to_string(En().value);
        }
        case ValueKind::Vector2: return fmt::format("({:.2f}, {:.2f})", s_.v4[0], s_.v4[1]);
        case ValueKind::Vector3: return fmt::format("({:.2f}, {:.2f}, {:.2f})", s_.v4[0], s_.v4[1], s_.v4[2]);
        case ValueKind::Vector4:
            return fmt::format("({:.2f}, {:.2f}, {:.2f}, {:.2f})", s_.v4[0], s_.v4[1], s_.v4[2], s_.v4[3]);
        case ValueKind::Quaternion:
            return fmt::format("({:.5f}, {:.5f}, {:.5f}, {:.5f})", s_.v4[0], s_.v4[1], s_.v4[2], s_.v4[3]);
        case ValueKind::Color:
            return fmt::format("RGBA({:.3f}, {:.3f}, {:.3f}, {:.3f})", s_.v4[0], s_.v4[1], s_.v4[2], s_.v4[3]);
        case ValueKind::Object: {
            // An Object value may hold a null reference, so the pointer is tested before the name
            // is read.
            Object* o = Obj().Get();
            return o ? o->Name() : "null";
        }
        case ValueKind::List: {
            std::string out = "[";
            for (std::size_t i = 0; i < List().size(); ++i) {
                if (i) out += ", ";
                out += (List())[i].ToString();
            }
            return out + "]";
        }
        case ValueKind::Map: {
            std::string out = "{";
            bool first = true;
            for (const auto& [k, v] : Map()) {
                if (!first) out += ", ";
                first = false;
                out += k + ": " + v.ToString();
            }
            return out + "}";
        }
        case ValueKind::Boxed: return TypeName();
    }
    return {};
}

bool Value::operator==(const Value& o) const {
    // No numeric conversion takes place: an Int32 holding 1 is not equal to an Int64 holding 1.
    if (kind_ != o.kind_) return false;
    switch (kind_) {
        case ValueKind::Empty: return true;
        case ValueKind::Bool: return s_.b == o.s_.b;
        case ValueKind::Char: return s_.c == o.s_.c;
        // Plain floating-point comparison: NaN does not equal itself, and 0 equals -0.
        case ValueKind::Float: return s_.f == o.s_.f;
        case ValueKind::Double: return s_.d == o.s_.d;
        case ValueKind::String: return Str() == o.Str();
        case ValueKind::Enum:
            // The same C++ type can have separate type_info objects in different modules, so
            // differing pointers are compared again by content.
            return En().value == o.En().value && (En().type == o.En().type) &&
                   (En().cppType == o.En().cppType ||
                    (En().cppType && o.En().cppType && *En().cppType == *o.En().cppType));
        case ValueKind::Vector2: return s_.v4[0] == o.s_.v4[0] && s_.v4[1] == o.s_.v4[1];
        case ValueKind::Vector3: return s_.v4[0] == o.s_.v4[0] && s_.v4[1] == o.s_.v4[1] && s_.v4[2] == o.s_.v4[2];
        case ValueKind::Vector4:
        case ValueKind::Quaternion:
        case ValueKind::Color:
            return s_.v4[0] == o.s_.v4[0] && s_.v4[1] == o.s_.v4[1] && s_.v4[2] == o.s_.v4[2] && s_.v4[3] == o.s_.v4[3];
        case ValueKind::Object: return Obj().Get() == o.Obj().Get();
        case ValueKind::List: return List() == o.List();
        case ValueKind::Map: return Map() == o.Map();
        // Since copying clones the instance, a cloned copy does not equal its source even when all
        // fields match.
        case ValueKind::Boxed: return Box().instance == o.Box().instance;  // identity
        // Only integer kinds reach this point.
        default:
            if (IsSignedIntKind(kind_)) return s_.i == o.s_.i;
            return s_.u == o.s_.u;
    }
}

void Value::ThrowMismatch(const char* wanted) const {
    std::string have = IsEmpty() ? std::string("an empty value") : TypeName();
    throw ValueTypeError(fmt::format("Value holds {} ({}), not {}", have, ToString(), wanted));
}

bool Value::IsBoxedOf(const std::type_info& t) const {
    return kind_ == ValueKind::Boxed && Box().cppType && *Box().cppType == t;
}

bool Value::IsEnumOf(const std::type_info& t) const {
    return kind_ == ValueKind::Enum && En().cppType && *En().cppType == t;
}

// The test function is called with a null pointer when the Value holds a null reference, so it
// must cope with that.
bool Value::IsObjectOf(bool (*test)(Object*)) const { return kind_ == ValueKind::Object && test(Obj().Get()); }

bool Value::AsBool() const {
    if (kind_ != ValueKind::Bool) ThrowMismatch("Boolean");
    return s_.b;
}
const std::string& Value::AsString() const {
    if (kind_ != ValueKind::String) ThrowMismatch("String");
    return Str();
}
const EnumValue& Value::AsEnum() const {
    if (kind_ != ValueKind::Enum) ThrowMismatch("Enum");
    return En();
}
// Returns a borrowed pointer, possibly null, without adding a reference. AsObjectRef is the one to
// copy when the object must be kept alive.
Object* Value::AsObject() const {
    if (kind_ != ValueKind::Object) ThrowMismatch("Object");
    return Obj().Get();
}
const Ref<Object>& Value::AsObjectRef() const {
    if (kind_ != ValueKind::Object) ThrowMismatch("Object");
    return Obj();
}
const ValueList& Value::AsList() const {
    if (kind_ != ValueKind::List) ThrowMismatch("List");
    return List();
}
// Gives direct access to the stored list, so changes through it alter this Value.
ValueList& Value::AsList() {
    if (kind_ != ValueKind::List) ThrowMismatch("List");
    return List();
}
const ValueMap& Value::AsMap() const {
    if (kind_ != ValueKind::Map) ThrowMismatch("Map");
    return Map();
}
ValueMap& Value::AsMap() {
    if (kind_ != ValueKind::Map) ThrowMismatch("Map");
    return Map();
}

// Covers integers, Char, Bool and Enum. Floats and strings are refused as a kind mismatch, not
// converted; ConvertPrimitive does that.
std::int64_t Value::ToInt64() const {
    if (IsSignedIntKind(kind_)) return s_.i;
    if (IsUnsignedIntKind(kind_)) {
        // Only a UInt64 can be this large, as the narrower unsigned kinds always fit.
        if (s_.u > static_cast<std::uint64_t>(INT64_MAX)) ThrowOverflow(ValueKind::Int64);
        return static_cast<std::int64_t>(s_.u);
    }
    if (kind_ == ValueKind::Char) return s_.c;
    if (kind_ == ValueKind::Bool) return s_.b ? 1 : 0;
    if (kind_ == ValueKind::Enum) return En().value;
    ThrowMismatch("an integer");
}

double Value::ToDouble() const {
    if (kind_ == ValueKind::Float) return s_.f;
    if (kind_ == ValueKind::Double) return s_.d;
    // Unsigned kinds are cast directly, because going through ToInt64 would throw for a UInt64
    // above INT64_MAX. Integers beyond 2^53 may lose low digits.
    if (IsUnsignedIntKind(kind_)) return static_cast<double>(s_.u);
    return static_cast<double>(ToInt64());
}

// ---- primitive conversion ----

Value ConvertPrimitive(const Value& value, ValueKind target) {
    ValueKind from = value.Kind();
    const char* fromName = from == ValueKind::Enum ? "Enum" : KindName(from);
    // Enum is a valid source but never a valid target, as a bare kind does not say which enum type
    // is meant. Even Enum to Enum is refused.
    if (!IsPrimitiveConvertible(from) || !IsPrimitiveConvertible(target) || target == ValueKind::Enum) {
        // Kinds outside the primitive run, such as List, can only be converted to themselves.
        if (from == target && target != ValueKind::Enum) return value;
        std::string fromFull = value.IsEmpty() ? std::string("null") : value.TypeName();
        const char* toFull = target == ValueKind::Enum ? "System.Enum" : KindFullName(target);
        // Some kinds have an empty full name, so the short one stands in for them in the message.
        ThrowInvalidCast(fromFull.c_str(), toFull[0] ? toFull : KindName(target));
    }
    if (from == target) return value;

    // Enums convert as their number, except to text, where they give their name.
    if (from == ValueKind::Enum) {
        if (target == ValueKind::String) return Value(value.ToString());
        WideInt w;
        std::int64_t n = value.AsEnum().value;
        w.negative = n < 0;
        // Subtracting as unsigned also works for INT64_MIN, whose magnitude 2^63 has no int64
        // form.
        w.magnitude =
            w.negative ? static_cast<std::uint64_t>(0) - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
        // Continues as an Int64 or UInt64 source, so the recursion goes one level deep and the
        // usual range checks apply: an enum value of -1 overflows for UInt8, and a non-zero one is
        // true as Bool.
        return ConvertPrimitive(w.negative ? Value(n) : Value(w.magnitude), target);
    }

    // Handled before the switch, so no branch below has to deal with a String target.
    if (target == ValueKind::String) return Value(value.ToString());

    switch (from) {
        case ValueKind::Bool: {
            bool b = value.AsBool();
            // Bool and Char do not convert to each other in either direction, though both convert
            // to the integer kinds.
            if (target == ValueKind::Char) ThrowInvalidCast(fromName, KindName(target));
            if (target == ValueKind::Float) return Value(b ? 1.0f : 0.0f);
            if (target == ValueKind::Double) return Value(b ? 1.0 : 0.0);
            return MakeInt(target, WideInt{false, b ? 1u : 0u});
        }
        case ValueKind::Char: {
            if (target == ValueKind::Bool || target == ValueKind::Float || target == ValueKind::Double)
                ThrowInvalidCast(fromName, KindName(target));
            // The character code is range-checked like any integer: 'A' gives 65, while a code of
            // 300 overflows for UInt8.
            return MakeInt(target, WideInt{false, static_cast<std::uint64_t>(value.As<char16_t>())});
        }
        case ValueKind::Float:
        case ValueKind::Double: {
            double d = value.ToDouble();
            // NaN differs from zero, so it converts to true.
            if (target == ValueKind::Bool) return Value(d != 0.0);
            if (target == ValueKind::Char) ThrowInvalidCast(fromName, KindName(target));
            if (target == ValueKind::Float) return Value(static_cast<float>(d));
            if (target == ValueKind::Double) return Value(d);
            return MakeIntFromDouble(target, d);
        }
        case ValueKind::String: {
            const std::string& s = value.AsString();
            switch (target) {
                case ValueKind::Bool: {
                    // Trailing NUL characters are dropped after the white space. Only the words
                    // true and false count, in any letter case; "1" is a format error.
                    std::string_view t = Trim(s);
                    while (!t.empty() && t.back() == '\0') t.remove_suffix(1);
                    if (EqualsIgnoreCase(t, "True")) return Value(true);
                    if (EqualsIgnoreCase(t, "False")) return Value(false);
                    throw ConversionError(ConversionError::Reason::Format,
                                          fmt::format("String '{}' was not recognized as a valid Boolean.", s));
                }
                case ValueKind::Char: return Value(ParseSingleChar(s));
                case ValueKind::Float: return Value(ParseFloating<float>(s));
                case ValueKind::Double: return Value(ParseFloating<double>(s));
                // The parser checks the form and MakeInt the range: "12.5" is a format error,
                // while "300" for UInt8 is an overflow.
                default: return MakeInt(target, ParseInteger(s));
            }
        }
        default: break;
    }

    // Integer sources.
    WideInt w;
    if (IsSignedIntKind(from)) {
        std::int64_t n = value.ToInt64();
        w.negative = n < 0;
        w.magnitude =
            w.negative ? static_cast<std::uint64_t>(0) - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    } else {
        // UInt64 is read directly, since ToInt64 would throw for its upper half. The narrower
        // unsigned kinds fit in int64.
        w.magnitude =
            from == ValueKind::UInt64 ? value.As<std::uint64_t>() : static_cast<std::uint64_t>(value.ToInt64());
    }
    // The sign is applied after the cast, because negating the unsigned magnitude would wrap.
    double asDouble = w.negative ? -static_cast<double>(w.magnitude) : static_cast<double>(w.magnitude);
    switch (target) {
        case ValueKind::Bool: return Value(w.magnitude != 0);
        case ValueKind::Float: return Value(static_cast<float>(asDouble));
        case ValueKind::Double: return Value(asDouble);
        // Covers the integer kinds and Char, so Int32 65 becomes the character 'A' and -1
        // overflows.
        default: return MakeInt(target, w);
    }
}

}  // namespace engine
