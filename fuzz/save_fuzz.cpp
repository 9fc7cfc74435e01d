// Outside bytes: the game's save file, decoded into its record.
#include <cstdint>
#include <cstdlib>

#include "menus/SaveSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        auto record = SaveSystem::Deserialize({data, size});
        if (!record) return 0;
        // A record that was accepted writes and reads back to the same members.
        auto again = SaveSystem::Deserialize(SaveSystem::Serialize(*record));
        if (!again) std::abort();
        for (const auto& m : PlayerData::Members())
            std::visit(
                [&](auto field) {
                    auto a = *record.*field, b = *again.*field;
                    if (!(a == b) && !(a != a && b != b)) std::abort();  // NaN volumes stay NaN
                },
                m.field);
    } catch (const engine::Error&) {
    }
    return 0;
}
