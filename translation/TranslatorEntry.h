#pragma once
// TranslatorEntry: one (source text, translation) record, and Link, which pairs line i of the
// key file with line i of a language file.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "translation/LanguageFileType.h"

namespace ZoZaraderezu {

class TranslatorEntry {
public:
    TranslatorEntry() = default;
    TranslatorEntry(std::string key, std::string value) : key(std::move(key)), value(std::move(value)) {}

    std::string key;
    std::string value;

    // True when the value is neither empty nor white space only.
    bool HasTranslation() const;

    // Records are equal when their keys are (ordinal comparison); the value is not compared.
    bool operator==(const TranslatorEntry& other) const { return key == other.key; }
    std::size_t GetHashCode() const { return std::hash<std::string>{}(key); }
    // 0 for the same record, 1 for null, otherwise the ordinal order of the keys (by UTF-16
    // code units): negative, 0 or positive.
    int CompareTo(const TranslatorEntry* other) const;

    // The entries of the key file paired with `fileType`'s file, read when the first entry is
    // asked for (each walk reads the files again). A missing file reads as empty; keys beyond
    // the language file's last line get an empty value; surplus language lines are ignored.
    class Sequence;
    static Sequence Link(LanguageFileType fileType);
    // Link with the configured language (TranslatorManager::Config().Type()).
    static Sequence Link();
};

class TranslatorEntry::Sequence {
public:
    class iterator {
    public:
        using value_type = TranslatorEntry;
        using difference_type = std::ptrdiff_t;
        iterator() = default;
        const TranslatorEntry& operator*() const { return current_; }
        const TranslatorEntry* operator->() const { return &current_; }
        iterator& operator++();
        void operator++(int) { ++*this; }
        bool operator==(const iterator& other) const { return AtEnd() == other.AtEnd(); }

    private:
        friend class Sequence;
        struct Files {
            std::vector<std::string> keys, values;
        };
        bool AtEnd() const { return !files_ || index_ >= files_->keys.size(); }
        void Load();
        std::shared_ptr<const Files> files_;
        std::size_t index_ = 0;
        TranslatorEntry current_;
    };

    explicit Sequence(LanguageFileType fileType) : fileType_(fileType) {}
    iterator begin() const;
    iterator end() const { return {}; }
    std::vector<TranslatorEntry> ToVector() const;

private:
    LanguageFileType fileType_;
};

}  // namespace ZoZaraderezu

template <>
struct std::hash<ZoZaraderezu::TranslatorEntry> {
    std::size_t operator()(const ZoZaraderezu::TranslatorEntry& e) const { return e.GetHashCode(); }
};
