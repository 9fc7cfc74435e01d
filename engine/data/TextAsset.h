#pragma once
// Text assets: a block of bytes, read as UTF-8 text. Files of the resource folder with the
// extensions .txt, .json, .bytes, .csv, .xml, .yaml, .html and .md load as text assets.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class TextAsset : public Object {
public:
    TextAsset() : Object("") {}
    explicit TextAsset(std::string text) : Object(""), bytes_(text.begin(), text.end()) {}
    // A new text asset owned by the current World.
    static TextAsset* Create(std::string text = {}, std::string name = {});

    // The bytes as they are; writable, so a loader can fill a text asset of a known length.
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    std::vector<std::uint8_t>& MutableBytes() { return bytes_; }
    void SetBytes(std::vector<std::uint8_t> bytes) { bytes_ = std::move(bytes); }
    // The bytes as UTF-8 text (a leading byte-order mark is left out).
    std::string text() const;
    std::size_t dataSize() const { return bytes_.size(); }

private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace engine
