#pragma once
// The translator's files and their load keys.
//
// Each LanguageFileType constant carries a LoadKey mark ("LoadKey=PATH" or
// "LoadKey=PATH;EXTENSION") naming the resource path the loader finds the file under and the
// extension the file has in the resource folder (".txt" unless the mark says otherwise).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
struct EnumEntry;
}

namespace ZoZaraderezu {

enum class LanguageFileType : std::int32_t {
    Key = 0,      // source texts, one per line
    Assets = 1,   // the translation asset list (TranslationAssets)
    Chinese = 2,  // Chinese translations, line by line parallel to the key file
    English = 3,  // English translations, likewise
};

// Which kind of objects an asset translator handles.
enum class TranslatorType : std::int32_t {
    Runtime = 0,
    Loaded = 1,
};

// The load key of a LanguageFileType constant.
class LoadKeyAttribute {
public:
    static constexpr std::string_view MarkName = "LoadKey";

    explicit LoadKeyAttribute(std::string path) : Path(std::move(path)) {}
    LoadKeyAttribute(std::string path, std::string extension)
        : Path(std::move(path)), Extension(std::move(extension)) {}

    std::string Path;
    std::string Extension = ".txt";

    // The mark text for an enumeration constant.
    std::string ToMark() const;
    // The attribute of an enumeration constant, or nullopt when it carries no LoadKey mark.
    static std::optional<LoadKeyAttribute> Of(const engine::EnumEntry& entry);
};

// The name of a LanguageFileType value ("Chinese"), or its number when it has none.
std::string ToString(LanguageFileType type);

}  // namespace ZoZaraderezu
