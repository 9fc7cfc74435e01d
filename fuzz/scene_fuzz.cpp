// Outside bytes: scene files and object templates of the game's content.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/DataTypes.h"
#include "engine/data/EventList.h"
#include "engine/data/SceneFile.h"
#include "engine/reflect/Registration.h"
#include "fuzz/FuzzWorld.h"

namespace {

enum class Mode { off = 0, on = 1 };

// Used by Probe both alone and in a list, so the reader meets a struct inside a component, and a
// list inside a struct inside a list.
struct Part {
    float weight = 0;
    std::vector<std::string> tags;
};

// A component with a field of every shape the reader fills.
class Probe : public engine::Behaviour {
public:
    int count = 0;
    float speed = 0;
    std::string label;
    Mode mode = Mode::off;
    engine::Vector3 offset{0.0f};
    engine::Color tint;
    engine::Ref<engine::GameObject> other;
    engine::Ref<Probe> peer;
    std::vector<engine::Ref<engine::Transform>> points;
    std::map<std::string, int> table;
    Part part;
    std::vector<Part> parts;
    engine::EventList onHit;
};

// The registration runs once, when the first call makes the World; later calls return the same
// one. Mode and Part are described before Probe, whose fields use them. A field added to Probe is
// reached by inputs only if it is also listed here.
engine::World& FuzzWorld() {
    return murel::fuzz::FuzzWorld([] {
        engine::RegisterDataTypes();
        engine::Reflect::Enum<Mode>("Mode").Constant("off", Mode::off).Constant("on", Mode::on);
        engine::Reflect::Struct<Part>("Part").Field("weight", &Part::weight).Field("tags", &Part::tags);
        engine::Reflect::Class<Probe>("Probe")
            .Base<engine::Behaviour>()
            .Field("count", &Probe::count)
            .Field("speed", &Probe::speed)
            .Field("label", &Probe::label)
            .Field("mode", &Probe::mode)
            .Field("offset", &Probe::offset)
            .Field("tint", &Probe::tint)
            .Field("other", &Probe::other)
            .Field("peer", &Probe::peer)
            .Field("points", &Probe::points)
            .Field("table", &Probe::table)
            .Field("part", &Probe::part)
            .Field("parts", &Probe::parts)
            .Field("onHit", &Probe::onHit);
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::World& world = FuzzWorld();
    static engine::Scene* scene = world.CreateScene("Fuzz");
    // Built with an explicit length, so zero bytes inside the input stay part of the text.
    std::string text(reinterpret_cast<const char*>(data), size);
    try {
        auto roots = engine::SceneReader::ReadText(text, *scene, "fuzz.scene");
        for (engine::GameObject* r : roots) {
            // Only a Probe on a root object fires its event; those on children are read but not
            // invoked.
            if (auto* p = r->GetComponent<Probe>()) p->onHit.Invoke();
        }
    } catch (const engine::Error&) {
        // A refused document builds nothing.
        if (scene->RootCount() != 0) __builtin_trap();
    }
    // The scene outlives the input and must be empty before the next one, or a leftover root would
    // trip the RootCount check when that document is refused. The list is a copy, so destroying
    // roots does not disturb the loop.
    std::vector<engine::GameObject*> roots = scene->RootGameObjects();
    for (engine::GameObject* r : roots) engine::Object::DestroyImmediate(r);
    // Steps after the roots are gone, so work the input left behind in the World runs now and not
    // during a later input.
    world.Step(0.02f);
    return 0;
}
