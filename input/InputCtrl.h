#pragma once
// Touch input: the input registry and the on-screen controls that post to it.
//
// InputCtrl is the one meeting point between controls and the scripts that read input. A
// control posts a value under its input key ("Move", "Jump", ...); scripts ask for a key's
// value of the previous frame or for its held / pressed / released state, never knowing which
// control (if any) posts it. Per key the registry keeps the last value and the one current
// before it, each stamped with the frame (InputTimer::FrameCount) in which it was posted.
//
// Rules every caller relies on:
//  - Frame order (engine/core/ExecutionOrder.h): InputTimer copies the frame counter, the UI
//    dispatcher hands the queued pointer events to the on-screen controls, the controls post
//    button states, game scripts read. So a pointer pressed or lifted before frame F is
//    GetButtonDown or GetButtonUp in frame F. Buttons are read in the frame they post; 2D values
//    (sticks post after each frame's updates, the pad from UI events) are read through GetValue
//    one frame later.
//  - Keys are case-sensitive. A key nobody posted answers false or the default value; there
//    is no error for it.
//  - FindAll's result list is shared and reused: never keep it across calls.
//  - Everything runs on the main thread.
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/Value.h"
#include "input/InputJson.h"

class InputBase;

class InputCtrl {
public:
    InputCtrl() = delete;

    // The frame value of "never updated".
    static constexpr int NeverUpdated = -114514;

    // Prunes destroyed controls, then appends `input` (no duplicate test). Called by every
    // InputBase on creation.
    static void Register(InputBase* input);
    // Makes the entry of the control's key ahead of its first post (for a control whose key is
    // set after it woke), so that the post allocates nothing.
    static void PrepareKey(InputBase* input);

    // True while the key is held: a boolean true was posted to it in the current frame.
    static bool GetButton(const std::string& inputKey);
    // True in the frame the key becomes held.
    static bool GetButtonDown(const std::string& inputKey);
    // True in the frame the key is released (false posted right after a frame that posted true).
    static bool GetButtonUp(const std::string& inputKey);
    // The value of the previous frame converted to T, or T's default (false, 0, zero vector).
    // A failed conversion is logged as an error and gives the default.
    template <typename T>
    static T GetValue(const std::string& inputKey);
    static engine::Vector2 GetAxis2D(const std::string& inputKey) { return GetValue<engine::Vector2>(inputKey); }

    // The first registered control with that key (active or not); false and null when none.
    // More than one control with the key is logged as an error.
    static bool TryFind(const std::string& inputKey, InputBase*& input);
    template <typename T>
    static bool TryFind(const std::string& inputKey, T*& input);

    // Describes the input layer's types to the reflection layer (so scenes can hold controls)
    // and registers Init with the World's start-up phase BeforeSceneLoad.
    static void RegisterStartup(engine::World& world);

    // Diagnostics: the text form of a key's entry, "" for a key never posted.
    static std::string EntryText(const std::string& inputKey);

    // Called with every value any control posts, in posting order (input recording). One
    // observer per World; an empty function removes it.
    using PostObserver = std::function<void(const std::string& inputKey, const engine::Value& value)>;
    static void SetPostObserver(PostObserver observer);

private:
    friend class InputBase;

    struct Entry {
        engine::Value preData;
        int preUpdateFrame = NeverUpdated;
        engine::Value data;
        int updateFrame = NeverUpdated;
        std::string ToString() const;
    };
    // The registry's containers, one set per World. A control registers and posts in its own
    // World; the static reads ask the current World.
    struct State : engine::WorldExtension {
        explicit State(engine::World&) {}
        std::vector<engine::Ref<InputBase>> inputs;
        std::unordered_map<std::string, Entry> memo;
        std::vector<InputBase*> result;
        PostObserver observer;
    };
    static State& S();
    static State& S(engine::World& world);

    // The post operation of InputBase::PostValue.
    static void Post(InputBase* input, const engine::Value& value);
    static void Init();
    static void SetValue(engine::World& world, const std::string& inputKey, const engine::Value& value);
    static bool TryGetValue(const std::string& inputKey, engine::Value& value);
    static void ClearNoUseInputs(State& s);
    static std::vector<InputBase*>& FindAll(const std::string& inputKey);
    static bool TryFindEntry(const std::string& inputKey, Entry*& entry);
    static int CurrentFrame();
    static int CurrentFrame(engine::World& world);
    static void LogConvertFailure(bool json, const std::string& inputKey, const std::string& typeName);
};

// ---- template definitions ----

template <typename T>
T InputCtrl::GetValue(const std::string& inputKey) {
    engine::Value value;
    if (!TryGetValue(inputKey, value) || value.IsEmpty()) return input_json::DefaultOf<T>();
    if constexpr (std::is_same_v<T, engine::Value>) {
        return value;
    } else {
        if (value.Is<T>()) return value.As<T>();
        if constexpr (engine::IsPrimitiveConvertibleType<T>()) {
            if (engine::IsPrimitiveConvertible(value.Kind())) {
                try {
                    return engine::ConvertTo<T>(value);
                } catch (const std::exception&) {
                    LogConvertFailure(false, inputKey, engine::TypeNameOf<T>());
                    return input_json::DefaultOf<T>();
                }
            }
        }
        try {
            return input_json::ConvertThroughJson<T>(value);
        } catch (const std::exception&) {
            LogConvertFailure(true, inputKey, engine::TypeNameOf<T>());
            return input_json::DefaultOf<T>();
        }
    }
}

template <typename T>
bool InputCtrl::TryFind(const std::string& inputKey, T*& input) {
    input = nullptr;
    ClearNoUseInputs(S());
    for (InputBase* i : FindAll(inputKey))
        if (auto* t = dynamic_cast<T*>(i)) {
            input = t;
            return true;
        }
    return false;
}
