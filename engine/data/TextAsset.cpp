/*
 * Creates text assets that Resources adopts, and turns their stored bytes back into a string.
 */
#include "engine/data/TextAsset.h"

#include "engine/data/Resources.h"

namespace engine {

TextAsset* TextAsset::Create(std::string text, std::string name) {
    auto* t = static_cast<TextAsset*>(Resources::Adopt(std::make_unique<TextAsset>(std::move(text))));
    t->SetName(std::move(name));
    return t;
}

std::string TextAsset::text() const {
    std::size_t start = 0;
    // The size test comes first, so shorter assets are not read past their end.
    if (bytes_.size() >= 3 && bytes_[0] == 0xEF && bytes_[1] == 0xBB && bytes_[2] == 0xBF) start = 3;
    return std::string(bytes_.begin() + static_cast<std::ptrdiff_t>(start), bytes_.end());
}

}  // namespace engine
