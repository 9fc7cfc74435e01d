/*
 * Pins the exact bits HalfPrecision produces when floats become 16-bit halves and back. Encoding
 * is checked against a table and a closed formula, decoding against hand-computed values, and the
 * two together in a round trip whose error has a bound. The last test holds the F16C converter to
 * the scalar loop's output bit by bit, so either path can serve a caller without changing its
 * floats.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "compression/HalfPrecision.h"
#include "engine/core/BitCast.h"

using MeshCompressionTool::HalfPrecision;

namespace {

// One float and the exact half bits it must encode to; probe is the text printed when the row
// fails.
struct EncodeCase {
    const char* probe;
    float value;
    std::uint16_t half;
};

// Rows sit on the borders between outcomes. For -2.5 = -1.25 * 2^1 the sign gives 0x8000, the
// exponent (1 + 15) << 10 = 0x4000 and the fraction 0.25 * 1024 = 0x100, together 0xc100. Halves
// just above 1 are 1/1024 apart, so 1.0009 drops to 0x3c00 where rounding to nearest would give
// 0x3c01.
const EncodeCase kEncode[] = {
    {"one", 1.0f, 0x3c00},
    {"negative", -2.5f, 0xc100},
    {"largest half", 65504.0f, 0x7bff},
    {"just below 65536 truncates to the largest half", 65535.0f, 0x7bff},
    {"65536 overflows", 65536.0f, 0x7c00},
    {"large negative overflows", -1e10f, 0xfc00},
    {"infinity", std::numeric_limits<float>::infinity(), 0x7c00},
    {"negative infinity", -std::numeric_limits<float>::infinity(), 0xfc00},
    {"NaN becomes infinity", std::numeric_limits<float>::quiet_NaN(), 0x7c00},
    {"truncation, not rounding", 1.0009f, 0x3c00},
    {"smallest normal half", 6.103515625e-05f, 0x0400},
    {"below 2^-14 flushes", 0.00005f, 0x0000},
    {"negative below 2^-14 keeps its sign", -0.00005f, 0x8000},
    {"negative zero", -0.0f, 0x8000},
    {"float subnormal", 1e-40f, 0x0000},
};

}  // namespace

TEST(HalfPrecision, EncodesByTruncationWithoutSubnormalsOrNaN) {
    for (const EncodeCase& c : kEncode) EXPECT_EQ(HalfPrecision::FloatToHalfPrecision(c.value), c.half) << c.probe;
    // The array overload runs over the same rows and must keep their order and count.
    std::vector<float> in;
    for (const EncodeCase& c : kEncode) in.push_back(c.value);
    std::vector<std::uint16_t> out = HalfPrecision::FloatToHalfPrecision(in);
    ASSERT_EQ(out.size(), in.size());
    for (std::size_t i = 0; i < in.size(); ++i) EXPECT_EQ(out[i], kEncode[i].half) << kEncode[i].probe;
}

// The bounds 0x38800000 and 0x47800000 are the floats 2^-14 and 65536, so the loop stays where the
// formula needs no flush or overflow case. For 1.0, 0x3f800000 + 0x08000000 = 0x47800000, shifted
// right by 13 is 0x23c00, and the low 16 bits are 0x3c00.
TEST(HalfPrecision, EncodingMatchesTheShiftedBitsFormula) {
    // For the normal range the result is the low 16 bits of ((bits + 2^27) >> 13), sign put in.
    for (std::uint32_t bits = 0x38800000u; bits < 0x47800000u; bits += 0x1357u) {
        float f = engine::BitCast<float>(bits);
        auto expected = static_cast<std::uint16_t>(((bits + (1u << 27)) >> 13) & 0xffffu);
        // ASSERT stops at the first mismatch, since a broken formula would otherwise report
        // thousands of values.
        ASSERT_EQ(HalfPrecision::FloatToHalfPrecision(f), expected) << std::hex << bits;
        ASSERT_EQ(HalfPrecision::FloatToHalfPrecision(-f), expected | 0x8000u) << std::hex << bits;
    }
}

TEST(HalfPrecision, DecodesEveryClassOfHalf) {
    EXPECT_EQ(HalfPrecision::HalfPrecisionToFloat(0x3c00), 1.0f);
    EXPECT_EQ(HalfPrecision::HalfPrecisionToFloat(0xc100), -2.5f);
    EXPECT_EQ(HalfPrecision::HalfPrecisionToFloat(0x7bff), 65504.0f);
    // A NaN compares unequal even to itself, so EXPECT_EQ cannot be used here.
    EXPECT_TRUE(std::isnan(HalfPrecision::HalfPrecisionToFloat(0x7e00)));
    EXPECT_EQ(HalfPrecision::HalfPrecisionToFloat(0xfc00), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(HalfPrecision::HalfPrecisionToFloat(0x7c00), std::numeric_limits<float>::infinity());
    // Both zeros compare equal as floats; only their bits show whether the sign survived.
    EXPECT_EQ(engine::BitCast<std::uint32_t>(HalfPrecision::HalfPrecisionToFloat(0x0000)), 0u);
    EXPECT_EQ(engine::BitCast<std::uint32_t>(HalfPrecision::HalfPrecisionToFloat(0x8000)), 0x80000000u);
    // Subnormals: the smallest, the largest, and a negative one.
    EXPECT_EQ(HalfPrecision::HalfPrecisionToFloat(0x0001), std::ldexp(1.0f, -24));
    EXPECT_EQ(HalfPrecision::HalfPrecisionToFloat(0x03ff), 1023.0f * std::ldexp(1.0f, -24));
    // Fraction 0x200 is 512, and 512 * 2^-24 = 2^-15.
    EXPECT_EQ(HalfPrecision::HalfPrecisionToFloat(0x8200), -std::ldexp(1.0f, -15));
    // Normal values follow (1 + fraction / 1024) * 2^(e - 15).
    for (std::uint32_t h = 0x0400; h < 0x7c00; h += 0x0123) {
        // The factor is exactly 1/1024 and a float holds every half exactly, so equality needs no
        // tolerance.
        float expected =
            (1.0f + static_cast<float>(h & 0x3ff) * 0.0009765625f) * std::ldexp(1.0f, static_cast<int>(h >> 10) - 15);
        EXPECT_EQ(HalfPrecision::HalfPrecisionToFloat(static_cast<std::uint16_t>(h)), expected) << std::hex << h;
    }
}

// Truncation moves towards zero, so the magnitude cannot grow. The loss is less than one step,
// 2^(e-10), and a normal value is at least 2^e, which bounds the relative error by 1/1024.
TEST(HalfPrecision, EveryEncodedValueDecodesToItsTruncation) {
    for (float f : {1.0f, -2.5f, 3.14159f, 0.1f, 1234.5f, -0.000123f}) {
        float back = HalfPrecision::HalfPrecisionToFloat(HalfPrecision::FloatToHalfPrecision(f));
        EXPECT_LE(std::abs(back), std::abs(f));
        EXPECT_LT(std::abs(f - back), std::abs(f) / 1024.0f) << f;
    }
}

TEST(HalfPrecision, TheF16CPathAgreesWithTheScalarLoopOnEveryHalf) {
    if (!HalfPrecision::HasF16C()) GTEST_SKIP() << "this processor has no F16C";
    // Every one of the 65536 halves, plus an odd count so the tail path runs too.
    std::vector<std::uint16_t> all(65536 + 5);
    // The cast wraps at 65536, so the five extra entries hold 0 to 4 again.
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<std::uint16_t>(i);
    std::vector<float> scalar(all.size()), simd(all.size());
    HalfPrecision::HalfToFloatScalar(all.data(), scalar.data(), all.size());
    HalfPrecision::HalfToFloatF16C(all.data(), simd.data(), all.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        std::uint32_t a = engine::BitCast<std::uint32_t>(scalar[i]), b = engine::BitCast<std::uint32_t>(simd[i]);
        // Signalling means exponent all ones, fraction not zero and its top bit, 0x200, clear.
        // Widened by 13 bits, that top bit is the 0x00400000 set below.
        bool signallingNaN = (all[i] & 0x7c00) == 0x7c00 && (all[i] & 0x3ff) != 0 && (all[i] & 0x200) == 0;
        if (signallingNaN) {
            // The hardware quiets signalling NaNs; both stay NaNs with the same payload otherwise.
            EXPECT_EQ(a | 0x00400000u, b) << std::hex << all[i];
        } else {
            ASSERT_EQ(a, b) << std::hex << all[i];
        }
    }
    // The array form takes the fast path and gives the same floats.
    std::vector<float> viaArray =
        HalfPrecision::HalfPrecisionToFloat(std::vector<std::uint16_t>(all.begin(), all.begin() + 1000));
    // These 1000 halves are 0x0000 to 0x03e7, zero and subnormals, so no NaN exception is needed.
    for (std::size_t i = 0; i < viaArray.size(); ++i)
        EXPECT_EQ(engine::BitCast<std::uint32_t>(viaArray[i]), engine::BitCast<std::uint32_t>(simd[i]));
}
