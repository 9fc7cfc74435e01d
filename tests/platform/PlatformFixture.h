/*
 * Supplies the shared setup for platform tests: reflected types are registered and a scripted host
 * replaces the current one, which TearDown puts back. Tests script answers and read calls through
 * host, make a holder to select a channel, and compare log lines by level.
 */
#pragma once
// A fresh World with the platform types registered and a scripted host installed.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/host/JavaHost.h"
#include "engine/reflect/EngineTypes.h"
#include "platform/AutoAdSettings.h"
#include "platform/PlatformTypes.h"
#include "tests/support/TestWorld.h"

namespace murel::test {

class PlatformTest : public WorldTest {
protected:
    void SetUp() override {
        engine::RegisterEngineTypes();
        AdEvent::RegisterPlatformTypes();
        auto fake = std::make_unique<engine::FakeJavaHost>();
        // Taken before ownership moves to the engine; the pointer is meant for use only until
        // TearDown swaps the host out.
        host = fake.get();
        previousHost = engine::SetCurrentHost(std::move(fake));
    }
    void TearDown() override { engine::SetCurrentHost(std::move(previousHost)); }

    // A holder on its own object; its first frame has run when `started`.
    AdEvent::AutoAdSettings* MakeHolder(AdEvent::GamePlatform platform, bool started = true) {
        engine::GameObject* go = engine::GameObject::Create("Settings");
        AdEvent::AutoAdSettings* holder = nullptr;
        {
            engine::World::CreationScope scope(world());
            holder = go->AddComponent<AdEvent::AutoAdSettings>();
            // Set before any frame runs, because the channel is selected in the holder's first
            // frame.
            holder->platform = platform;
        }
        if (started) Step();
        return holder;
    }
    std::vector<std::string> Lines(engine::LogLevel level) const {
        // The cast lets this const helper reach the log through tw; it only reads messages.
        return const_cast<PlatformTest*>(this)->tw.Log().Messages(level);
    }

    engine::FakeJavaHost* host = nullptr;
    std::unique_ptr<engine::JavaHost> previousHost;
};

}  // namespace murel::test
