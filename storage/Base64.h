#pragma once
// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks), as content records store bytes.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace storage_base64 {

std::string Encode(std::span<const std::uint8_t> bytes);
// The same text into `out` (replacing what it held), which allocates nothing once `out` is big enough.
void EncodeInto(std::span<const std::uint8_t> bytes, std::string& out);
// Throws engine::Error on text that is not canonical padded Base64 (the output never exceeds
// three quarters of the input, so nothing is allocated from a claimed size).
std::vector<std::uint8_t> Decode(std::string_view text);

}  // namespace storage_base64
