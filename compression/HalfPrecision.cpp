/*
 * Converts between 32-bit floats and 16-bit halves by moving bit fields; the scalar code does no
 * floating-point arithmetic. Encoding goes value by value, while array decoding goes through
 * HalfToFloatArray, which picks the vector or scalar loop from a processor check made once. A
 * count of zero touches neither buffer.
 */
#include "compression/HalfPrecision.h"

#include <cmath>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#define MUREL_HALF_F16C 1
#include <cpuid.h>
#include <immintrin.h>
#endif

#include "engine/core/BitCast.h"

namespace MeshCompressionTool {

std::uint16_t HalfPrecision::FloatToHalfPrecision(float value) {
    std::uint32_t bits = engine::BitCast<std::uint32_t>(value);
    auto sign = static_cast<std::uint16_t>((bits >> 16) & 0x8000u);
    std::uint32_t exponent = (bits >> 23) & 0xffu;
    // The float exponent is biased by 127 and the half's by 15, so 143 means 2^16, one past the
    // largest half exponent. Exponent 255 lands here too, which is how a NaN becomes an infinity.
    if (exponent >= 143) return static_cast<std::uint16_t>(sign | 0x7c00u);
    if (exponent <= 112) return sign;
    // Rebiasing subtracts 127 - 15 = 112, and the top 10 of the 23 fraction bits stay. For 1.5f
    // (0x3fc00000) the exponent 127 becomes 15 and the fraction 0x200, giving 0x3e00.
    return static_cast<std::uint16_t>(sign | ((exponent - 112) << 10) | ((bits >> 13) & 0x3ffu));
}

std::vector<std::uint16_t> HalfPrecision::FloatToHalfPrecision(const std::vector<float>& values) {
    std::vector<std::uint16_t> out(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) out[i] = FloatToHalfPrecision(values[i]);
    return out;
}

float HalfPrecision::HalfPrecisionToFloat(std::uint16_t value) {
    std::uint32_t sign = static_cast<std::uint32_t>(value & 0x8000u) << 16;
    std::uint32_t exponent = (value >> 10) & 0x1fu;
    std::uint32_t fraction = value & 0x3ffu;
    std::uint32_t bits;
    if (exponent == 31) {
        bits = sign | 0x7f800000u | (fraction << 13);
    } else if (exponent != 0) {
        bits = sign | ((exponent + 112) << 23) | (fraction << 13);
    } else if (fraction == 0) {
        bits = sign;
    } else {
        // Subnormal half: shift the fraction up to its leading one, lowering the exponent.
        std::uint32_t e = 113;
        // Ends because the fraction is not zero here. 0x0001 takes ten shifts, leaving e at 103,
        // and 2^(103 - 127) is 2^-24, the value of that half.
        while ((fraction & 0x400u) == 0) {
            fraction <<= 1;
            --e;
        }
        // The mask drops the leading one, which a normal float implies.
        bits = sign | (e << 23) | ((fraction & 0x3ffu) << 13);
    }
    return engine::BitCast<float>(bits);
}

std::vector<float> HalfPrecision::HalfPrecisionToFloat(const std::vector<std::uint16_t>& values) {
    std::vector<float> out(values.size());
    HalfToFloatArray(values.data(), out.data(), values.size());
    return out;
}

void HalfPrecision::HalfToFloatScalar(const std::uint16_t* in, float* out, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) out[i] = HalfPrecisionToFloat(in[i]);
}

#if defined(MUREL_HALF_F16C)
// The attribute enables these instructions for this function alone, so the rest of the file still
// runs on processors without them.
__attribute__((target("avx,f16c"))) void HalfPrecision::HalfToFloatF16C(const std::uint16_t* in, float* out,
                                                                        std::size_t count) {
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        __m128i h = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        _mm256_storeu_ps(out + i, _mm256_cvtph_ps(h));
    }
    // The last one to seven values go through padded local buffers, since a full-width load or
    // store would run past the caller's arrays. A count of 11 leaves 3 for this step.
    if (i < count) {
        std::uint16_t tail[8] = {};
        float wide[8];
        std::memcpy(tail, in + i, (count - i) * sizeof(std::uint16_t));
        _mm256_storeu_ps(wide, _mm256_cvtph_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(tail))));
        std::memcpy(out + i, wide, (count - i) * sizeof(float));
    }
}

#else
// Other processors have no F16C: HasF16C() is false and the scalar loop runs.
void HalfPrecision::HalfToFloatF16C(const std::uint16_t* in, float* out, std::size_t count) {
    HalfToFloatScalar(in, out, count);
}
bool HalfPrecision::HasF16C() { return false; }
#endif

#if defined(MUREL_HALF_F16C)
bool HalfPrecision::HasF16C() {
    // CPUID leaf 1: F16C (ecx bit 29) and AVX (bit 28), and the system must save the YMM
    // registers (OSXSAVE, bit 27, then XCR0 bits 1 and 2). Asked directly because not every
    // compiler knows "f16c" as a feature name.
    static const bool has = [] {
        unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
        if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return false;
        constexpr unsigned osxsave = 1u << 27, avx = 1u << 28, f16c = 1u << 29;
        if ((ecx & (osxsave | avx | f16c)) != (osxsave | avx | f16c)) return false;
        unsigned lo = 0, hi = 0;
        // Must follow the OSXSAVE test: xgetbv is an illegal instruction where the system has not
        // enabled it.
        __asm__("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
        return (lo & 6u) == 6u;
    }();
    return has;
}
#endif

void HalfPrecision::HalfToFloatArray(const std::uint16_t* in, float* out, std::size_t count) {
    if (HasF16C())
        HalfToFloatF16C(in, out, count);
    else
        HalfToFloatScalar(in, out, count);
}

}  // namespace MeshCompressionTool
