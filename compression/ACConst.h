#pragma once
// Folder names of the authoring tool that builds the compressed records, and the caption of its
// buttons. Nothing reads them at run time; they document where the records come from.
#include <string>

namespace Fix::AssetCompressor {

struct ACConst {
    static constexpr const char* Root = "AC";
    static constexpr const char* AssetFolderPath = "Assets/AC";
    // Both of the kind the resource loader serves.
    static constexpr const char* MiscFolderPath = "Assets/AC/Resources";
    static constexpr const char* AssetEntryFolderPath = "Assets/AC/Entries/Resources";
};

class EditorButtonAttribute {
public:
    explicit EditorButtonAttribute(std::string name) : Name(std::move(name)) {}
    std::string Name;
};

}  // namespace Fix::AssetCompressor
