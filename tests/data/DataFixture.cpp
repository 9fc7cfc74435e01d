/*
 * Gives the data tests component types that leave a written trace. The Door methods other than
 * Jam, and both Awake hooks, append a line starting with the object's name to one shared journal.
 * Tests compare that journal as a whole, so the order and number of calls count as well as the
 * arguments. RegisterFixtureTypes makes the types known to reflection under the names that scene
 * files use. The DataTest constructor registers them and empties the journal before a test body
 * runs.
 */
#include "tests/data/DataFixture.h"

#include "engine/data/DataTypes.h"

namespace datatest {

using namespace engine;

// The static lives as long as the process, so one test's entries would reach the next without the
// clear in DataTest's constructor.
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

void Door::Awake() {
    // The number is formatted by engine::Value, which writes 3.0f as "3", so expected lines read
    // speed=3.
    Journal().push_back(gameObject()->Name() + ".Door.Awake speed=" + engine::Value(speed).ToString() +
                        " target=" + (target ? target->Name() : "null"));
}
void Door::Open() { Journal().push_back(gameObject()->Name() + ".Open"); }
void Door::SetSpeed(float s) {
    speed = s;
    Journal().push_back(gameObject()->Name() + ".SetSpeed " + engine::Value(s).ToString());
}
void Door::SetLabel(std::string label) { Journal().push_back(gameObject()->Name() + ".SetLabel " + label); }
void Door::SetCount(int count) { Journal().push_back(gameObject()->Name() + ".SetCount " + std::to_string(count)); }
void Door::Link(engine::Ref<engine::GameObject> other) {
    Journal().push_back(gameObject()->Name() + ".Link " + (other ? other->Name() : "null"));
}
// Leaves no journal entry, so a test sees this call only through the text "jammed" in the log.
void Door::Jam() { throw engine::Error("jammed"); }
void Door::Hang(std::string label, int count, bool locked) {
    Journal().push_back(gameObject()->Name() + ".Hang " + label + " " + std::to_string(count) +
                        (locked ? " locked" : " free"));
}
void Door::Mount(engine::Ref<engine::Transform> at) {
    Journal().push_back(gameObject()->Name() + ".Mount " + (at ? at->gameObject()->Name() : "nothing"));
}
void Door::SetOpen(bool open) {
    Journal().push_back(gameObject()->Name() + (open ? ".SetOpen true" : ".SetOpen false"));
}
// Empty until a test sets it. It outlives the test and the DataTest constructor does not reset it,
// so a test whose hook captures locals has to clear it again.
std::function<void()>& DemolishHook() {
    static std::function<void()> hook;
    return hook;
}
void Door::Demolish() {
    Journal().push_back(gameObject()->Name() + ".Demolish");
    if (auto& hook = DemolishHook()) hook();
}
void Switch::Awake() {
    Journal().push_back(gameObject()->Name() + ".Switch.Awake door=" + (door ? door->gameObject()->Name() : "null"));
}

void RegisterFixtureTypes() {
    RegisterDataTypes();
    Reflect::Enum<WireColor>("WireColor")
        .Constant("none", WireColor::none)
        .Constant("red", WireColor::red)
        .Constant("green", WireColor::green)
        .Constant("blue", WireColor::blue)
        .Constant("yellow", WireColor::yellow);
    Reflect::Struct<Hinge>("Hinge").Field("angle", &Hinge::angle).Field("axis", &Hinge::axis);
    Reflect::Class<Door>("Door")
        .Base<Behaviour>()
        .Field("speed", &Door::speed)
        .Field("target", &Door::target)
        .Method("Open", &Door::Open)
        .Method("SetSpeed", &Door::SetSpeed)
        .Method("SetLabel", &Door::SetLabel)
        .Method("SetCount", &Door::SetCount)
        .Method("Link", &Door::Link)
        .Method("Jam", &Door::Jam)
        .Method("Hang", &Door::Hang)
        .Method("SetOpen", &Door::SetOpen)
        .Method("Mount", &Door::Mount)
        .Method("Demolish", &Door::Demolish);
    // Each string is the key used in files and need not match the member: "template" is a C++
    // keyword, hence template_.
    Reflect::Class<Switch>("Switch")
        .Base<Behaviour>()
        .Field("door", &Switch::door)
        .Field("doorObject", &Switch::doorObject)
        .Field("lampTransform", &Switch::lampTransform)
        .Field("lamps", &Switch::lamps)
        .Field("labels", &Switch::labels)
        .Field("hinge", &Switch::hinge)
        .Field("color", &Switch::color)
        .Field("note", &Switch::note)
        .Field("template", &Switch::template_)
        .Field("onPress", &Switch::onPress);
    Reflect::Class<Inventory>("Murel.Inventory")
        .Base<DataAsset>()
        .Field("title", &Inventory::title)
        .Field("slots", &Inventory::slots)
        .Field("counts", &Inventory::counts)
        .Field("halves", &Inventory::halves)
        .Field("hinges", &Inventory::hinges)
        .Field("weights", &Inventory::weights)
        .Field("color", &Inventory::color)
        .Field("offset", &Inventory::offset)
        .Field("note", &Inventory::note)
        .Field("secret", &Inventory::secret, {.isPublic = false});
}

static WorldSettings TestSettings() {
    WorldSettings s;
    s.assetsPath = std::filesystem::path(murel::test::AssetsDir()) / "Tests";
    return s;
}

// The world is built first, in the initialiser list; the types follow, still before a test body
// reads a scene.
DataTest::DataTest() : tw(TestSettings()) {
    RegisterFixtureTypes();
    Journal().clear();
}

}  // namespace datatest
