#pragma once
// IEEE 754 binary16 numbers as the compressed mesh records store them.
//
// The encoder truncates and never produces subnormals or NaN (see FloatToHalfPrecision); the
// decoder is the standard widening. The array decoder uses the CPU's F16C instructions when the
// processor has them and a scalar loop otherwise; both give the same bits except that F16C
// quiets signalling NaNs.
#include <cstdint>
#include <vector>

namespace MeshCompressionTool {

class HalfPrecision {
public:
    // Magnitudes of 65536 and above, infinities and NaN give the half infinity of the sign;
    // magnitudes below 2^-14 give the signed zero; the fraction is truncated, not rounded.
    static std::uint16_t FloatToHalfPrecision(float value);
    static std::vector<std::uint16_t> FloatToHalfPrecision(const std::vector<float>& values);
    static float HalfPrecisionToFloat(std::uint16_t value);
    static std::vector<float> HalfPrecisionToFloat(const std::vector<std::uint16_t>& values);

    // Widens `count` halves into `out` (room for `count` floats): the fastest path of this CPU.
    static void HalfToFloatArray(const std::uint16_t* in, float* out, std::size_t count);
    // The two paths, for tests and benchmarks. The F16C one may only run when HasF16C().
    static void HalfToFloatScalar(const std::uint16_t* in, float* out, std::size_t count);
    static void HalfToFloatF16C(const std::uint16_t* in, float* out, std::size_t count);
    static bool HasF16C();
};

}  // namespace MeshCompressionTool
