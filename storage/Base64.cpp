/*
 * Converts bytes to Base64 text and back. Encode packs three bytes into a 24-bit number and cuts
 * it into four 6-bit alphabet indices; Decode reverses this through Value and throws on any text
 * that Encode could not have produced.
 */
#include "storage/Base64.h"

#include "engine/core/Errors.h"

namespace storage_base64 {

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The inverse of kAlphabet. "=" gives -1 as well, so Decode must look for padding before it
// converts the third and fourth characters.
int Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}
}  // namespace

std::string Encode(std::span<const std::uint8_t> bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        std::uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        // The bytes of "Man", 77, 97 and 110, give the indices 19, 22, 5 and 46, which is "TWFu".
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    std::size_t rest = bytes.size() - i;
    // One leftover byte fills 6 bits of the first index and 2 of the second, the rest being zero:
    // 77 gives 19 and 16, so "TQ==".
    if (rest == 1) {
        std::uint32_t v = bytes[i] << 16;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += "==";
    } else if (rest == 2) {
        std::uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

std::vector<std::uint8_t> Decode(std::string_view text) {
    auto bad = [] { return engine::Error("The content record is not valid Base64 text."); };
    if (text.size() % 4 != 0) throw bad();
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        // Padding counts only in the final group; an earlier "=" reaches Value and is refused.
        // Empty text skips the loop and gives no bytes.
        bool last = i + 4 == text.size();
        int a = Value(text[i]), b = Value(text[i + 1]);
        if (a < 0 || b < 0) throw bad();
        if (last && text[i + 2] == '=' && text[i + 3] == '=') {
            // The low four bits of b belong to no byte and must be zero: "TQ==" passes with b =
            // 16, "TR==" fails with b = 17. Otherwise several texts would decode to the same byte.
            if (b & 15) throw bad();
            out.push_back(static_cast<std::uint8_t>((a << 2) | (b >> 4)));
            break;
        }
        int c = Value(text[i + 2]);
        if (c < 0) throw bad();
        if (last && text[i + 3] == '=') {
            // The same rule for the two spare bits of c: "TWE=" passes with c = 4, "TWF=" fails
            // with c = 5.
            if (c & 3) throw bad();
            out.push_back(static_cast<std::uint8_t>((a << 2) | (b >> 4)));
            out.push_back(static_cast<std::uint8_t>(((b & 15) << 4) | (c >> 2)));
            break;
        }
        int d = Value(text[i + 3]);
        if (d < 0) throw bad();
        std::uint32_t v = (a << 18) | (b << 12) | (c << 6) | d;
        out.push_back(static_cast<std::uint8_t>(v >> 16));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
        out.push_back(static_cast<std::uint8_t>(v));
    }
    return out;
}

}  // namespace storage_base64
