#pragma once
// A control for tests: in the controls' slot of every frame, posts `value` under `key` while
// `posting` is true, as an on-screen control held still would.
#include <string>

#include "engine/core/ExecutionOrder.h"
#include "input/InputBase.h"

namespace murel::test {

template <typename V>
struct SteadyControl : InputBase {
    static constexpr int Order = engine::order::Controls;
    SteadyControl() { engine::UseDeclaredOrder<SteadyControl>(); }

    std::string key;
    V value{};
    bool posting = true;

    const std::string& InputKey() const override { return key; }
    void SetInputKey(std::string k) override { key = std::move(k); }
    void Update() override {
        if (posting) PostValue(value);
    }

protected:
    void Release() override {}
};

}  // namespace murel::test
