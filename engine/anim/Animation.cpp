/*
 * Turns keyframed clips into transform changes, once per frame. A player moves its playback time
 * forward, fires the clip events in the interval just crossed, samples the curves into a list of
 * per-transform poses and writes those poses to the transforms. Animation does this for one clip;
 * Animator does it for each layer of a controller, with a current state and, during a cross-fade,
 * a next one. Events run other code in the middle of an update, so both check afterwards that they
 * still exist. Animator's layer data is valid only once Ensure has matched it to the assigned
 * controller.
 */
#include "engine/anim/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/reflect/Type.h"

namespace engine {

// Animators pose bodies after the game's Update and before its LateUpdate (cameras follow heads).

// ---------------------------------------------------------------- curves and clips

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    // Evaluate's binary search needs the keys in time order. Stability keeps keys of equal time as
    // given, which allows steps: with (0, 0), (1, 0), (1, 5), (2, 5) the value is 0 just before
    // time 1 and 5 from time 1 on.
    std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

float AnimationCurve::Evaluate(float t) const {
    if (keys_.empty()) return 0.0f;
    if (t <= keys_.front().time) return keys_.front().value;
    if (t >= keys_.back().time) return keys_.back().value;
    // The two checks above put t strictly between the first and last key, so the key found has a
    // predecessor and is not the end. With keys (0, 10) and (2, 20), t = 0.5 gives 10 + 10 * 0.25
    // = 12.5.
    auto it = std::upper_bound(keys_.begin(), keys_.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
    const Keyframe& b = *it;
    const Keyframe& a = *(it - 1);
    float span = b.time - a.time;
    return span > 0 ? a.value + (b.value - a.value) * ((t - a.time) / span) : b.value;
}

AnimationClip* AnimationClip::Create(std::string name) {
    return static_cast<AnimationClip*>(Resources::Adopt(std::make_unique<AnimationClip>(std::move(name))));
}

AnimatorController* AnimatorController::Create(std::string name) {
    return static_cast<AnimatorController*>(Resources::Adopt(std::make_unique<AnimatorController>(std::move(name))));
}

// Replaces the curve of a path and property already bound. Two bindings for the same pair would
// both be sampled, and the later one would win.
void AnimationClip::SetCurve(std::string path, CurveProperty property, AnimationCurve curve) {
    for (auto& b : bindings)
        if (b.path == path && b.property == property) {
            b.curve = std::move(curve);
            return;
        }
    bindings.push_back({std::move(path), property, std::move(curve)});
}

namespace {

// Clip time for playback time t: wrapped for loops, held at the end otherwise.
float ClipTime(const AnimationClip& clip, float t) {
    // Also keeps a zero length away from fmod, which would give NaN.
    if (clip.length <= 0) return 0;
    if (clip.loop) {
        // fmod keeps the sign of t, so a clip played backwards needs the shift: with length 2, t =
        // 4.5 gives 0.5 and t = -0.5 gives 1.5.
        float r = std::fmod(t, clip.length);
        return r < 0 ? r + clip.length : r;
    }
    return std::clamp(t, 0.0f, clip.length);
}

// A failing event method is logged; the other events of the frame still fire.
bool CallEvent(Behaviour& b, const AnimationEvent& e) {
    // A method that throws still counts as found, since control falls through to the final return;
    // FireEvents then doesn't also report a missing receiver.
    try {
        if (e.arguments.empty()) return World::InvokeMethod(b, e.functionName);
        const TypeInfo* type = TypeRegistry::TypeOfObject(&b);
        const MethodInfo* method =
            type ? type->FindMethod(e.functionName, static_cast<int>(e.arguments.size())) : nullptr;
        if (!method) return false;
        // A single argument is passed bare and several are packed into one list. The lookup above
        // also matched the parameter count, so an event with two arguments does not reach a
        // one-parameter method of the same name.
        method->Invoke(Instance::Of(&b), e.arguments.size() == 1 ? e.arguments[0] : Value(ValueList(e.arguments)));
    } catch (const std::exception& ex) {
        Debug::LogException(
            fmt::format("AnimationEvent '{}' on '{}' failed: {}", e.functionName, b.gameObject()->Name(), ex.what()));
    }
    return true;
}

// Calls event methods whose time lies in (from, to] of playback time, unrolling loops.
void FireEvents(Behaviour& owner, const AnimationClip& clip, float from, float to) {
    // The interval excludes its start and includes its end, so consecutive frames share no event:
    // one at 0.5 fires in the frame from 0.4 to 0.5 and not in the one from 0.5 to 0.6. Standing
    // still or moving backwards fires nothing.
    if (clip.events.empty() || to <= from || clip.length <= 0) return;
    GameObject* go = owner.gameObject();
    auto fire = [&](const AnimationEvent& e) {
        bool any = false;
        // The components of the moment, walked in place (every footstep fires an event): one
        // that an event adds hears the next event, not this one. Destruction is deferred, so
        // none goes away under the walk.
        const auto& components = go->Components();
        // An index survives the vector reallocating when an event adds a component; an iterator
        // would dangle.
        for (std::size_t i = 0, n = components.size(); i < n && i < components.size(); ++i) {
            Component* c = components[i].get();
            if (c->IsA<Behaviour>() && !c->IsDestroyed() && CallEvent(*static_cast<Behaviour*>(c), e)) any = true;
        }
        if (!any)
            Debug::LogError(fmt::format("'{}' AnimationEvent '{}' on animation '{}' has no receiver!", go->Name(),
                                        e.functionName, clip.Name()));
    };
    if (!clip.loop) {
        for (auto& e : clip.events)
            if (e.time > from && e.time <= to) fire(e);
        return;
    }
    // At most a few wraps per frame; a long frame fires each pass of an event once.
    float cycleStart = std::floor(from / clip.length) * clip.length;
    // Each round shifts the event times by one clip length. With length 1, from 0.9 and to 2.2, an
    // event at 0.1 fires for 1.1 and 2.1, and one at 0.5 only for 1.5. After 8 rounds the rest of
    // the interval is dropped, which bounds the work of a huge time step.
    for (int guard = 0; cycleStart < to && guard < 8; ++guard, cycleStart += clip.length)
        for (auto& e : clip.events) {
            float t = cycleStart + e.time;
            if (t > from && t <= to) fire(e);
        }
}

// What one clip says about one transform at one time.
struct Pose {
    // Indexed by CurveProperty, so the enum's order is fixed by this array's users: 0-2 position,
    // 3-5 Euler angles, 6-8 scale, 9 active flag. An empty slot means the clip does not animate
    // that property.
    std::optional<float> v[10];
};

Transform* Resolve(Transform* root, const std::string& path) { return path.empty() ? root : root->Find(path); }

using PoseMap = std::vector<std::pair<Transform*, Pose>>;

// Finds or adds the entry of a transform by a linear walk, adequate for a few dozen. The reference
// returned holds only until the next entry is added, as the vector may move.
Pose& PoseOf(PoseMap& map, Transform* t) {
    for (auto& [tt, p] : map)
        if (tt == t) return p;
    map.emplace_back(t, Pose{});
    return map.back().second;
}

void Sample(const AnimationClip& clip, float playbackTime, Transform* root, PoseMap& out) {
    float t = ClipTime(clip, playbackTime);
    for (auto& b : clip.bindings) {
        Transform* target = Resolve(root, b.path);
        // A binding whose path finds no child is skipped, so a clip can play on an object that
        // lacks some of its parts.
        if (!target || b.curve.Empty()) continue;
        PoseOf(out, target).v[static_cast<int>(b.property)] = b.curve.Evaluate(t);
    }
}

struct Resolved {
    Vector3 pos, euler, scale;
    Quaternion rot;
    bool hasRot = false;
    std::optional<bool> active;
};

// Fills the gaps of a pose with the transform's present local values: a clip that animates only
// PositionY leaves x and z where they are.
Resolved Resolve(Transform* t, const Pose& p) {
    Resolved r;
    Vector3 lp = t->LocalPosition(), ls = t->LocalScale(), le = t->LocalEulerAngles();
    r.pos = {p.v[0].value_or(lp.x), p.v[1].value_or(lp.y), p.v[2].value_or(lp.z)};
    // One animated Euler axis is enough to rebuild the rotation, the other axes coming from the
    // present angles. With none, the quaternion is kept as it is, avoiding a needless round trip
    // through Euler angles.
    r.hasRot = p.v[3] || p.v[4] || p.v[5];
    r.euler = {p.v[3].value_or(le.x), p.v[4].value_or(le.y), p.v[5].value_or(le.z)};
    r.rot = r.hasRot ? math::Euler(r.euler) : t->LocalRotation();
    r.scale = {p.v[6].value_or(ls.x), p.v[7].value_or(ls.y), p.v[8].value_or(ls.z)};
    if (p.v[9]) r.active = *p.v[9] > 0.5f;
    return r;
}

// Lists for sampling and applying poses, kept between frames so that animating allocates
// nothing once they have grown. One set per nesting level: applying a pose may activate an object
// whose OnEnable animates another.
struct PoseScratch {
    // Room for the bodies of the game (a few dozen animated transforms) from the start.
    PoseScratch() {
        a.reserve(64);
        b.reserve(64);
        targets.reserve(64);
    }
    PoseMap a, b;
    std::vector<Transform*> targets;
};
// Lends the scratch set of the current nesting depth and gives it back on destruction. Leases must
// therefore end in the reverse order of their creation and on the thread that took them, which
// holds while they are plain local variables.
class ScratchLease {
public:
    ScratchLease() {
        static thread_local std::vector<std::unique_ptr<PoseScratch>> pool;
        static thread_local std::size_t depth = 0;
        // The pool holds pointers, so growing it in a nested lease does not move the sets that
        // outer leases are using.
        if (pool.size() <= depth) pool.push_back(std::make_unique<PoseScratch>());
        depth_ = &depth;
        scratch_ = pool[depth++].get();
        scratch_->a.clear();
        scratch_->b.clear();
    }
    ~ScratchLease() { --*depth_; }
    ScratchLease(const ScratchLease&) = delete;
    ScratchLease& operator=(const ScratchLease&) = delete;
    PoseScratch& operator*() const { return *scratch_; }
    PoseScratch* operator->() const { return scratch_; }

private:
    std::size_t* depth_;
    PoseScratch* scratch_;
};

// Applies one pose, or the blend of two (weight of `b` is w), over the current values with `layerWeight`.
void ApplyPoses(const PoseMap& a, const PoseMap* b, float w, float layerWeight, std::vector<Transform*>& targets) {
    // Collects the transforms of either pose once each, so one that only `b` animates is blended
    // too.
    targets.clear();
    for (auto& [t, p] : a) targets.push_back(t);
    if (b)
        for (auto& [t, p] : *b)
            if (std::find(targets.begin(), targets.end(), t) == targets.end()) targets.push_back(t);
    for (Transform* t : targets) {
        // SetActive on an earlier target can run code that destroys a later one.
        if (t->IsDestroyed()) continue;
        Pose empty;
        auto find = [&](const PoseMap* m) -> const Pose& {
            if (m)
                for (auto& [tt, p] : *m)
                    if (tt == t) return p;
            return empty;
        };
        // A transform missing from one pose resolves there to its present values. If x is now 2,
        // only `b` animates it to 6 and w is 0.25, the result is 3.
        Resolved ra = Resolve(t, find(&a));
        Resolved r = ra;
        if (b) {
            Resolved rb = Resolve(t, find(b));
            r.pos = math::Lerp(ra.pos, rb.pos, w);
            r.scale = math::Lerp(ra.scale, rb.scale, w);
            r.rot = math::Slerp(ra.rot, rb.rot, w);
            r.hasRot = ra.hasRot || rb.hasRot;
            // The active flag cannot be blended, so `b` takes over from the halfway point; until
            // then, or if `b` has no flag, the one from `a` stands.
            if (rb.active && w >= 0.5f) r.active = rb.active;
        }
        // The starting value is what lower layers wrote earlier in this pass: if the base layer
        // set x to 2, a layer at weight 0.5 asking for 4 gives 3. A weight of 1 replaces it.
        t->SetLocalPosition(math::Lerp(t->LocalPosition(), r.pos, layerWeight));
        t->SetLocalScale(math::Lerp(t->LocalScale(), r.scale, layerWeight));
        if (r.hasRot) t->SetLocalRotation(math::Slerp(t->LocalRotation(), r.rot, layerWeight));
        // Comes after the writes above, so an object switched on here already has its new pose
        // when its enabling code runs.
        if (r.active && layerWeight >= 0.5f) t->gameObject()->SetActive(*r.active);
    }
}

}  // namespace

// ---------------------------------------------------------------- Animation

Animation::Animation() { UseDeclaredOrder<Animation>(); }

// Restarts from the beginning even when already playing. Without a clip it changes nothing and
// returns false.
bool Animation::Play() {
    if (!clip) return false;
    playing_ = true;
    time_ = 0.0f;
    return true;
}

void Animation::Stop() { playing_ = false; }

void Animation::Start() {
    if (playAutomatically) Play();
}

void Animation::LateUpdate() {
    if (!playing_ || !clip) return;
    float before = time_;
    time_ += Time::DeltaTime() * speed;
    // An event may destroy this component or clear its clip, so both are checked again before
    // posing. If an event calls Play, time_ is back at 0 and the pose below is the clip's first.
    Ref<Animation> self(this);
    FireEvents(*this, *clip, before, time_);
    if (!self || !clip) return;
    ScratchLease s;
    Sample(*clip, time_, transform(), s->a);
    ApplyPoses(s->a, nullptr, 0.0f, 1.0f, s->targets);
    // Tested after the pose is applied, so the final pose is shown: a 1 second clip at time 1.03
    // is sampled at 1 and then stops.
    if (!clip->loop && time_ >= clip->length) playing_ = false;
}

// ---------------------------------------------------------------- Animator

Animator::Animator() {
    UseDeclaredOrder<Animator>();
    // Room for the layers of the game's controllers, made with the animator: one woken in play
    // (a copy, an object switched on) sets its layers up without allocating.
    layers_.reserve(ReadyLayers);
}

// The pointer leads into the controller's own state list, and the layers keep it between frames,
// so that list must not be changed while an Animator plays it. Of states with the same name, the
// first is found.
const AnimatorState* AnimatorController::FindState(int layer, std::string_view name) const {
    if (layer < 0 || layer >= static_cast<int>(layers.size())) return nullptr;
    for (auto& s : layers[layer].states)
        if (s.name == name) return &s;
    return nullptr;
}

bool Animator::Ensure() {
    if (!runtimeAnimatorController) {
        layers_.clear();
        built_ = nullptr;
        return false;
    }
    // Runtime data is rebuilt only when another controller is assigned; that drops every layer's
    // position and any running fade.
    if (built_ && built_.Get() == runtimeAnimatorController.Get()) return true;
    built_ = runtimeAnimatorController;
    layers_.assign(built_->layers.size(), {});
    for (size_t i = 0; i < built_->layers.size(); ++i) {
        auto& l = built_->layers[i];
        const AnimatorState* s = built_->FindState(static_cast<int>(i), l.defaultState);
        // A default name that matches nothing falls back to the first state. A layer without
        // states keeps a null state, which Advance and Apply skip.
        if (!s && !l.states.empty()) s = &l.states.front();
        layers_[i].current.state = s;
    }
    return true;
}

void Animator::Awake() { Ensure(); }

int Animator::layerCount() const { return built_ ? static_cast<int>(layers_.size()) : 0; }

// Asks the assigned controller, whereas layerCount reports the one already built, so right after
// an assignment the two can refer to different controllers.
bool Animator::HasState(int layer, std::string_view name) const {
    return runtimeAnimatorController && runtimeAnimatorController->FindState(layer, name);
}

namespace {
float StateLength(const AnimatorState* s) { return s && s->clip ? s->clip->length : 0.0f; }
}  // namespace

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    if (!Ensure()) return;
    const AnimatorState* s = built_->FindState(layer, stateName);
    if (!s) {
        Debug::LogWarning(fmt::format("Animator.GotoState: State could not be found: {}", stateName));
        return;
    }
    LayerRun& run = layers_[layer];
    // Has to be read before the fade is cleared. Playing A while A fades to B is not `same`, so
    // with a negative time A restarts from 0 instead of keeping its position.
    bool same = run.current.state == s && !run.next;
    run.next.reset();
    if (normalizedTime < 0 && same) return;
    run.current.state = s;
    run.current.time = std::max(normalizedTime, 0.0f) * StateLength(s);
}

void Animator::CrossFadeInFixedTime(std::string_view stateName, float seconds, int layer, float fixedTime) {
    if (!Ensure()) return;
    const AnimatorState* s = built_->FindState(layer, stateName);
    if (!s) {
        Debug::LogWarning(fmt::format("Animator.CrossFade: State could not be found: {}", stateName));
        return;
    }
    LayerRun& run = layers_[layer];
    if (run.next && run.next->state == s) return;  // already fading there
    // Applies only when no fade runs. While A fades to B, a request for A goes on: B becomes the
    // source below and A the new target.
    if (!run.next && run.current.state == s) return;
    if (seconds <= 0) {
        run.next.reset();
        run.current = {s, fixedTime};
        return;
    }
    if (run.next) run.current = *run.next;  // a fade interrupted: start from where it was going
    run.next = Playback{s, fixedTime};
    run.fade = 0.0f;
    run.fadeLength = seconds;
}

// Converts to seconds: 0.25 of a 2 second state is 0.5 seconds, and a state without length counts
// as 1 second. An unknown name passes through with length 0, and the call below logs it.
void Animator::CrossFade(std::string_view stateName, float normalizedDuration, int layer, float normalizedTime) {
    if (!Ensure()) return;
    const AnimatorState* s = built_->FindState(layer, stateName);
    float len = StateLength(s);
    CrossFadeInFixedTime(stateName, normalizedDuration * (len > 0 ? len : 1.0f), layer, normalizedTime * len);
}

namespace {
AnimatorStateInfo InfoOf(const AnimatorState* state, float time) {
    AnimatorStateInfo info;
    if (!state) return info;
    info.name = state->name;
    info.length = StateLength(state);
    info.speed = state->speed;
    // Not wrapped: 5 seconds into a 2 second clip gives 2.5.
    info.normalizedTime = info.length > 0 ? time / info.length : 0.0f;
    return info;
}
}  // namespace

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) return {};
    return InfoOf(layers_[layer].current.state, layers_[layer].current.time);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= static_cast<int>(layers_.size()) || !layers_[layer].next) return {};
    return InfoOf(layers_[layer].next->state, layers_[layer].next->time);
}

bool Animator::IsCurrentState(int layer, std::string_view stateName) const {
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) return false;
    const AnimatorState* state = layers_[layer].current.state;
    return state && state->name == stateName;
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < static_cast<int>(layers_.size()) && layers_[layer].next.has_value();
}

void Animator::LateUpdate() { Advance(Time::DeltaTime()); }

void Animator::Advance(float seconds) {
    if (!Ensure()) return;
    float dt = seconds * speed;
    Ref<Animator> self(this);
    for (size_t i = 0; i < layers_.size() && self; ++i) {
        LayerRun& run = layers_[i];
        if (!run.current.state) continue;
        // The time moves before the events fire, so a Play called from an event has the last word
        // on it. `run.next` is read only afterwards, so a fade begun by an event of the current
        // state already advances in this call.
        auto step = [&](Playback& p) {
            float before = p.time;
            p.time += dt * p.state->speed;
            if (p.state->clip) FireEvents(*this, *p.state->clip, before, p.time);
        };
        step(run.current);
        if (!self) return;
        if (run.next) {
            step(*run.next);
            // Fades run at the Animator's speed but not the states': at speed 2, a 0.5 second fade
            // takes 0.25 seconds of the time passed in.
            run.fade += dt;
            if (run.fade >= run.fadeLength) {
                // The target keeps its own time as it becomes current, so its motion goes on
                // without a jump.
                run.current = *run.next;
                run.next.reset();
            }
        } else {
            // Exit-time transitions of the current state.
            float len = StateLength(run.current.state);
            // Loops count up, so exitTime 2.5 waits for two and a half passes. A state without
            // length counts as finished, and its transitions with exitTime up to 1 fire at once.
            float nt = len > 0 ? run.current.time / len : 1.0f;
            for (auto& tr : run.current.state->transitions) {
                if (nt < tr.exitTime) continue;
                const AnimatorState* to = built_->FindState(static_cast<int>(i), tr.to);
                if (!to) continue;
                float d = tr.fixedDuration ? tr.duration : tr.duration * (StateLength(to) > 0 ? StateLength(to) : 1.0f);
                if (d <= 0) {
                    run.current = {to, 0.0f};
                } else {
                    // The target is first stepped in the next call; with fade at 0, this frame
                    // still shows the source pose.
                    run.next = Playback{to, 0.0f};
                    run.fade = 0.0f;
                    run.fadeLength = d;
                }
                // One transition per layer and call; a chain of clipless states takes one call for
                // each step.
                break;
            }
        }
    }
    // Posing waits until all layers have advanced, so state changes made by events of any layer
    // show in this frame.
    if (self) Apply();
}

void Animator::Apply() {
    for (size_t i = 0; i < layers_.size(); ++i) {
        LayerRun& run = layers_[i];
        if (!run.current.state) continue;
        ScratchLease s;
        PoseMap& a = s->a;
        // A state without a clip leaves the list empty: nothing is written and the pose holds.
        if (run.current.state->clip) Sample(*run.current.state->clip, run.current.time, transform(), a);
        // The base layer applies in full whatever its weight field says; higher layers blend over
        // it in index order.
        float weight = i == 0 ? 1.0f : built_->layers[i].weight;
        if (run.next) {
            PoseMap& b = s->b;
            if (run.next->state->clip) Sample(*run.next->state->clip, run.next->time, transform(), b);
            // The blend weight is the elapsed share of the fade: 0.1 of 0.4 seconds gives 0.25.
            // The clamp keeps it between 0 and 1.
            ApplyPoses(a, &b, run.fadeLength > 0 ? math::Clamp01(run.fade / run.fadeLength) : 1.0f, weight, s->targets);
        } else {
            ApplyPoses(a, nullptr, 0.0f, weight, s->targets);
        }
    }
}

}  // namespace engine
