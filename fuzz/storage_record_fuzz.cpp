// Outside bytes: the virtual file store's records as found in a preference store (the tree record's
// JSON and the Base64 content records), which another program or a damaged file may have written.
#include <cstdint>
#include <string_view>

#include "engine/core/Errors.h"
#include "storage/Base64.h"
#include "storage/InnerCore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        auto tree = InnerCore::FromJson(text);
        // A tree that was read writes a record that reads back to the same record.
        std::string json = InnerCore::ToJson(tree);
        if (InnerCore::ToJson(InnerCore::FromJson(json)) != json) __builtin_trap();
    } catch (const engine::Error&) {
    }
    try {
        auto bytes = storage_base64::Decode(text);
        // Only canonical text decodes, so encoding gives the same text back.
        if (storage_base64::Encode(bytes) != text) __builtin_trap();
    } catch (const engine::Error&) {
    }
    return 0;
}
