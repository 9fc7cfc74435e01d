#pragma once
// The compressed-asset subsystem's small utilities: assignment along a property path, discovery
// of implementations, gzip packing, and a list-valued map helper.
//
// Property paths use the notation of serialised data: member tokens separated by ".", and list
// elements as "Array.data[N]" (m_Mesh, m_Materials.Array.data[2], part.weight).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/Type.h"

namespace Fix::AssetCompressor {

class ACUtils {
public:
    // The element index of a path part: the digits between "data[" and "]".
    static constexpr const char* Indexer = R"((?<=data\[)(\d*)(?=\]))";
    // The digits Indexer captures in `part` (possibly empty), or nullopt when it does not match.
    static std::optional<std::string> MatchIndexer(std::string_view part);

    // Assigns `v` at the end of `propertyPath` on `obj` and writes every copied structure on the
    // way back into its parent. Returns the value that stood at the path before. Throws
    // engine::Error for an absent object on the way, a list index out of range (IndexError), an
    // element step on something that is not a list ("不支持的类型 在这补充") or a missing field
    // under a parser that requires it. An error while walking changes nothing; an error while
    // writing back leaves the levels already written.
    static engine::Value SetField(engine::Value obj, const std::string& propertyPath, const engine::Value& v);
    static engine::Value SetField(engine::Object* obj, const std::string& propertyPath, const engine::Value& v) {
        return SetField(engine::Value::FromObject(obj), propertyPath, v);
    }

    // One new instance of every concrete registered implementation of T, in registration order;
    // empty when any constructor throws.
    template <typename T>
    static std::vector<std::shared_ptr<T>> GetInstanceOfSubClass() {
        return engine::CreateInstancesOf<T>();
    }

    // The whole input as one gzip member.
    static std::vector<std::uint8_t> Compress(const std::vector<std::uint8_t>& bytes);
    // Every gzip member of the input, concatenated. Throws engine::IOError for bytes that are not
    // gzip, damaged data, or an output larger than MaxDecompressedSize.
    static std::vector<std::uint8_t> DeCompress(const std::vector<std::uint8_t>& bytes);
    static std::vector<std::uint8_t> DeCompress(const std::uint8_t* data, std::size_t size);
    // Bound on what DeCompress produces (the gzip trailer's size claim is not trusted): far above
    // any text or mesh of the game, far below what a phone can spare.
    static inline std::size_t MaxDecompressedSize = std::size_t{64} << 20;

    // Appends `value` to the list under `key`, creating the list on first use.
    template <typename Map, typename Key, typename Item>
    static void AddItem(Map& dictionary, const Key& key, Item&& value) {
        dictionary[key].push_back(std::forward<Item>(value));
    }
};

}  // namespace Fix::AssetCompressor
