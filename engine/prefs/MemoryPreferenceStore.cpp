/*
 * Keeps preferences in a sorted map that lives and dies with the object, so writes take effect at
 * once and there is no pending state to commit.
 */
#include <map>

#include "engine/prefs/PreferenceStore.h"

namespace engine {

namespace {

class MemoryPreferenceStore final : public PreferenceStore {
public:
    void SetString(std::string_view key, std::string_view value) override {
        values_.insert_or_assign(std::string(key), std::string(value));
    }
    std::string GetString(std::string_view key, std::string_view defaultValue) const override {
        auto it = values_.find(key);
        return it == values_.end() ? std::string(defaultValue) : it->second;
    }
    bool HasKey(std::string_view key) const override { return values_.find(key) != values_.end(); }
    void DeleteKey(std::string_view key) override {
        // Looks the key up first because the map's erase by key would need a std::string built
        // from the view.
        if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
    }
    void Flush() override {}
    std::vector<std::string> Keys() const override {
        std::vector<std::string> keys;
        keys.reserve(values_.size());
        for (auto& [k, v] : values_) keys.push_back(k);
        return keys;
    }
    std::string Location() const override { return "(memory)"; }

private:
    // The transparent comparator lets find take a string_view without allocating a string. String
    // ordering compares chars as unsigned bytes, which gives Keys its byte order.
    std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace

std::unique_ptr<PreferenceStore> CreateMemoryPreferenceStore() { return std::make_unique<MemoryPreferenceStore>(); }

}  // namespace engine
