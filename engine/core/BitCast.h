#pragma once
// The bits of one trivially copyable value read as another type of the same size (a float's bit
// pattern as an integer and back). Not every standard library in use has std::bit_cast; the copy
// compiles to a plain register move.
#include <cstring>
#include <type_traits>

namespace engine {

template <typename To, typename From>
To BitCast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From), "BitCast needs types of the same size");
    static_assert(std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>);
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}

}  // namespace engine
