/*
 * Pairs source texts with translations line by line and gives the records their order. Link only
 * stores the language; begin() reads both files, and the iterator then builds one entry per key
 * line. Each call of begin() reads anew, while copies of an iterator share the lines already read.
 */
#include "translation/TranslatorEntry.h"

#include <utf8.h>

#include <optional>

#include "engine/data/Resources.h"
#include "engine/data/TextAsset.h"
#include "translation/TranslatorConfig.h"
#include "translation/TranslatorFile.h"
#include "translation/TranslatorManager.h"
#include "translation/TranslatorUtils.h"

namespace ZoZaraderezu {

namespace {

// The lines of a language file found by the resource loader; a missing file has none.
std::vector<std::string> ReadLines(LanguageFileType fileType) {
    // Stays unset when the loader finds no asset, which keeps a missing file apart from an empty
    // one.
    std::optional<std::string> content;
    if (auto* asset = engine::Resources::Load<engine::TextAsset>(TranslatorUtils::GetLanguageFilePath(fileType)))
        content = asset->text();
    // The parsed file is a temporary, so its lines are moved out instead of copied.
    return std::move(TranslatorFile::FromString(content).Lines());
}

int Sign(int v) { return (v > 0) - (v < 0); }

}  // namespace

bool TranslatorEntry::HasTranslation() const { return !IsNullOrWhiteSpace(value); }

int TranslatorEntry::CompareTo(const TranslatorEntry* other) const {
    if (other == this) return 0;
    if (!other) return 1;
    // UTF-8 byte order and UTF-16 unit order differ only where a character above U+FFFF meets
    // one of U+E000..U+FFFF, so compare code units when both keys decode.
    try {
        // For example U+FF5E sorts before U+1F600 by UTF-8 bytes (EF against F0) but after it by
        // UTF-16 units (FF5E against D83D).
        std::u16string a, b;
        utf8::utf8to16(key.begin(), key.end(), std::back_inserter(a));
        utf8::utf8to16(other->key.begin(), other->key.end(), std::back_inserter(b));
        return Sign(a.compare(b));
    } catch (const utf8::exception&) {
        // Reached when either key is not valid UTF-8; both are then compared byte by byte.
        return Sign(key.compare(other->key));
    }
}

TranslatorEntry::Sequence TranslatorEntry::Link(LanguageFileType fileType) { return Sequence(fileType); }

// The configured language is taken at this call, not when the walk starts.
TranslatorEntry::Sequence TranslatorEntry::Link() { return Sequence(TranslatorManager::Config().Type()); }

void TranslatorEntry::Sequence::iterator::Load() {
    // At the end current_ keeps the entry loaded before.
    if (AtEnd()) return;
    const std::string& k = files_->keys[index_];
    // With three keys and two values, index 2 gets an empty value, so HasTranslation is false for
    // it.
    current_ = TranslatorEntry(k, index_ < files_->values.size() ? files_->values[index_] : std::string());
}

TranslatorEntry::Sequence::iterator& TranslatorEntry::Sequence::iterator::operator++() {
    ++index_;
    Load();
    return *this;
}

TranslatorEntry::Sequence::iterator TranslatorEntry::Sequence::begin() const {
    auto files = std::make_shared<iterator::Files>();
    files->keys = ReadLines(LanguageFileType::Key);
    files->values = ReadLines(fileType_);
    iterator it;
    // Must precede Load: without files the iterator counts as at its end, and the first entry
    // would stay blank.
    it.files_ = std::move(files);
    it.Load();
    return it;
}

std::vector<TranslatorEntry> TranslatorEntry::Sequence::ToVector() const {
    std::vector<TranslatorEntry> out;
    for (const TranslatorEntry& e : *this) out.push_back(e);
    return out;
}

}  // namespace ZoZaraderezu
