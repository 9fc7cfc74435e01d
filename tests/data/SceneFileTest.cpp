/*
 * Checks the path from scene text to live objects: nesting, references between objects, templates,
 * event lists and the handling of bad input. Tests either load the Corridor scene through the
 * build list or pass inline JSON to SceneReader::ReadText, then inspect the objects, the journal
 * and the log. Two kinds of trouble are kept apart throughout. A bad component, field, reference
 * or key is logged and the rest still loads, while a malformed document throws and leaves the
 * scene empty. The journal is cleared before the step under test, since creating objects already
 * writes Awake lines to it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "engine/core/Log.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneFile.h"
#include "tests/data/DataFixture.h"

using namespace engine;
using namespace datatest;

namespace {

class SceneFileTest : public DataTest {
protected:
    // Reads the build list, installs the scene reader and loads scene 0, in that order: the load
    // by index depends on the first two. The ASSERT leaves only this helper when it fails, not the
    // calling test.
    void LoadCorridor() {
        ASSERT_TRUE(ReadBuildList(world()));
        InstallSceneReader(world());
        world().LoadSceneNow(0);
    }
    // Dereferences the result of Find directly, so it can only be used after LoadCorridor and
    // while "Hall" exists.
    Switch* HallSwitch() { return GameObject::Find("Hall")->GetComponent<Switch>(); }
};

TEST_F(SceneFileTest, BuildsNestedObjectsWithCrossReferences) {
    LoadCorridor();
    Scene* scene = world().ActiveScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->Name(), "Corridor");
    ASSERT_EQ(scene->RootCount(), 2);

    GameObject* hall = scene->RootGameObjects()[0];
    EXPECT_EQ(hall->Name(), "Hall");
    EXPECT_EQ(hall->Tag(), "Level");
    EXPECT_EQ(hall->Layer(), 3);
    EXPECT_EQ(hall->transform()->LocalPosition(), Vector3(0, 1, 0));
    // Compared with a tolerance because rotation math in floats need not give back exactly 90.
    EXPECT_NEAR(hall->transform()->LocalEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(hall->transform()->LocalScale(), Vector3(2, 2, 2));

    GameObject* door = hall->transform()->Find("Door")->gameObject();
    GameObject* lamp = hall->transform()->Find("Door/Lamp")->gameObject();
    // The lamp is found although it is inactive: a search by path from a parent does not depend on
    // the active state.
    EXPECT_FALSE(lamp->activeSelf());
    EXPECT_FALSE(lamp->GetComponent<Door>()->enabled());
    EXPECT_EQ(door->GetComponent<Door>()->speed, 3.0f);
    EXPECT_EQ(door->GetComponent<Door>()->target.Get(), hall);  // a reference up the tree

    Switch* sw = HallSwitch();
    EXPECT_EQ(sw->door.Get(), door->GetComponent<Door>());  // an object id read as its component
    EXPECT_EQ(sw->doorObject.Get(), door);
    EXPECT_EQ(sw->lampTransform.Get(), lamp->transform());
    ASSERT_EQ(sw->lamps.size(), 2u);
    EXPECT_EQ(sw->lamps[0].Get(), lamp);
    // The list entry without a target keeps its place, so the size is 2 and the second Ref is one
    // that was never assigned, which is a different state from one whose object was destroyed.
    EXPECT_FALSE(sw->lamps[1].WasAssigned());
    EXPECT_EQ(sw->labels, (std::map<std::string, std::string>{{"first", "one"}, {"second", "two"}}));
    EXPECT_EQ(sw->hinge.angle, 45.0f);
    EXPECT_EQ(sw->hinge.axis, Vector3(1, 0, 0));
    EXPECT_EQ(sw->color, WireColor::green);
    ASSERT_TRUE(sw->note);
    EXPECT_EQ(sw->note->text(), "Hello, corridor.\n");
    ASSERT_TRUE(sw->template_);
    // The plain name, without "(Clone)", shows that the field refers to the template itself and
    // that no copy was made for it.
    EXPECT_EQ(sw->template_->Name(), "Lamp");
    // The count includes a call to a method that Door does not have. Loading accepts it; it is
    // reported only when the event is raised.
    EXPECT_EQ(sw->onPress.GetPersistentEventCount(), 3);

    // Creation hooks ran after every field was set, parents first; the inactive lamp sleeps.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Hall.Switch.Awake door=Door", "Door.Door.Awake speed=3 target=Hall",
                                                   "Broken.Door.Awake speed=1 target=null"}));
}

TEST_F(SceneFileTest, BadComponentsAndFieldsAreLoggedAndSkipped) {
    LoadCorridor();
    // The paths use positions in the document. The skipped component at index 0 does not renumber
    // the next one, so the bad fields are still reported under components[1].
    EXPECT_EQ(tw.Errors(),
              (std::vector<std::string>{
                  "Corridor.scene: objects[1].components[0]: 'NoSuchComponent' is not a registered component type; the "
                  "component is skipped",
                  "Corridor.scene: objects[1].components[1].speed: expected System.Single, found the text \"fast\"",
                  "Corridor.scene: objects[1].components[1].target: no object or component has the id 'nobody'",
              }));
    GameObject* broken = GameObject::Find("Broken");
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(broken->GetComponent<Door>()->speed, 1.0f);  // the default stays
}

TEST_F(SceneFileTest, EventListRunsEveryCallAndReportsTheMissingOne) {
    LoadCorridor();
    // Drops the Awake lines written while the scene loaded, so that only the event's calls are
    // compared.
    Journal().clear();
    HallSwitch()->onPress.Invoke();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Door.Open", "Door.SetSpeed 2.5"}));
    EXPECT_EQ(tw.Errors().back(), "Event call Door.Explode: Door on 'Door' has no method Explode().");

    // A destroyed target is reported too, and the calls after it still run.
    EventList list = HallSwitch()->onPress;
    Object::DestroyImmediate(GameObject::Find("Door")->transform()->Find("Lamp")->gameObject());
    // The new call gets a type and a method but no target. It goes to the front, so its error
    // comes before the one for Explode, which is why the checks read the last two errors in that
    // order.
    list.calls.insert(list.calls.begin(), PersistentCall{});
    list.calls[0].typeName = "Door";
    list.calls[0].methodName = "Open";
    Journal().clear();
    list.Invoke();
    EXPECT_EQ(tw.Errors().back(), "Event call Door.Explode: Door on 'Door' has no method Explode().");
    EXPECT_EQ(tw.Errors()[tw.Errors().size() - 2], "Event call Door.Open: the target object is missing.");
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Door.Open", "Door.SetSpeed 2.5"}));
}

// A call may destroy the list it is on: the calls after it still run (a failing one is still
// named), the listeners added by code do not, and nothing of the destroyed list is read again
// (the sanitizer build sees that).
TEST_F(SceneFileTest, AnEventWhoseCallDestroysItsListRunsTheRestOfItsCalls) {
    Scene* scene = world().CreateScene("Demolition");
    auto roots = SceneReader::ReadText(R"({"objects": [
        {"id": "gate", "name": "Gate", "components": [{"type": "Door"}]},
        {"id": "panel", "name": "Panel", "components": [{"type": "Switch", "fields": {"onPress": {"calls": [
            {"target": {"ref": "gate"}, "type": "Door", "method": "Open"},
            {"target": {"ref": "gate"}, "type": "Door", "method": "Demolish"},
            {"target": {"ref": "gate"}, "type": "Door", "method": "Jam"},
            {"target": {"ref": "gate"}, "type": "Door", "method": "Open"}
        ]}}}]}
    ]})",
                                       *scene, "demolition.scene");
    ASSERT_EQ(roots.size(), 2u);
    // The copy lives on the heap so that the hook can destroy it in the middle of Invoke; the list
    // inside the Switch component is left alone.
    auto list = std::make_unique<EventList>(roots[1]->GetComponent<Switch>()->onPress);
    bool listened = false;
    list->AddListener([&] { listened = true; });
    // Runs from inside the second of the four calls. The hook captures a local by reference and is
    // itself static, so it is cleared right after Invoke.
    DemolishHook() = [&] { list.reset(); };
    Journal().clear();
    // Taken beforehand because list becomes null during the call. The pointer must not be used
    // once Invoke has returned.
    EventList* raised = list.get();
    raised->Invoke();
    DemolishHook() = nullptr;
    EXPECT_EQ(list, nullptr);
    // Of the four calls, Jam throws without writing to the journal, and the Open after it still
    // runs. That makes three lines, with Jam visible only in the log check below.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Gate.Open", "Gate.Demolish", "Gate.Open"}));
    EXPECT_FALSE(listened);
    // An exception thrown by a called method is logged at the Exception level, with the type,
    // method, object name and message.
    EXPECT_EQ(tw.Log().Messages(LogLevel::Exception),
              (std::vector<std::string>{"Event call Door.Jam on 'Gate' failed: jammed"}));
}

// The list holds nine calls and each ends in its own way: three write to the journal, three are
// logged as errors, Jam throws, the disabled one is skipped without a word, and the last switches
// the gate off. No failure stops the calls that follow it.
TEST_F(SceneFileTest, EventCallsPassTheirArgument) {
    Scene* scene = world().CreateScene("Calls");
    auto roots = SceneReader::ReadText(R"({"objects": [
        {"id": "gate", "name": "Gate", "components": [{"type": "Door"}]},
        {"id": "panel", "name": "Panel", "components": [{"type": "Switch", "fields": {"onPress": {"calls": [
            {"target": {"ref": "gate"}, "type": "Door", "method": "SetLabel", "mode": "String", "stringArgument": "open"},
            {"target": {"ref": "gate"}, "type": "Door", "method": "SetCount", "mode": "Int", "intArgument": 3},
            {"target": {"ref": "gate"}, "type": "Door", "method": "Link", "mode": "Object", "objectArgument": {"ref": "panel"}},
            {"target": {"ref": "gate"}, "type": "Door", "method": "SetCount", "mode": "Float", "floatArgument": 1},
            {"target": {"ref": "gate"}, "type": "Door", "method": "Jam"},
            {"target": {"ref": "gate"}, "type": "Door", "method": "Open", "enabled": false},
            {"target": {"ref": "gate"}, "type": "Lamp", "method": "Open"},
            {"target": {"ref": "panel"}, "type": "Door", "method": "Open"},
            {"target": {"ref": "gate"}, "type": "GameObject", "method": "SetActive", "mode": "Bool", "boolArgument": false}
        ]}}}]}
    ]})",
                                       *scene, "calls.scene");
    ASSERT_EQ(roots.size(), 2u);
    Journal().clear();
    roots[1]->GetComponent<Switch>()->onPress.Invoke();
    // Link was given the id of an object and receives that GameObject, hence the name "Panel".
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Gate.SetLabel open", "Gate.SetCount 3", "Gate.Link Panel"}));
    EXPECT_FALSE(roots[0]->activeSelf());  // the last call still ran
    EXPECT_EQ(tw.Log().Messages(LogLevel::Exception),
              (std::vector<std::string>{"Event call Door.Jam on 'Gate' failed: jammed"}));
    // SetCount takes an int, and a Float argument of 1 is not converted even though its value is
    // whole: the method is looked up by the type of the argument. The thrown "jammed" is missing
    // here because it is logged at another level.
    EXPECT_EQ(tw.Errors(), (std::vector<std::string>{
                               "Event call Door.SetCount: Door on 'Gate' has no method SetCount(Single).",
                               "Event call Lamp.Open on 'Gate': the type Lamp is not registered.",
                               "Event call Door.Open: 'Panel' has no Door.",
                           }));
}

// Raises one list with an integer, with a bool and with no value. The first two calls take
// whatever the event carries; the other four bring their own arguments and so behave the same in
// each round.
TEST_F(SceneFileTest, DynamicCallsTakeTheEventsValueAndArgumentCallsSeveral) {
    Scene* scene = world().CreateScene("Calls");
    auto roots = SceneReader::ReadText(R"({"objects": [
        {"id": "gate", "name": "Gate", "components": [{"type": "Door"}]},
        {"id": "panel", "name": "Panel", "components": [{"type": "Switch", "fields": {"onPress": {"calls": [
            {"target": {"ref": "gate"}, "type": "Door", "method": "SetCount", "mode": "Dynamic"},
            {"target": {"ref": "gate"}, "type": "Door", "method": "SetOpen", "mode": "Dynamic"},
            {"target": {"ref": "gate"}, "type": "Door", "method": "Hang", "mode": "Arguments", "arguments": ["hook", 2, true]},
            {"target": {"ref": "gate"}, "type": "Door", "method": "Hang", "mode": "Arguments", "arguments": ["hook"]},
            {"target": {"ref": "gate"}, "type": "Door", "method": "Mount", "mode": "Object", "objectArgument": {"ref": "panel"}},
            {"target": {"ref": "gate"}, "type": "Door", "method": "SetCount", "mode": "Arguments", "arguments": [4]}
        ]}}}]}
    ]})",
                                       *scene, "calls.scene");
    ASSERT_EQ(roots.size(), 2u);
    // The call to Hang with one argument instead of three is not noticed while loading; it is
    // reported each time the event is raised.
    ASSERT_TRUE(tw.Errors().empty()) << tw.Errors()[0];
    const EventList& onPress = roots[1]->GetComponent<Switch>()->onPress;
    // An integer reaches the integer method only; a bool reaches the bool one.
    const struct {
        Value value;
        std::vector<std::string> journal;
        std::vector<std::string> errors;
    } cases[] = {
        {Value(7),
         {"Gate.SetCount 7", "Gate.Hang hook 2 locked", "Gate.Mount Panel", "Gate.SetCount 4"},
         {"Event call Door.SetOpen: Door on 'Gate' has no method SetOpen(Int32)."}},
        {Value(true),
         {"Gate.SetOpen true", "Gate.Hang hook 2 locked", "Gate.Mount Panel", "Gate.SetCount 4"},
         {"Event call Door.SetCount: Door on 'Gate' has no method SetCount(Boolean)."}},
    };
    for (const auto& c : cases) {
        // The same list is raised again for each row, so the journal and the log must both start
        // empty.
        Journal().clear();
        tw.Log().Clear();
        onPress.Invoke(c.value);
        EXPECT_EQ(Journal(), c.journal);
        EXPECT_EQ(tw.Errors(),
                  (std::vector<std::string>{c.errors[0],
                                            "Event call Door.Hang: Door on 'Gate' has no method Hang(1 arguments)."}));
    }
    // Raised without a value, the dynamic calls have nothing to pass.
    Journal().clear();
    tw.Log().Clear();
    onPress.Invoke();
    // A scene object handed to a method that takes a transform arrives as its transform, and a
    // single argument goes to a one-parameter method as the value itself.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Gate.Hang hook 2 locked", "Gate.Mount Panel", "Gate.SetCount 4"}));
    // Calls run in list order, so the first error belongs to the first dynamic call, SetCount. A
    // missing value gets its own message and is not treated as a missing method.
    EXPECT_EQ(tw.Errors().front(), "Event call Door.SetCount: the event carries no value to pass.");
}

TEST_F(SceneFileTest, TemplateCopiesPointIntoThemselves) {
    LoadCorridor();
    GameObject* original = Resources::Load<GameObject>("Props/Lamp");
    ASSERT_NE(original, nullptr);
    EXPECT_EQ(GameObject::Find("Lamp"), nullptr);  // templates are not scene objects
    Journal().clear();

    GameObject* a = Instantiate(original);
    // This overload also places the copy: it ends up at (5, 0, 0), while the children keep their
    // positions relative to it.
    GameObject* b = Instantiate(original, Vector3(5, 0, 0), math::Identity);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->Name(), "Lamp(Clone)");
    EXPECT_EQ(a->scene(), world().ActiveScene());
    EXPECT_EQ(b->transform()->Position(), Vector3(5, 0, 0));
    // References between parts of the template must lead to the matching parts of the same copy,
    // not to the template and not to the other copy. This is checked for an object, a component, a
    // list entry, an event target and a reference from child back to root.
    for (GameObject* copy : {a, b}) {
        GameObject* bulb = copy->transform()->Find("Bulb")->gameObject();
        EXPECT_EQ(bulb->transform()->LocalPosition(), Vector3(0, 0.5f, 0));
        Switch* sw = copy->GetComponent<Switch>();
        EXPECT_EQ(sw->doorObject.Get(), bulb);
        EXPECT_EQ(sw->door.Get(), bulb->GetComponent<Door>());
        EXPECT_EQ(sw->lamps.at(0).Get(), bulb);
        EXPECT_EQ(sw->onPress.calls.at(0).target.Get(), bulb);
        EXPECT_EQ(bulb->GetComponent<Door>()->target.Get(), copy);
        EXPECT_EQ(bulb->GetComponent<Door>()->speed, 7.0f);
    }
    // The template itself still points at its own parts.
    EXPECT_EQ(original->GetComponent<Switch>()->doorObject->transform()->Parent()->gameObject(), original);
    // Each copy woke once its fields were in place.
    EXPECT_EQ(Journal(), (std::vector<std::string>{
                             "Lamp(Clone).Switch.Awake door=Bulb", "Bulb.Door.Awake speed=7 target=Lamp(Clone)",
                             "Lamp(Clone).Switch.Awake door=Bulb", "Bulb.Door.Awake speed=7 target=Lamp(Clone)"}));
    // Both copies have a Bulb, and only one of them may answer. A single line shows that the call
    // went to one object.
    Journal().clear();
    a->GetComponent<Switch>()->onPress.Invoke();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Bulb.Open"}));

    // A copy of a live copy refers into the new copy as well.
    GameObject* c = Instantiate(a);
    // Here the source is a scene object and not a template, and its references are redirected in
    // the same way.
    EXPECT_EQ(c->GetComponent<Switch>()->doorObject.Get(), c->transform()->Find("Bulb")->gameObject());
}

// Places a template under an id, overrides parts of it, and refers to it from other entries. "ref"
// alone means the placed root; "ref" with "path" walks down from there by child names. The last
// entry asks for a child that does not exist.
TEST_F(SceneFileTest, ScenesCanPlaceTemplates) {
    Scene* scene = world().CreateScene("Inline");
    auto roots = SceneReader::ReadText(R"({"objects": [
        {"id": "a", "template": "Props/Lamp", "name": "Porch Lamp", "transform": {"position": [1, 2, 3]},
         "components": [{"type": "Switch", "fields": {"color": "blue"}}]},
        {"name": "Watcher", "components": [{"type": "Switch", "fields": {"doorObject": {"ref": "a"}}}]},
        {"name": "Inside", "components": [{"type": "Switch", "fields": {"doorObject": {"ref": "a", "path": "Bulb"},
                                                                         "door": {"ref": "a", "path": "Bulb"}}}]},
        {"name": "Astray", "components": [{"type": "Switch", "fields": {"doorObject": {"ref": "a", "path": "Bulb/Filament"}}}]}
    ]})",
                                       *scene, "inline.scene");
    ASSERT_EQ(roots.size(), 4u);
    EXPECT_EQ(roots[0]->Name(), "Porch Lamp");
    EXPECT_EQ(roots[0]->transform()->LocalPosition(), Vector3(1, 2, 3));
    ASSERT_EQ(roots[0]->GetComponents<Switch>().size(), 1u);  // the entry set fields of the copy's Switch
    // Only color was given in the entry. The doorObject from the template is still set, so an
    // override touches just the fields it names.
    EXPECT_EQ(roots[0]->GetComponent<Switch>()->color, WireColor::blue);
    EXPECT_EQ(roots[0]->GetComponent<Switch>()->doorObject->Name(), "Bulb");
    // The id belongs to the placed copy, so a reference to it gives the renamed object in the
    // scene and not the template.
    EXPECT_EQ(roots[1]->GetComponent<Switch>()->doorObject.Get(), roots[0]);
    // A path below an id reaches into the copy: the object, or its component of the field's type.
    GameObject* bulb = roots[0]->transform()->Find("Bulb")->gameObject();
    EXPECT_EQ(roots[2]->GetComponent<Switch>()->doorObject.Get(), bulb);
    EXPECT_EQ(roots[2]->GetComponent<Switch>()->door.Get(), bulb->GetComponent<Door>());
    // An unresolved path leaves the field null, and the object holding it is still created, which
    // is why there are four roots.
    EXPECT_EQ(roots[3]->GetComponent<Switch>()->doorObject.Get(), nullptr);
    ASSERT_EQ(tw.Errors().size(), 1u);
    EXPECT_NE(tw.Errors().front().find("'a' has nothing at 'Bulb/Filament'"), std::string::npos) << tw.Errors().front();
}

// The reader refuses malformed documents with a clear message and builds nothing.
TEST_F(SceneFileTest, MalformedDocumentsAreRefusedWhole) {
    // Each row pairs a document with the start of the message expected for it. The JSON rows stop
    // after "not valid JSON: " because the parser's own words follow. The row with two ids uses
    // numbers at different depths: an id may be a number, and it must be unique in the whole
    // document, not just among siblings.
    struct Row {
        const char* text;
        const char* message;
    } rows[] = {
        {"", "bad.scene: not valid JSON: "},
        {"{\"objects\": [", "bad.scene: not valid JSON: "},
        {"[]", "bad.scene: document: must be a JSON object with an \"objects\" array"},
        {"{\"objects\": {}}", "bad.scene: objects: must be an array of objects"},
        {"{\"objects\": [1]}", "bad.scene: objects[0]: an object entry must be a JSON object"},
        {"{\"objects\": [{\"name\": 5}]}", "bad.scene: objects[0].name: must be a string"},
        {"{\"objects\": [{\"layer\": 40}]}", "bad.scene: objects[0].layer: must be between 0 and 31"},
        {"{\"objects\": [{\"transform\": {\"position\": [1, 2]}}]}",
         "bad.scene: objects[0].transform.position: must be an array of 3 numbers"},
        {"{\"objects\": [{\"components\": [{\"fields\": {}}]}]}",
         "bad.scene: objects[0].components[0].type: must name the component type"},
        {"{\"objects\": [{\"id\": 1}, {\"children\": [{\"id\": 1}]}]}",
         "bad.scene: objects[1].children[0].id: the id '1' is used twice"},
        {"{\"objects\": [{\"children\": [{\"children\": 3}]}]}",
         "bad.scene: objects[0].children[0].children: must be an array"},
    };
    // One scene serves for all rows, so the root count after the loop shows that none of the
    // refused documents left an object behind, even where an earlier entry was valid.
    Scene* scene = world().CreateScene("Bad");
    for (const auto& row : rows) {
        try {
            SceneReader::ReadText(row.text, *scene, "bad.scene");
            // Reached only when ReadText returns without throwing. The failure is recorded and the
            // loop goes on to the next row.
            ADD_FAILURE() << "accepted: " << row.text;
        } catch (const SceneFormatError& e) {
            // rfind with position 0 can match only at the start, so this tests whether the message
            // begins with the expected text.
            EXPECT_EQ(std::string(e.what()).rfind(row.message, 0), 0u) << e.what();
        }
    }
    EXPECT_EQ(scene->RootCount(), 0);

    // Valid JSON, with 70 levels of children around one empty object, so it is refused for its
    // depth and not for its syntax.
    std::string deep;
    for (int i = 0; i < 70; ++i) deep += "{\"children\": [";
    deep += "{}";
    for (int i = 0; i < 70; ++i) deep += "]}";
    EXPECT_THROW(SceneReader::ReadText("{\"objects\": [" + deep + "]}", *scene, "deep.scene"), SceneFormatError);
    // A long run of opening brackets must end in the same kind of exception. A parser that
    // recursed once per bracket without a limit could exhaust the stack here.
    EXPECT_THROW(SceneReader::ReadText(std::string(100000, '['), *scene, "brackets.scene"), SceneFormatError);
    EXPECT_EQ(scene->RootCount(), 0);
}

// Misspelt keys at every level of a document load as before but are each reported once per file,
// with the file and the JSON path of their first place; the values they held are not applied.
TEST_F(SceneFileTest, UnknownKeysWarnOncePerKeyWithTheirPlace) {
    // The text holds nine misspelt places but only seven warnings are expected: "transfrom" occurs
    // in A and B and "sped" in both Doors of B, and each is reported only at its first place.
    Scene* scene = world().CreateScene("Misspelt");
    auto roots = SceneReader::ReadText(R"({"objects": [
        {"name": "A", "transfrom": {"position": [1, 2, 3]},
         "components": [{"type": "Door", "fileds": {"speed": 9}},
                        {"type": "Switch", "fields": {"hinge": {"angel": 30, "axis": [1, 0, 0]}, "colour": "red"}}]},
        {"name": "B", "transfrom": {}, "transform": {"postion": [0, 1, 0]},
         "components": [{"type": "Door", "fields": {"sped": 2, "speed": 4}}, {"type": "Door", "fields": {"sped": 3}}]}
      ], "object": []})",
                                       *scene, "misspelt.scene");
    ASSERT_EQ(roots.size(), 2u);
    // The order shows two passes. Keys of the document, entries, components and transforms come
    // first for the whole file, and only then the fields, so objects[1].transform.postion stands
    // before objects[0].components[1].hinge.angel.
    EXPECT_EQ(
        tw.Log().Messages(LogLevel::Warning),
        (std::vector<std::string>{
            "misspelt.scene: document.object: 'object' is not a key of a scene document; it is ignored",
            "misspelt.scene: objects[0].transfrom: 'transfrom' is not a key of an object entry; it is ignored",
            "misspelt.scene: objects[0].components[0].fileds: 'fileds' is not a key of a component entry; it is "
            "ignored",
            "misspelt.scene: objects[1].transform.postion: 'postion' is not a key of a transform; it is ignored",
            "misspelt.scene: objects[0].components[1].hinge.angel: 'angel' is not a stored field of Hinge; it is "
            "ignored",
            "misspelt.scene: objects[0].components[1].colour: 'colour' is not a stored field of Switch; it is ignored",
            "misspelt.scene: objects[1].components[0].sped: 'sped' is not a stored field of Door; it is ignored",
        }));
    EXPECT_EQ(tw.Errors(), std::vector<std::string>{});
    // The position under "transfrom" was dropped, so the default stays. The next check is the same
    // for "fileds": speed keeps 1 and not 9.
    EXPECT_EQ(roots[0]->transform()->LocalPosition(), Vector3(0, 0, 0));
    EXPECT_EQ(roots[0]->GetComponent<Door>()->speed, 1.0f);
    EXPECT_EQ(roots[0]->GetComponent<Switch>()->hinge.axis, Vector3(1, 0, 0));  // the known field beside it
    // The known key beside the misspelt one is still applied.
    EXPECT_EQ(roots[1]->GetComponent<Door>()->speed, 4.0f);

    // A second file reports its own.
    tw.Log().Clear();
    // The same misspelt key as in the first file is warned about again, so the record of reported
    // keys does not carry over from one file to the next.
    SceneReader::ReadText(R"({"objects": [{"name": "C", "transfrom": {}}]})", *scene, "other.scene");
    EXPECT_EQ(tw.Log().Messages(LogLevel::Warning).size(), 1u);
}

// Every prefix and many single-byte changes of a real scene either load or are refused with an
// error; none crashes or leaks half-built objects past an error.
TEST_F(SceneFileTest, DamagedScenesNeverCrashTheReader) {
    // Uses the real Corridor file, which reaches more of the reader than a small inline text
    // would. The iterators copy the bytes as they are, without skipping white space.
    std::ifstream in(std::filesystem::path(murel::test::AssetsDir()) / "Tests" / "Scenes" / "Corridor.scene");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(text.empty());
    // A plain char array with no terminator added, so sizeof gives the number of replacements, 12.
    // It mixes JSON punctuation with bytes that do not belong there, among them a zero byte and
    // 0xff.
    const char replacements[] = {'{', '}', '[', ']', '"', ',', ':', '0', 'x', ' ', '\0', '\xff'};
    int loaded = 0, refused = 0;
    // Takes every seventh position to keep the run short. As 7 and 12 share no factor, the
    // positions step through all the replacements in turn, given enough text.
    for (std::size_t i = 0; i < text.size(); i += 7) {
        for (int k = 0; k < 3; ++k) {
            // Round 0 cuts the text off before position i; at i = 0 that is the empty document.
            // Rounds 1 and 2 keep the length and change one byte: at i = 14 they pick entries 15 %
            // 12 = 3, a closing bracket, and 16 % 12 = 4, a quote.
            std::string damaged = k == 0 ? text.substr(0, i) : text;
            if (k > 0) damaged[i] = replacements[(i + static_cast<std::size_t>(k)) % sizeof replacements];
            // A new scene for each attempt, so that objects from a text that did load cannot be
            // counted against a later refusal.
            Scene* scene = world().CreateScene("Damaged");
            try {
                SceneReader::ReadText(damaged, *scene, "damaged.scene");
                ++loaded;
            } catch (const Error&) {
                ++refused;
                // A refusal must leave the scene empty, even when the damage sits near the end of
                // the text, behind entries that were fine.
                EXPECT_EQ(scene->RootCount(), 0);
            }
        }
    }
    // Both outcomes must have occurred. If the reader refused everything, or accepted everything,
    // the loop would prove little.
    EXPECT_GT(refused, 0);
    EXPECT_GT(loaded, 0);
}

}  // namespace
