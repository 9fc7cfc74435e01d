/*
 * Converts between bytes and padded Base64 text. Encoding sizes the output first, then writes
 * whole 3-byte groups through a table of character pairs and handles the last one or two bytes
 * separately. Decoding goes four characters at a time and throws on the first group that the
 * encoder could not have produced, so each byte sequence has exactly one accepted text.
 */
#include "storage/Base64.h"

#include <cstring>

#include "engine/core/Errors.h"

namespace storage_base64 {

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Every 12-bit value as its two characters, so a 3-byte group is written with two look-ups.
struct PairTable {
    char pairs[4096][2];
    constexpr PairTable() : pairs() {
        for (int v = 0; v < 4096; ++v) {
            pairs[v][0] = kAlphabet[v >> 6];
            pairs[v][1] = kAlphabet[v & 63];
        }
    }
};
constexpr PairTable kPairs;

// Gives -1 for everything outside the alphabet, including '=', which is how Decode rejects
// misplaced padding.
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
    EncodeInto(bytes, out);
    return out;
}

// `bytes` must not point into `out`, which is overwritten before the input is read.
void EncodeInto(std::span<const std::uint8_t> bytes, std::string& out) {
    // Written through a pointer into the final size: a save is encoded on every settings change.
    out.assign((bytes.size() + 2) / 3 * 4, '=');
    char* p = out.data();
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3, p += 4) {
        // The bytes 4D 61 6E give 0x4D616E; its halves 0x4D6 and 0x16E look up "TW" and "Fu".
        std::uint32_t v = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        std::memcpy(p, kPairs.pairs[v >> 12], 2);
        std::memcpy(p + 2, kPairs.pairs[v & 0xFFF], 2);
    }
    // Places not written here keep the '=' fill: the single byte 4D becomes "TQ==".
    std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        std::uint32_t v = (std::uint32_t{bytes[i]} << 16) | (rest == 2 ? std::uint32_t{bytes[i + 1]} << 8 : 0u);
        p[0] = kAlphabet[(v >> 18) & 63];
        p[1] = kAlphabet[(v >> 12) & 63];
        if (rest == 2) p[2] = kAlphabet[(v >> 6) & 63];
    }
}

std::vector<std::uint8_t> Decode(std::string_view text) {
    auto bad = [] { return engine::Error("The content record is not valid Base64 text."); };
    // Empty text passes and decodes to no bytes.
    if (text.size() % 4 != 0) throw bad();
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        bool last = i + 4 == text.size();
        int a = Value(text[i]), b = Value(text[i + 1]);
        if (a < 0 || b < 0) throw bad();
        // Padding is accepted only in the last group and must be tested before Value sees the '='.
        if (last && text[i + 2] == '=' && text[i + 3] == '=') {
            // One byte uses only the top two bits of b, so the other four must be zero: "TQ=="
            // passes, "TR==" throws.
            if (b & 15) throw bad();
            out.push_back(static_cast<std::uint8_t>((a << 2) | (b >> 4)));
            break;
        }
        int c = Value(text[i + 2]);
        if (c < 0) throw bad();
        if (last && text[i + 3] == '=') {
            // Two bytes leave the low two bits of c unused: "TWE=" passes, "TWF=" throws.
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
