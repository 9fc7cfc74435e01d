// Floats as text: the same texts and the same values on every standard library. The expected
// texts are what the game wrote with the standard library's own conversions before it had these,
// so saved settings and stored values read back unchanged.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "engine/core/BitCast.h"
#include "engine/core/FloatText.h"

using engine::BitCast;
using engine::ParseFloat;
using engine::ShortestText;

namespace {

struct FloatText {
    std::uint32_t bits;
    const char* text;
};
struct DoubleText {
    std::uint64_t bits;
    const char* text;
};

// Zeros of both signs, subnormals (the smallest, the largest, a negative one), the smallest and
// largest normal numbers, integers past 2^24 written exactly, the switch between fixed and
// scientific notation (1e-04 is shorter than 0.0001), infinities and NaNs of both signs.
const FloatText kFloats[] = {
    {0x00000000u, "0"},
    {0x80000000u, "-0"},
    {0x3f800000u, "1"},
    {0xbf800000u, "-1"},
    {0x3dcccccdu, "0.1"},
    {0x3e99999au, "0.3"},
    {0x3a83126fu, "0.001"},
    {0x38d1b717u, "1e-04"},
    {0x3727c5acu, "1e-05"},
    {0x42f6e979u, "123.456"},
    {0x47f12d9au, "123483.2"},
    {0x4996b438u, "1234567"},
    {0x4b800000u, "16777216"},
    {0x4b800001u, "16777218"},
    {0x4ceb79a3u, "123456792"},
    {0x60ad78ecu, "1e+20"},
    {0x7f7fffffu, "3.4028235e+38"},
    {0x00800000u, "1.1754944e-38"},
    {0x007fffffu, "1.1754942e-38"},
    {0x00000001u, "1e-45"},
    {0x802ca2a0u, "-4.0991e-39"},
    {0x7f800000u, "inf"},
    {0xff800000u, "-inf"},
    {0x7fc00000u, "nan"},
    {0xffc00000u, "-nan"},
    {0x7f800001u, "nan"},
};
const DoubleText kDoubles[] = {
    {0x3fb999999999999aull, "0.1"},
    {0x8000000000000000ull, "-0"},
    {0x3e7ad7f29abcaf48ull, "1e-07"},
    {0x405edd2f1a9fbe77ull, "123.456"},
    {0x430c6bf526340000ull, "1e+15"},
    {0x4340000000000000ull, "9007199254740992"},
    {0x4341c37937e08000ull, "1e+16"},
    {0x437b69b4ba630f35ull, "123456789012345680"},
    {0x44b52d02c7e14af6ull, "1e+23"},
    {0x0000000000000001ull, "5e-324"},
    {0x0010000000000000ull, "2.2250738585072014e-308"},
    {0x7fefffffffffffffull, "1.7976931348623157e+308"},
    {0xfff0000000000000ull, "-inf"},
};

template <typename F>
struct Parsed {
    std::errc ec;
    int used;  // characters read
    F value;   // 42 when the parser left it alone
};
template <typename F>
Parsed<F> Parse(const std::string& text) {
    F v = F(42);
    auto [ptr, ec] = ParseFloat(text.data(), text.data() + text.size(), v);
    return {ec, static_cast<int>(ptr - text.data()), v};
}

}  // namespace

TEST(FloatTextTest, WritesTheShortestTextThatReadsBackBitForBit) {
    for (const FloatText& c : kFloats) {
        const float f = BitCast<float>(c.bits);
        EXPECT_EQ(ShortestText(f), c.text) << std::hex << c.bits;
        const Parsed<float> back = Parse<float>(c.text);
        ASSERT_EQ(back.ec, std::errc()) << c.text;
        if (std::isnan(f))
            EXPECT_TRUE(std::isnan(back.value) && std::signbit(back.value) == std::signbit(f)) << c.text;
        else
            EXPECT_EQ(BitCast<std::uint32_t>(back.value), c.bits) << c.text;
    }
    for (const DoubleText& c : kDoubles) {
        const double d = BitCast<double>(c.bits);
        EXPECT_EQ(ShortestText(d), c.text) << std::hex << c.bits;
        EXPECT_EQ(BitCast<std::uint64_t>(Parse<double>(c.text).value), c.bits) << c.text;
    }
}

TEST(FloatTextTest, ReadsNumbersAndRefusesWhatIsOutOfRangeOrNotANumber) {
    constexpr auto ok = std::errc(), range = std::errc::result_out_of_range, bad = std::errc::invalid_argument;
    struct Case {
        const char* text;
        std::errc ec;
        int used;
        float value;
    };
    const Case cases[] = {
        {"1.5E3", ok, 5, 1500.0f},
        {".5", ok, 2, 0.5f},
        {"1.", ok, 2, 1.0f},
        {"00001", ok, 5, 1.0f},
        {"-0", ok, 2, -0.0f},
        {"0e999999", ok, 8, 0.0f},
        {"1e-40", ok, 5, 1e-40f},  // a subnormal is in range
        {"1e-45", ok, 5, 1e-45f},  // rounds to the smallest subnormal
        {"3.4028235e38", ok, 12, 3.4028235e38f},
        {"-Infinity", ok, 9, -INFINITY},
        {"infinit", ok, 3, INFINITY},  // "inf", and the rest is not read
        {"1e", ok, 1, 1.0f},           // an exponent without digits is not read
        {"1,5", ok, 1, 1.0f},
        {"0x10", ok, 1, 0.0f},       // no hexadecimal in the general format
        {"1e-46", range, 5, 42.0f},  // below half the smallest subnormal
        {"7e-46", range, 5, 42.0f},
        {"1e39", range, 4, 42.0f},
        {"3.4028236e38", range, 12, 42.0f},  // rounds past the largest float
        {"-1e39", range, 5, 42.0f},
        {"+1", bad, 0, 42.0f},
        {" 1", bad, 0, 42.0f},
        {"", bad, 0, 42.0f},
        {".", bad, 0, 42.0f},
    };
    for (const Case& c : cases) {
        const Parsed<float> p = Parse<float>(c.text);
        EXPECT_EQ(p.ec, c.ec) << c.text;
        EXPECT_EQ(p.used, c.used) << c.text;
        EXPECT_EQ(BitCast<std::uint32_t>(p.value), BitCast<std::uint32_t>(c.value)) << c.text;
    }
    const Parsed<float> nan = Parse<float>("nan(123)");
    EXPECT_TRUE(nan.ec == ok && nan.used == 8 && std::isnan(nan.value));
    // The same texts in double range.
    EXPECT_EQ(Parse<double>("1e-46").ec, ok);
    EXPECT_EQ(Parse<double>("1e-320").ec, ok);  // a double subnormal
    EXPECT_EQ(Parse<double>("1e-400").ec, range);
    EXPECT_EQ(Parse<double>("1e400").ec, range);
}

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
// Where the standard library has float conversions of its own, they agree on random bit patterns
// and random decimal texts near the ends of the range.
TEST(FloatTextTest, AgreesWithTheStandardLibrarysOwnConversions) {
    std::mt19937_64 rng(21);
    for (int i = 0; i < 200000; ++i) {
        const auto f = BitCast<float>(static_cast<std::uint32_t>(rng()));
        const auto d = BitCast<double>(rng());
        char buffer[64];
        auto fs = std::to_chars(buffer, buffer + sizeof buffer, f);
        ASSERT_EQ(ShortestText(f), std::string(buffer, fs.ptr));
        auto ds = std::to_chars(buffer, buffer + sizeof buffer, d);
        ASSERT_EQ(ShortestText(d), std::string(buffer, ds.ptr));
    }
    for (int i = 0; i < 200000; ++i) {
        std::string text = rng() % 2 ? "-" : "";
        for (int k = 0, n = static_cast<int>(rng() % 20) + 1; k < n; ++k) {
            text += static_cast<char>('0' + rng() % 10);
            if (k == 0 && rng() % 3 == 0) text += '.';
        }
        // Exponents around the ends of the float range, then of the double range.
        const int exponent = rng() % 2 ? static_cast<int>(rng() % 110) - 60 : static_cast<int>(rng() % 700) - 360;
        text += 'e' + std::to_string(exponent);
        float mine = 1, theirs = 1;
        auto m = ParseFloat(text.data(), text.data() + text.size(), mine);
        auto t = std::from_chars(text.data(), text.data() + text.size(), theirs);
        ASSERT_TRUE(m.ec == t.ec && m.ptr == t.ptr && BitCast<std::uint32_t>(mine) == BitCast<std::uint32_t>(theirs))
            << text;
        double mineD = 1, theirsD = 1;
        auto md = ParseFloat(text.data(), text.data() + text.size(), mineD);
        auto td = std::from_chars(text.data(), text.data() + text.size(), theirsD);
        ASSERT_TRUE(md.ec == td.ec && md.ptr == td.ptr &&
                    BitCast<std::uint64_t>(mineD) == BitCast<std::uint64_t>(theirsD))
            << text;
    }
}
#endif
