/*
 * Registers a small family of test types with the reflection system and uses them only through
 * their descriptors: lookup, reading and writing, calls, discovery, enum parsing and creation. A
 * lookup on a TypeInfo gives a member, which then works on an Instance and passes data in and out
 * as a Value. Registration has to run before any lookup, so the fixture does it for each test, and
 * repeating it must change nothing. The tests also pin down where a Value is a copy and where it
 * refers to the original.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

enum class WireColor { none = 0, red = 1, green = 2, blue = 3, yellow = 4 };

struct Hinge {  // a value type
    float angle = 0;
    Vector3 axis{0, 1, 0};
};

struct Settings {  // a reference type
    std::string label = "door";
    std::vector<int> codes{1, 2};
};

class IProcessor {
public:
    virtual ~IProcessor() = default;
    virtual std::string Id() const = 0;
};
class SceneProc : public IProcessor {
public:
    std::string Id() const override { return "scene"; }
};
class AssetProc : public IProcessor {
public:
    std::string Id() const override { return "asset"; }
};
// Id and Extra both stay pure virtual, so this type can be registered but not created; discovery
// has to leave it out when instances are wanted.
class AbstractProc : public IProcessor {
public:
    virtual void Extra() = 0;
};
// Derives from IProcessor only through AssetProc and is registered that way, so finding it
// requires following the base chain.
class StaticProc : public AssetProc {
public:
    std::string Id() const override { return "static"; }
};

class Door : public Behaviour {
public:
    // One counter for all doors. It is static and not reset between tests, so its value depends on
    // what ran before.
    static inline int opened = 0;
    float speed = 1.5f;
    Hinge hinge;
    Settings settings;
    WireColor color = WireColor::red;
    Ref<GameObject> target;
    // Public in C++ so that its address can be taken during registration; the descriptor alone
    // marks it as non-public.
    int secret = 7;
    // Records the order in which methods ran, so a test can tell calls made by name from those
    // that never arrived.
    std::vector<std::string> calls;

    bool IsOpen() const { return open_; }
    // The flag itself is private, so reflection reaches it only through this pair, registered as
    // the property "IsOpen".
    void SetOpen(bool v) { open_ = v; }
    void Open() {
        open_ = true;
        calls.push_back("Open");
        ++opened;
    }
    void SetSpeed(float s) {
        speed = s;
        calls.push_back("SetSpeed");
    }
    int Twice(int v) { return 2 * v; }

private:
    bool open_ = false;
};

class SlidingDoor : public Door {
public:
    float slide = 2;
};

// The order of these calls matters: discovery lists types in registration order, and the tests
// expect exactly this one. The engine types come first because Door names Behaviour as its base.
void RegisterTestTypes() {
    RegisterEngineTypes();
    Reflect::Enum<WireColor>("WireColor")
        .Constant("none", WireColor::none)
        .Constant("red", WireColor::red, {"LoadKey=Translation_Red"})
        .Constant("green", WireColor::green)
        .Constant("blue", WireColor::blue)
        .Constant("yellow", WireColor::yellow);
    Reflect::Struct<Hinge>("Hinge").Field("angle", &Hinge::angle).Field("axis", &Hinge::axis);
    Reflect::Class<Settings>("Settings").Field("label", &Settings::label).Field("codes", &Settings::codes);
    Reflect::Interface<IProcessor>("ZoZaraderezu.IProcessor");
    Reflect::Class<SceneProc>("ZoZaraderezu.SceneProc").Implements<IProcessor>();
    Reflect::Class<AbstractProc>("ZoZaraderezu.AbstractProc").Implements<IProcessor>();
    Reflect::Class<AssetProc>("ZoZaraderezu.AssetProc").Implements<IProcessor>();
    // No Implements here: the link to IProcessor has to come from the base class.
    Reflect::Class<StaticProc>("ZoZaraderezu.StaticProc").Base<AssetProc>();
    Reflect::Class<Door>("Door")
        .Base<Behaviour>()
        .Field("speed", &Door::speed)
        .Field("hinge", &Door::hinge)
        .Field("settings", &Door::settings)
        .Field("color", &Door::color)
        .Field("target", &Door::target)
        .Field("secret", &Door::secret, {.isPublic = false})
        .StaticField("opened", &Door::opened, {.marks = {"Translate=a.b", "Preserve"}})
        .Constant("MaxSpeed", 10)
        .Property("IsOpen", &Door::IsOpen, &Door::SetOpen)
        .Method("Open", &Door::Open)
        .Method("SetSpeed", &Door::SetSpeed)
        .Method("Twice", &Door::Twice)
        .ExecutionOrder(-1000);
    Reflect::Class<SlidingDoor>("SlidingDoor").Base<Door>().Field("slide", &SlidingDoor::slide);
}

class ReflectTest : public murel::test::WorldTest {
protected:
    void SetUp() override { RegisterTestTypes(); }
};

TEST_F(ReflectTest, DescribesTypesAndMembers) {
    const TypeInfo* door = TypeOf<Door>();
    EXPECT_EQ(door->Name(), "Door");
    // No module was named at registration, so this is what such a type reports.
    EXPECT_EQ(door->ModuleName(), "Game");
    EXPECT_EQ(door->BaseType(), TypeOf<Behaviour>());
    EXPECT_EQ(door->ExecutionOrder(), -1000);
    // The order given at registration also has to reach the world, which looks it up by C++ type.
    EXPECT_EQ(World::ExecutionOrderOf(typeid(Door)), -1000);
    EXPECT_TRUE(door->IsObjectType());
    EXPECT_FALSE(door->IsValueType());
    EXPECT_TRUE(TypeOf<Hinge>()->IsValueType());
    EXPECT_EQ(TypeRegistry::Find("ZoZaraderezu.SceneProc"), TypeOf<SceneProc>());
    // The registered name is split at the dot: the part before it is the namespace, and Name gives
    // just "SceneProc".
    EXPECT_EQ(TypeOf<SceneProc>()->Namespace(), "ZoZaraderezu");

    const MemberInfo* speed = door->FindField("speed");
    ASSERT_NE(speed, nullptr);
    EXPECT_TRUE(speed->IsPublic());
    EXPECT_FALSE(speed->IsStatic());
    EXPECT_EQ(speed->DeclaredType(), TypeOf<float>());
    EXPECT_EQ(speed->DeclaredType()->FullName(), "System.Single");
    EXPECT_TRUE(speed->IsSerialized());

    // The flags narrow the search both ways: a member must match on instance or static and on
    // public or non-public. The same search with PublicMembers finds nothing.
    const MemberInfo* secret = door->FindField("secret", InstanceMembers | NonPublicMembers);
    ASSERT_NE(secret, nullptr);
    EXPECT_FALSE(secret->IsSerialized());
    EXPECT_EQ(door->FindField("secret", InstanceMembers | PublicMembers), nullptr);

    const MemberInfo* maxSpeed = door->FindMember("MaxSpeed");
    ASSERT_NE(maxSpeed, nullptr);
    EXPECT_TRUE(maxSpeed->IsConstant());
    EXPECT_TRUE(maxSpeed->IsStatic());
    EXPECT_FALSE(maxSpeed->CanWrite());
    // A constant belongs to no object, so it is read with an empty instance. It counts as static,
    // which is why the instance-only search below misses it.
    EXPECT_EQ(maxSpeed->GetValue(Instance::None()).As<int>(), 10);
    EXPECT_EQ(door->FindMember("MaxSpeed", InstanceMembers | PublicMembers | NonPublicMembers), nullptr);

    const MemberInfo* opened = door->FindField("opened", StaticMembers | PublicMembers);
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(opened->HasMark("Translate"));
    EXPECT_EQ(opened->MarkArgument("Translate"), "a.b");
    // A mark without "=" gives an empty argument, while a mark that is not there gives no value at
    // all. "Trans" must not match as the start of "Translate".
    EXPECT_EQ(opened->MarkArgument("Preserve"), "");
    EXPECT_FALSE(opened->MarkArgument("Trans").has_value());
    EXPECT_FALSE(speed->HasMark("Translate"));
    // Entries keep the order of registration, so index 1 is "red".
    EXPECT_EQ(TypeOf<WireColor>()->EnumEntries()[1].marks, (std::vector<std::string>{"LoadKey=Translation_Red"}));

    const MemberInfo* isOpen = door->FindProperty("IsOpen");
    ASSERT_NE(isOpen, nullptr);
    EXPECT_TRUE(isOpen->IsProperty());
    EXPECT_TRUE(isOpen->CanWrite());
    // A property without a setter can be found and read, but not written.
    EXPECT_FALSE(TypeOf<GameObject>()->FindProperty("activeSelf")->CanWrite());
}

TEST_F(ReflectTest, ReadsAndWritesMembersThroughTheBaseChain) {
    GameObject* go = GameObject::Create("Gate");
    auto* door = go->AddComponent<SlidingDoor>();
    Instance inst = Instance::Of(door);
    // The instance carries the type of the pointer it was made from, and members of its bases are
    // then found through the chain.
    EXPECT_EQ(inst.type, TypeOf<SlidingDoor>());

    // "speed" lives on Door, "enabled" on Behaviour, "name" on Object.
    const TypeInfo* t = TypeOf<SlidingDoor>();
    t->FindMember("speed")->SetValue(inst, Value(4));  // an int converts to the float field
    EXPECT_EQ(door->speed, 4.0f);
    t->FindMember("enabled")->SetValue(inst, Value(false));
    EXPECT_FALSE(door->enabled());
    EXPECT_EQ(t->FindMember("name")->GetValue(inst).AsString(), "Gate");
    // Text is turned into the enum constant of that name.
    t->FindMember("color")->SetValue(inst, Value("blue"));
    EXPECT_EQ(door->color, WireColor::blue);
    // A plain object pointer is accepted for the Ref field.
    t->FindMember("target")->SetValue(inst, Value(go));
    EXPECT_EQ(door->target.Get(), go);
    t->FindMember("IsOpen")->SetValue(inst, Value(true));
    EXPECT_TRUE(door->IsOpen());

    // A value of the wrong kind is refused and leaves the member as it was.
    EXPECT_THROW(t->FindMember("speed")->SetValue(inst, Value(Vector2(1, 1))), ValueTypeError);
    EXPECT_EQ(door->speed, 4.0f);
    // Being an engine object is not enough: a Transform does not fit a reference to a GameObject.
    EXPECT_THROW(t->FindMember("target")->SetValue(inst, Value(door->transform())), ValueTypeError);

    // FindMembers lists a member once per level that sees it, most derived first.
    EXPECT_EQ(t->FindMembers("slide").size(), 1u);
    EXPECT_EQ(t->FindMembers("nothing").size(), 0u);

    // A member of a type the instance is not.
    Settings s;
    // The member belongs to Door and the instance is a Settings, so the type has to be checked
    // before the address is used.
    EXPECT_THROW(t->FindMember("speed")->GetValue(Instance::Of(s)), Error);
}

TEST_F(ReflectTest, ValueTypeMembersAreCopiedOnRead) {
    GameObject* go = GameObject::Create("Gate");
    auto* door = go->AddComponent<Door>();
    Instance inst = Instance::Of(door);
    const MemberInfo* hinge = TypeOf<Door>()->FindField("hinge");

    Value copy = hinge->GetValue(inst);
    ASSERT_TRUE(copy.Is<Hinge>());
    // The instance points into the Value itself, so the write changes the Hinge held there and not
    // the door's.
    TypeOf<Hinge>()->FindField("angle")->SetValue(Instance::Of(copy), Value(90.0f));
    EXPECT_EQ(copy.As<Hinge>().angle, 90.0f);
    EXPECT_EQ(door->hinge.angle, 0.0f);  // the original is untouched
    hinge->SetValue(inst, copy);         // until the copy is written back
    EXPECT_EQ(door->hinge.angle, 90.0f);

    // A class member is read by reference: writing through it changes the original.
    Value settings = TypeOf<Door>()->FindField("settings")->GetValue(inst);
    // This Value refers to the settings inside the door, so it may be used only while the door
    // lives.
    TypeOf<Settings>()->FindField("label")->SetValue(Instance::Of(settings), Value("gate"));
    EXPECT_EQ(door->settings.label, "gate");

    // A structure can be written from a map of its fields; missing ones keep their values.
    hinge->SetValue(inst, Value(ValueMap{{"axis", Value(ValueList{Value(1), Value(0), Value(0)})}}));
    EXPECT_EQ(door->hinge.axis, Vector3(1, 0, 0));
    EXPECT_EQ(door->hinge.angle, 90.0f);

    // Lists and maps can also be reached in place, through the field's storage.
    const MemberInfo* codesField = TypeOf<Settings>()->FindField("codes");
    // The address has no type, so it must be paired with the container operations of the same
    // field's declared type. Writes through it change the door directly.
    void* storage = codesField->Address(Instance::Of(settings));
    const ContainerOps* ops = codesField->DeclaredType()->Container();
    ASSERT_NE(ops, nullptr);
    EXPECT_EQ(ops->count(storage), 2u);
    // The text "20" is converted to the element type before it is stored.
    ops->set(storage, 1, Value("20"));
    EXPECT_EQ(door->settings.codes, (std::vector<int>{1, 20}));
    EXPECT_EQ(ops->get(storage, 0).As<int>(), 1);
    // The list has two elements, so index 2 is the first one out of range.
    EXPECT_THROW(ops->get(storage, 2), IndexError);
    std::map<std::string, float> weights{{"rope", 1}};
    const ContainerOps* mapOps = TypeOf<std::map<std::string, float>>()->Container();
    mapOps->setKey(&weights, "lamp", Value(2));
    // Keys come in the map's sorted order, so "lamp" precedes "rope" although it was added later.
    EXPECT_EQ(mapOps->keys(&weights), (std::vector<std::string>{"lamp", "rope"}));
    EXPECT_EQ(mapOps->getKey(&weights, "lamp").As<float>(), 2.0f);
    // A missing key gives an empty Value, unlike a list index out of range, which throws.
    EXPECT_TRUE(mapOps->getKey(&weights, "none").IsEmpty());
    EXPECT_EQ(TypeOf<Hinge>()->Container(), nullptr);

    // A list member is a copy too.
    Value codes = TypeOf<Settings>()->FindField("codes")->GetValue(Instance::Of(settings));
    // Only the copy grows to three elements; the door's list still has two.
    codes.AsList().push_back(Value(3));
    EXPECT_EQ(door->settings.codes.size(), 2u);
}

TEST_F(ReflectTest, CallsMethodsByNameAndRoutesDelayedCalls) {
    GameObject* go = GameObject::Create("Gate");
    auto* door = go->AddComponent<Door>();
    const TypeInfo* t = TypeOf<Door>();
    ASSERT_NE(t->FindMethod("Open", 0), nullptr);
    EXPECT_EQ(t->FindMethod("Open", 1), nullptr);
    EXPECT_EQ(t->FindMethod("SetSpeed", TypeOf<float>())->ParameterType(), TypeOf<float>());
    // A lookup by parameter type wants an exact match: an int could be converted to the float, but
    // it does not find the method.
    EXPECT_EQ(t->FindMethod("SetSpeed", TypeOf<int>()), nullptr);
    t->FindMethod("SetSpeed", 1)->Invoke(Instance::Of(door), Value(3.0f));
    EXPECT_EQ(door->speed, 3.0f);
    EXPECT_EQ(t->FindMethod("Twice")->Invoke(Instance::Of(door), Value(21)).As<int>(), 42);
    // Methods of the engine's own types are registered too.
    EXPECT_EQ(t->FindMethod("SetActive"), nullptr);  // a GameObject method, not a component one
    TypeOf<GameObject>()->FindMethod("SetActive")->Invoke(Instance::Of(go), Value(false));
    EXPECT_FALSE(go->activeSelf());
    // Switched on again before the delayed calls are made, so they are tested on an active object.
    go->SetActive(true);

    door->Invoke("Open", 0.05f);
    // An unknown name must neither throw nor keep the other delayed call from running.
    door->Invoke("NoSuchMethod", 0.05f);
    Step(5);
    EXPECT_TRUE(door->IsOpen());
    // "SetSpeed" comes from the direct call above, and "Open" appears once, from the delayed one.
    EXPECT_EQ(door->calls, (std::vector<std::string>{"SetSpeed", "Open"}));
}

TEST_F(ReflectTest, DiscoversImplementationsInRegistrationOrder) {
    std::vector<std::string> names;
    // By default only types that can be created are listed, so the interface and AbstractProc are
    // left out. Passing false below brings both back, each at its place in registration order.
    for (const TypeInfo* t : TypeRegistry::DerivedOf(TypeOf<IProcessor>())) names.push_back(t->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"SceneProc", "AssetProc", "StaticProc"}));

    names.clear();
    for (const TypeInfo* t : TypeRegistry::DerivedOf(TypeOf<IProcessor>(), false)) names.push_back(t->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"IProcessor", "SceneProc", "AbstractProc", "AssetProc", "StaticProc"}));

    std::vector<std::string> ids;
    // Creates one object for each type in the default listing, in the same order.
    for (auto& p : CreateInstancesOf<IProcessor>()) ids.push_back(p->Id());
    EXPECT_EQ(ids, (std::vector<std::string>{"scene", "asset", "static"}));

    // Registering again changes nothing: same descriptor, same order, no duplicate members.
    std::size_t count = TypeRegistry::All().size();
    // The fixture registers before each test, so a second pass must find the existing descriptors
    // and not add to them.
    RegisterTestTypes();
    EXPECT_EQ(TypeRegistry::All().size(), count);
    EXPECT_EQ(TypeOf<Door>()->FindMembers("speed").size(), 1u);
}

TEST_F(ReflectTest, ParsesEnumsByExactNameOrNumber) {
    const TypeInfo* t = TypeOf<WireColor>();
    // Spaces around a name are ignored, but upper and lower case must match. A number is taken as
    // it is, even -1, which no constant has.
    struct Row {
        const char* text;
        bool ok;
        std::int64_t value;
    } rows[] = {
        {"red", true, 1}, {" yellow ", true, 4}, {"Red", false, 0}, {"RED", false, 0},
        {"3", true, 3},   {"-1", true, -1},      {"", false, 0},    {"purple", false, 0},
    };
    for (const auto& row : rows) {
        std::int64_t v = 0;
        EXPECT_EQ(t->TryParseEnum(row.text, v), row.ok) << row.text;
        // The value is compared only for accepted text; what a failed parse leaves in it is not
        // checked.
        if (row.ok) {
            EXPECT_EQ(v, row.value) << row.text;
        }
    }
    try {
        // The throwing form refuses the same text as the trying one, and its message quotes the
        // text as given.
        t->ParseEnum("Green");
        ADD_FAILURE();
    } catch (const ArgumentError& e) {
        EXPECT_STREQ(e.what(), "Requested value 'Green' was not found.");
    }
    EXPECT_EQ(Value(WireColor::green).ToString(), "green");
    // Goes from number to name: 4 is the value of "yellow".
    EXPECT_EQ(t->MakeEnum(4).ToString(), "yellow");
    EXPECT_EQ(ConvertTo<int>(Value(WireColor::yellow)), 4);
}

TEST_F(ReflectTest, FactoriesAndTypeCodes) {
    EXPECT_TRUE(TypeOf<Door>()->CanCreate());
    EXPECT_FALSE(TypeOf<AbstractProc>()->CanCreate());
    EXPECT_FALSE(TypeOf<IProcessor>()->CanCreate());
    // The door is made without a game object, and the cast shows that the returned pointer holds a
    // real Door.
    auto obj = TypeOf<Door>()->CreateObject();
    EXPECT_NE(dynamic_cast<Door*>(obj.get()), nullptr);
    Value h = TypeOf<Hinge>()->CreateValue();
    EXPECT_TRUE(h.Is<Hinge>());
    // The expected numbers are fixed, so any change in how the two strings are turned into a code
    // fails here.
    EXPECT_EQ(TypeCode("a", "b"), 692878806);
    // Over UTF-16 code units: CJK names are one unit a character, an emoji two.
    EXPECT_EQ(TypeCode("模块", "类型.网格"), -2043002004);
    // The second string is 8 code units long: 5 for the letters, 2 for the emoji and 1 for the
    // "x". Going by characters would give 7, by UTF-8 bytes 10.
    EXPECT_EQ(TypeCode("m", "emoji\U0001F600x"), -1843282171);
}

}  // namespace
