/*
 * Makes animation data loadable by describing it to the reflection layer. RegisterAnimationTypes
 * installs a reader per file extension and then lists the fields, properties and methods of the
 * animation types by name. When an asset is loaded later, ReadAnimationAsset parses its JSON,
 * creates the object and fills it through those registered names. References inside the JSON go
 * back through Resources, so loading a controller also loads the clips its states name.
 * Registration therefore has to run before such a file is loaded.
 */
#include "engine/anim/AnimationTypes.h"

#include "engine/anim/Animation.h"
#include "engine/data/DataTypes.h"
#include "engine/data/JsonValue.h"
#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "engine/reflect/Registration.h"

#include <fmt/format.h>

namespace engine {

namespace {

// Clip and controller files: a JSON object of the asset's fields by name; references name other
// assets of the resource folder ({"asset": "Animations/Walk"}).
template <typename T>
std::unique_ptr<Object> ReadAnimationAsset(const std::vector<std::uint8_t>& bytes, const std::string& path) {
    // The view points into `bytes` and copies nothing, so `bytes` must stay alive while the parser
    // runs.
    Json doc = ParseJsonText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), path);
    if (!doc.is_object()) throw Error(fmt::format("{}: an animation asset is a JSON object of its fields", path));
    JsonRefs refs;
    // A missing clip leaves its state without one (a state that holds the pose) rather than
    // dropping the whole layer list.
    refs.read = [path](const Json& node, const TypeInfo* declared) -> Object* {
        // A malformed reference throws and abandons the whole asset, while a well-formed one whose
        // target isn't found is logged and becomes null.
        auto a = node.find("asset");
        if (a == node.end() || !a->is_string())
            throw Error("an animation asset can only refer to assets ({\"asset\": \"path\"})");
        Object* o = Resources::Load(a->get<std::string>(), declared);
        if (!o) Debug::LogError(fmt::format("{}: the asset '{}' was not found", path, a->get<std::string>()));
        return o;
    };
    // The object is named after the last path segment: "Animations/Walk" has its slash at index
    // 10, so the name is "Walk". Without a slash, find_last_of gives npos, npos + 1 wraps to 0 and
    // the whole path is kept.
    auto asset = std::make_unique<T>(path.substr(path.find_last_of('/') + 1));
    // Problems reported through this callback are logged and don't stop the load.
    JsonToFields(doc, Instance::Of(asset.get()), refs, path,
                 [](const std::string& message) { Debug::LogError(message); });
    return asset;
}

}  // namespace

void RegisterAnimationTypes() {
    static bool done = false;
    if (done) return;
    // Set before the work starts, so a nested call made during registration returns at once
    // instead of registering twice.
    done = true;
    RegisterDataTypes();
    // The extension alone picks the type that gets built, since the reader never looks for a type
    // name in the JSON.
    Resources::RegisterReader(".anim", &ReadAnimationAsset<AnimationClip>);
    Resources::RegisterReader(".controller", &ReadAnimationAsset<AnimatorController>);

    // The quoted names are the keys used in asset files, so renaming one breaks files already
    // written. Registration goes from the inside out: keyframe, curve, binding, then clip.
    Reflect::Struct<Keyframe>("engine.Keyframe")
        .Module("engine")
        .Field("time", &Keyframe::time)
        .Field("value", &Keyframe::value);
    // The getter lambda returns a copy of the key list. Changing a curve through reflection thus
    // means passing a whole new list to SetKeys; editing the returned one has no effect.
    Reflect::Struct<AnimationCurve>("engine.AnimationCurve")
        .Module("engine")
        .Property(
            "keys", [](AnimationCurve& c) { return c.Keys(); },
            [](AnimationCurve& c, std::vector<Keyframe> k) { c.SetKeys(std::move(k)); });
    // A new enumerator needs its own line here before reflection knows it by name.
    Reflect::Enum<CurveProperty>("engine.CurveProperty")
        .Module("engine")
        .Constant("PositionX", CurveProperty::PositionX)
        .Constant("PositionY", CurveProperty::PositionY)
        .Constant("PositionZ", CurveProperty::PositionZ)
        .Constant("EulerX", CurveProperty::EulerX)
        .Constant("EulerY", CurveProperty::EulerY)
        .Constant("EulerZ", CurveProperty::EulerZ)
        .Constant("ScaleX", CurveProperty::ScaleX)
        .Constant("ScaleY", CurveProperty::ScaleY)
        .Constant("ScaleZ", CurveProperty::ScaleZ)
        .Constant("Active", CurveProperty::Active);
    // A binding pairs one property with one curve, so moving an object along three axes takes
    // three bindings with the same path.
    Reflect::Struct<AnimationBinding>("engine.AnimationBinding")
        .Module("engine")
        .Field("path", &AnimationBinding::path)
        .Field("property", &AnimationBinding::property)
        .Field("curve", &AnimationBinding::curve);
    Reflect::Struct<AnimationEvent>("engine.AnimationEvent")
        .Module("engine")
        .Field("time", &AnimationEvent::time)
        .Field("functionName", &AnimationEvent::functionName)
        .Field("arguments", &AnimationEvent::arguments);
    Reflect::Class<AnimationClip>("engine.AnimationClip")
        .Module("engine")
        .Base<Object>()
        .Field("length", &AnimationClip::length)
        .Field("loop", &AnimationClip::loop)
        .Field("bindings", &AnimationClip::bindings)
        .Field("events", &AnimationClip::events);

    Reflect::Struct<AnimatorTransition>("engine.AnimatorTransition")
        .Module("engine")
        .Field("to", &AnimatorTransition::to)
        .Field("duration", &AnimatorTransition::duration)
        .Field("fixedDuration", &AnimatorTransition::fixedDuration)
        .Field("exitTime", &AnimatorTransition::exitTime);
    // In a file the clip is a reference, such as {"asset": "Animations/Walk"}, and goes through
    // refs.read above. Transitions are written inline within their state.
    Reflect::Struct<AnimatorState>("engine.AnimatorState")
        .Module("engine")
        .Field("name", &AnimatorState::name)
        .Field("clip", &AnimatorState::clip)
        .Field("speed", &AnimatorState::speed)
        .Field("transitions", &AnimatorState::transitions);
    Reflect::Struct<AnimatorLayer>("engine.AnimatorLayer")
        .Module("engine")
        .Field("name", &AnimatorLayer::name)
        .Field("states", &AnimatorLayer::states)
        .Field("defaultState", &AnimatorLayer::defaultState)
        .Field("weight", &AnimatorLayer::weight);
    Reflect::Class<AnimatorController>("engine.AnimatorController")
        .Module("engine")
        .Base<Object>()
        .Field("layers", &AnimatorController::layers);

    Reflect::Class<Animator>("engine.Animator")
        .Module("engine")
        .Base<Behaviour>()
        .ExecutionOrder(Animator::Order)
        .Field("runtimeAnimatorController", &Animator::runtimeAnimatorController)
        .Field("speed", &Animator::speed)
        .Method("Play", [](Animator& a, std::string state) { a.Play(state); });
    // isPlaying is given a getter only, so it can be read through reflection but not set.
    Reflect::Class<Animation>("engine.Animation")
        .Module("engine")
        .Base<Behaviour>()
        .ExecutionOrder(Animation::Order)
        .Field("clip", &Animation::clip)
        .Field("playAutomatically", &Animation::playAutomatically)
        .Field("speed", &Animation::speed)
        .Method("Play", [](Animation& a) { a.Play(); })
        .Method("Stop", &Animation::Stop)
        .Property("isPlaying", &Animation::isPlaying);
}

}  // namespace engine
