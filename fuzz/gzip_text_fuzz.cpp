// Outside bytes: the gzip bytes of a compressed text record, unpacked into a text asset.
#include <cstdint>
#include <vector>

#include "compression/ACUtils.h"
#include "engine/core/Errors.h"
#include "engine/data/TextAsset.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fix::AssetCompressor::ACUtils::MaxDecompressedSize = std::size_t{16} << 20;
    try {
        std::vector<std::uint8_t> bytes = Fix::AssetCompressor::ACUtils::DeCompress(data, size);
        if (bytes.size() > Fix::AssetCompressor::ACUtils::MaxDecompressedSize) __builtin_trap();
        engine::TextAsset text;
        text.SetBytes(std::move(bytes));
        (void)text.text();
        // What was unpacked packs and unpacks back to itself.
        if (Fix::AssetCompressor::ACUtils::DeCompress(Fix::AssetCompressor::ACUtils::Compress(text.bytes())) !=
            text.bytes())
            __builtin_trap();
    } catch (const engine::Error&) {
        // Not gzip, damaged, or too large: refused.
    }
    return 0;
}
