/*
 * Keeps two things in each World: the controls that have registered, and per key the last two
 * posted values with the frames they were posted in. A post enters through Post, and SetValue
 * either overwrites the current value or first moves it into the previous slot. The queries go
 * through TryFindEntry and answer purely by comparing those frame stamps with the timer's count,
 * so nothing has to be reset between frames. Finding a control by key uses the other list and does
 * not touch the values.
 */
#include "input/InputCtrl.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "input/InputBase.h"
#include "input/InputTimer.h"
#include "input/InputTypes.h"

InputCtrl::State& InputCtrl::S() { return S(engine::World::Current()); }
InputCtrl::State& InputCtrl::S(engine::World& world) { return world.Extension<State>(); }

std::string InputCtrl::Entry::ToString() const {
    return fmt::format("{0}: {1}, {2}: {3}, {4}: {5}, {6}: {7}", "preData", preData.ToString(), "preUpdateFrame",
                       preUpdateFrame, "data", data.ToString(), "updateFrame", updateFrame);
}

int InputCtrl::CurrentFrame() { return CurrentFrame(engine::World::Current()); }
// InstanceIn may create the timer here; a new one counts 0 until its first update.
int InputCtrl::CurrentFrame(engine::World& world) { return InputTimer::InstanceIn(world)->FrameCount(); }

void InputCtrl::Init() {
    State& s = S();
    // Controls registered before this point can no longer be found by key, but their posts still
    // work, since SetValue looks only at the memo. The observer stays set.
    s.inputs.clear();
    // Every key is forgotten, but its entry kept: a control kept across loads posts again
    // without allocating.
    for (auto& [key, entry] : s.memo) entry = Entry{};
}

void InputCtrl::RegisterStartup(engine::World& world) {
    RegisterInputTypes();
    // Init takes no World: it acts on the one that is current when the phase runs.
    world.Startup().Register(engine::StartupPhase::BeforeSceneLoad, 0, "InputCtrl.Init", [] { Init(); });
}

void InputCtrl::Register(InputBase* input) {
    State& s = S(*input->world());
    ClearNoUseInputs(s);
    s.inputs.emplace_back(input);
    // The key's entry is made now, never updated yet, so that a control's first post in play
    // allocates nothing.
    if (!input->InputKey().empty()) s.memo.try_emplace(input->InputKey());
}

void InputCtrl::PrepareKey(InputBase* input) {
    if (!input->InputKey().empty()) S(*input->world()).memo.try_emplace(input->InputKey());
}

void InputCtrl::Post(InputBase* input, const engine::Value& value) {
    engine::World& world = *input->world();
    // Stored before the observer runs, so an observer that queries the key sees the new value.
    SetValue(world, input->InputKey(), value);
    if (const PostObserver& observer = S(world).observer) observer(input->InputKey(), value);
}

void InputCtrl::SetPostObserver(PostObserver observer) { S().observer = std::move(observer); }

void InputCtrl::SetValue(engine::World& world, const std::string& inputKey, const engine::Value& value) {
    int frame = CurrentFrame(world);
    auto& memo = S(world).memo;
    auto it = memo.find(inputKey);
    if (it == memo.end()) it = memo.emplace(inputKey, Entry{}).first;
    Entry& e = it->second;
    // A second post in one frame replaces only the current value. With true posted in frame 10,
    // then false and true in frame 11, preData still holds frame 10's true, so frame 11 reports no
    // new press.
    if (frame == e.updateFrame) {
        e.data = value;
        return;
    }
    // The previous slot holds the last post, however old: posts in frames 5 and 9 leave the stamps
    // 5 and 9. Readers must therefore test the stamp before using preData.
    e.preData = std::move(e.data);
    e.preUpdateFrame = e.updateFrame;
    e.data = value;
    e.updateFrame = frame;
}

bool InputCtrl::TryFindEntry(const std::string& inputKey, Entry*& entry) {
    auto& memo = S().memo;
    auto it = memo.find(inputKey);
    // An entry made ahead (when its control registered, or kept over a load) counts once posted.
    const bool posted =
        it != memo.end() && (it->second.updateFrame != NeverUpdated || it->second.preUpdateFrame != NeverUpdated);
    entry = posted ? &it->second : nullptr;
    return entry != nullptr;
}

bool InputCtrl::TryGetValue(const std::string& inputKey, engine::Value& value) {
    Entry* e;
    if (!TryFindEntry(inputKey, e)) return false;
    int previous = CurrentFrame() - 1;
    // The wanted value sits in either slot, depending on whether the key was already posted this
    // frame. In frame 20, a key posted in 19 and 20 answers from preData, one posted only in 19
    // from data.
    if (e->updateFrame == previous) {
        value = e->data;
        return true;
    }
    if (e->preUpdateFrame == previous) {
        value = e->preData;
        return true;
    }
    return false;
}

namespace {
// A value that is not a boolean is neither pressed nor released.
bool IsTrue(const engine::Value& v) { return v.Kind() == engine::ValueKind::Bool && v.AsBool(); }
bool IsFalse(const engine::Value& v) { return v.Kind() == engine::ValueKind::Bool && !v.AsBool(); }
}  // namespace

bool InputCtrl::GetButton(const std::string& inputKey) {
    Entry* e;
    return TryFindEntry(inputKey, e) && e->updateFrame == CurrentFrame() && IsTrue(e->data);
}

bool InputCtrl::GetButtonDown(const std::string& inputKey) {
    Entry* e;
    if (!TryFindEntry(inputKey, e)) return false;
    int frame = CurrentFrame();
    if (e->updateFrame != frame || !IsTrue(e->data)) return false;
    // A key that was silent in the frame before presses anew.
    if (e->preUpdateFrame == frame - 1) return IsFalse(e->preData);
    return true;
}

bool InputCtrl::GetButtonUp(const std::string& inputKey) {
    Entry* e;
    if (!TryFindEntry(inputKey, e)) return false;
    int frame = CurrentFrame();
    // Both posts must be in neighbouring frames: true in 7 and false in 8 is a release in 8, but
    // true in 7 and false in 9 is none.
    return e->updateFrame == frame && IsFalse(e->data) && e->preUpdateFrame == frame - 1 && IsTrue(e->preData);
}

void InputCtrl::ClearNoUseInputs(State& s) {
    auto& inputs = s.inputs;
    // The remaining controls keep their order, so TryFind still returns the earliest registered
    // one.
    inputs.erase(std::remove_if(inputs.begin(), inputs.end(), [](const engine::Ref<InputBase>& i) { return !i; }),
                 inputs.end());
}

std::vector<InputBase*>& InputCtrl::FindAll(const std::string& inputKey) {
    State& s = S();
    s.result.clear();
    // Each control is asked for its key now, so a changed key is found without registering again.
    for (auto& i : s.inputs)
        if (i && i->InputKey() == inputKey) s.result.push_back(i.Get());
    if (s.result.size() > 1) engine::Debug::LogError("多个输入有相同的 " + inputKey);
    return s.result;
}

bool InputCtrl::TryFind(const std::string& inputKey, InputBase*& input) {
    ClearNoUseInputs(S());
    auto& found = FindAll(inputKey);
    input = found.empty() ? nullptr : found.front();
    return input != nullptr;
}

std::string InputCtrl::EntryText(const std::string& inputKey) {
    Entry* e;
    return TryFindEntry(inputKey, e) ? e->ToString() : std::string();
}

void InputCtrl::LogConvertFailure(bool json, const std::string& inputKey, const std::string& typeName) {
    engine::Debug::LogError(
        fmt::format("{}Convert Failure : {{{} = {},type = {}}} ", json ? "Json " : "", "inputKey", inputKey, typeName));
}
