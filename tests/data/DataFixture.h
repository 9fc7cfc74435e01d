#pragma once
// Component and asset types the data tests load from scene files, templates and data assets.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/data/DataAsset.h"
#include "engine/data/EventList.h"
#include "engine/data/TextAsset.h"
#include "engine/reflect/Registration.h"
#include "tests/support/TestWorld.h"

namespace datatest {

enum class WireColor { none = 0, red = 1, green = 2, blue = 3, yellow = 4 };

struct Hinge {
    float angle = 0;
    engine::Vector3 axis{0, 1, 0};
};

// Every hook and call of the test components, in order.
std::vector<std::string>& Journal();
std::function<void()>& DemolishHook();

class Door : public engine::Behaviour {
public:
    float speed = 1;
    engine::Ref<engine::GameObject> target;
    void Awake() override;
    void Open();
    void SetSpeed(float s);
    void SetLabel(std::string label);
    void SetCount(int count);
    void Link(engine::Ref<engine::GameObject> other);
    void Jam();
    void Hang(std::string label, int count, bool locked);
    void SetOpen(bool open);
    void Mount(engine::Ref<engine::Transform> at);
    // Runs DemolishHook (a test destroys the event list that called it there).
    void Demolish();
};

class Switch : public engine::Behaviour {
public:
    engine::Ref<Door> door;
    engine::Ref<engine::GameObject> doorObject;
    engine::Ref<engine::Transform> lampTransform;
    std::vector<engine::Ref<engine::GameObject>> lamps;
    std::map<std::string, std::string> labels;
    Hinge hinge;
    WireColor color = WireColor::none;
    engine::Ref<engine::TextAsset> note;
    engine::Ref<engine::GameObject> template_;
    engine::EventList onPress;
    void Awake() override;
};

// A data asset with a field of every stored shape.
class Inventory : public engine::DataAsset, public engine::SerializationListener {
public:
    std::string title = "untitled";
    int slots = 4;
    std::vector<int> counts;
    std::vector<std::uint16_t> halves;
    std::vector<Hinge> hinges;
    std::map<std::string, float> weights;
    WireColor color = WireColor::red;
    engine::Vector2 offset{0, 0};
    engine::Ref<engine::TextAsset> note;
    std::string secret = "keep";  // not public, not stored
    int loads = 0;                // counts AfterLoad
    void AfterLoad() override { ++loads; }
};

void RegisterFixtureTypes();

// A World whose assets folder is assets/Tests, with every data type registered.
class DataTest : public ::testing::Test {
protected:
    DataTest();
    murel::test::TestWorld tw;
    engine::World& world() { return tw.world(); }
};

}  // namespace datatest
