// Outside bytes: sound files of the game's content.
#include <cstdint>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> bytes(data, data + size);
    try {
        auto clip = engine::AudioClip::FromWav("fuzz", bytes);
        // Whatever was read must be self-consistent.
        if (clip->channels() < 1 || clip->channels() > 2) __builtin_trap();
        if (clip->Samples().size() % static_cast<std::size_t>(clip->channels()) != 0) __builtin_trap();
    } catch (const engine::Error&) {
    }
    return 0;
}
