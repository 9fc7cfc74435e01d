// Outside bytes: command text the host application sends to the game. Every line goes through
// the interpreter of a live holder, as at run time; the parser's pieces must join back into the
// line.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/EngineTypes.h"
#include "platform/AutoAdSettings.h"
#include "platform/CmdManager.h"
#include "platform/PlatformTypes.h"

namespace {

struct Game {
    Game() {
        engine::Debug::SetTerminalEnabled(false);
        engine::RegisterEngineTypes();
        AdEvent::RegisterPlatformTypes();
        holder = engine::GameObject::Create("AutoAdSettings")->AddComponent<AdEvent::AutoAdSettings>();
        world.Step(0.02f);
    }
    engine::World world;
    AdEvent::AutoAdSettings* holder = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Game& game = *new Game;  // kept for the process: no teardown order to get wrong
    std::string text(reinterpret_cast<const char*>(data), size);
    for (const std::string& line : AdEvent::AutoAdSettings::SplitLines(text)) {
        if (line.find_first_of("\r\n") != std::string::npos) __builtin_trap();
        AdEvent::CmdLine parsed = AdEvent::CmdManager::Parse(line);
        std::string joined = parsed.name;
        if (line.find(' ') == std::string::npos) {
            if (!parsed.args.empty()) __builtin_trap();
        } else {
            for (const std::string& a : parsed.args) joined += " " + a;
        }
        if (joined != line) __builtin_trap();
    }
    game.holder->Receiver(text);
    return 0;
}
