#pragma once
// Animation: clips of keyframed curves, a single-clip player (Animation) and animation
// controllers (Animator) with named states on layers, cross-fades, transitions and speed.
//
// Rules callers rely on:
//  - Curves animate Transforms below the animated object, addressed by a relative path of child
//    names ("" is the object itself), and the object's active flag.
//  - Clip events name a method that is called on every behaviour of the animated object that
//    has it when playback passes the event's time: without arguments through the World's method
//    invoker, with arguments on the method of that many parameters (one list element each).
//  - Clips (.anim) and controllers (.controller) load from the resource folder: JSON objects of
//    their fields by name, clips referenced as {"asset": "Animations/Walk"}.
//  - Animators advance after Update and before LateUpdate's scripts see the pose: they run in
//    LateUpdate at an execution order before the game's scripts.
//  - Play switches a state at once; CrossFade blends from the current pose over a duration
//    (normalised to the target state's length, or seconds with the FixedTime form).
//  - With speed 0 nothing moves, events included; time scale 0 stops animators too.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ExecutionOrder.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/reflect/Value.h"

namespace engine {

struct Keyframe {
    float time;
    float value;
};

// A piecewise linear curve; constant before the first and after the last key.
class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);
    float Evaluate(float t) const;
    const std::vector<Keyframe>& Keys() const { return keys_; }
    void SetKeys(std::vector<Keyframe> keys) { *this = AnimationCurve(std::move(keys)); }
    bool Empty() const { return keys_.empty(); }

private:
    std::vector<Keyframe> keys_;
};

enum class CurveProperty {
    PositionX,
    PositionY,
    PositionZ,  // local position
    EulerX,
    EulerY,
    EulerZ,  // local Euler angles, degrees
    ScaleX,
    ScaleY,
    ScaleZ,  // local scale
    Active,  // active flag, > 0.5 is active
};

struct AnimationBinding {
    std::string path;  // child names separated by "/", "" for the animated object itself
    CurveProperty property;
    AnimationCurve curve;
};

struct AnimationEvent {
    float time;
    std::string functionName;
    std::vector<Value> arguments;  // empty: the method takes none
};

// Clips and controllers are assets: the World owns them; components and scenes hold engine::Ref.
class AnimationClip : public Object {
public:
    explicit AnimationClip(std::string name = "clip") : Object(std::move(name)) {}
    // A new clip owned by the current World.
    static AnimationClip* Create(std::string name);
    float length = 1.0f;  // seconds
    bool loop = false;
    std::vector<AnimationBinding> bindings;
    std::vector<AnimationEvent> events;  // sorted by time when played
    void SetCurve(std::string path, CurveProperty property, AnimationCurve curve);
};

// Plays one clip (its default clip) on its object.
class Animation : public Behaviour {
public:
    static constexpr int Order = order::Animation;
    Animation();
    Ref<AnimationClip> clip;
    bool playAutomatically = true;
    float speed = 1.0f;
    bool Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    float time() const { return time_; }

    void Start() override;
    void LateUpdate() override;

private:
    bool playing_ = false;
    float time_ = 0.0f;
};

struct AnimatorTransition {
    std::string to;
    float duration = 0.25f;  // normalised to the target state's length unless fixedDuration
    bool fixedDuration = false;
    float exitTime = 1.0f;  // normalised time of the source state at which it fires
};

struct AnimatorState {
    std::string name;
    Ref<AnimationClip> clip;  // may be empty: a state that holds the pose
    float speed = 1.0f;
    std::vector<AnimatorTransition> transitions;  // fire by exit time, first match wins
};

struct AnimatorLayer {
    std::string name;
    std::vector<AnimatorState> states;
    std::string defaultState;
    float weight = 1.0f;
};

class AnimatorController : public Object {
public:
    explicit AnimatorController(std::string name = "controller") : Object(std::move(name)) {}
    // A new controller owned by the current World.
    static AnimatorController* Create(std::string name);
    std::vector<AnimatorLayer> layers;
    const AnimatorState* FindState(int layer, std::string_view name) const;
};

struct AnimatorStateInfo {
    std::string name;
    float normalizedTime = 0.0f;  // loops count up past 1
    float length = 0.0f;          // seconds, at speed 1
    float speed = 1.0f;
    bool IsName(std::string_view n) const { return name == n; }
};

class Animator : public Behaviour {
public:
    static constexpr int Order = order::Animation;
    Animator();
    Ref<AnimatorController> runtimeAnimatorController;
    float speed = 1.0f;

    // Switches to a state at once, cancelling any cross-fade. A negative normalizedTime keeps the
    // position when the state already plays and starts it from the beginning otherwise.
    void Play(std::string_view stateName, int layer = 0, float normalizedTime = -1.0f);
    void CrossFade(std::string_view stateName, float normalizedDuration, int layer = 0, float normalizedTime = 0.0f);
    void CrossFadeInFixedTime(std::string_view stateName, float seconds, int layer = 0, float fixedTime = 0.0f);
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    // The target of the running transition; an empty info (no name) when none runs.
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    // Whether the state playing on `layer` is `stateName` (GetCurrentAnimatorStateInfo without
    // a copy of the name, for a check made every frame).
    bool IsCurrentState(int layer, std::string_view stateName) const;
    bool IsInTransition(int layer) const;
    bool HasState(int layer, std::string_view stateName) const;
    int layerCount() const;

    void Awake() override;
    void LateUpdate() override;
    // Advances by `seconds` (already scaled); LateUpdate calls it with the frame time.
    void Advance(float seconds);

private:
    struct Playback {
        const AnimatorState* state = nullptr;
        float time = 0.0f;  // seconds into the clip
    };
    struct LayerRun {
        Playback current;
        std::optional<Playback> next;
        float fade = 0.0f, fadeLength = 0.0f;
    };
    bool Ensure();
    void Apply();
    static constexpr std::size_t ReadyLayers = 2;
    std::vector<LayerRun> layers_;
    Ref<AnimatorController> built_;
};

}  // namespace engine
