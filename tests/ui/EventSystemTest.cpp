/*
 * Drives the event system with simulated pointers over small UI scenes and checks which object is
 * hit and which handlers run, in which order. Down, Move and Up are followed by Step before the
 * log is read, while Tap is complete in itself. Recorder components append to one log in the
 * fixture, so whole sequences across several objects can be compared. Pointer positions are screen
 * coordinates with the canvas centre at (400, 300), whereas rectangles are placed relative to the
 * centre of their parent.
 */
#include <gtest/gtest.h>

#include "engine/view/Camera.h"
#include "tests/ui/UiTestScene.h"

using namespace engine;
using murel::test::UiTest;

namespace {

using Log = std::vector<std::string>;

// Records every pointer event it gets as "name.event".
struct Recorder : UIBehaviour,
                  IPointerDownHandler,
                  IPointerUpHandler,
                  IPointerClickHandler,
                  IDragHandler,
                  IPointerEnterHandler,
                  IPointerExitHandler {
    // Must be set before the first event arrives, because Note writes through it unchecked; Record
    // does this right after adding the component.
    Log* log = nullptr;
    std::vector<Vector2> deltas;
    void Note(const char* what) { log->push_back(gameObject()->Name() + "." + what); }
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData&) override { Note("click"); }
    void OnDrag(PointerEventData& e) override {
        Note("drag");
        deltas.push_back(e.delta);
    }
    void OnPointerEnter(PointerEventData&) override { Note("enter"); }
    void OnPointerExit(PointerEventData&) override { Note("exit"); }
};

}  // namespace

class DispatchTest : public UiTest {
protected:
    Log log;
    // The recorders share one log, which shows the order of events between objects as well as
    // within one.
    Recorder* Record(GameObject* go) {
        auto* r = go->AddComponent<Recorder>();
        r->log = &log;
        return r;
    }
};

TEST_F(DispatchTest, TopmostGraphicIsTheLastDrawn) {
    GameObject* back = ImageRect("back", canvas->gameObject(), {0, 0}, {200, 200});
    GameObject* child = ImageRect("child", back, {0, 0}, {50, 50});
    GameObject* front = ImageRect("front", canvas->gameObject(), {50, 0}, {50, 50});
    // "front" spans x from 425 to 475 and so contains 450. "child" spans 375 to 425 and contains
    // 400, and 340 lies in "back" alone, which starts at 300.
    EXPECT_EQ(EventSystem::RaycastTopmost({450, 300}), front);
    EXPECT_EQ(EventSystem::RaycastTopmost({400, 300}), child);
    EXPECT_EQ(EventSystem::RaycastTopmost({340, 300}), back);
    EXPECT_EQ(EventSystem::RaycastTopmost({10, 10}), nullptr);

    // With no sorting order set, the canvas made later is hit first. An order of -1 puts it below
    // the first canvas, so "child" is found again at the same point.
    Canvas* over = NewCanvas("over");
    GameObject* top = ImageRect("top", over->gameObject(), {0, 0}, {10, 10});
    EXPECT_EQ(EventSystem::RaycastTopmost({400, 300}), top);
    over->sortingOrder = -1;
    EXPECT_EQ(EventSystem::RaycastTopmost({400, 300}), child);
}

TEST_F(DispatchTest, HiddenDisabledNonTargetAndBlockedGraphicsAreSkipped) {
    GameObject* back = ImageRect("back", canvas->gameObject(), {0, 0}, {200, 200});
    GameObject* front = ImageRect("front", canvas->gameObject(), {0, 0}, {100, 100});
    struct Case {
        const char* name;
        std::function<void()> apply, undo;
    };
    Image* img = front->GetComponent<Image>();
    CanvasGroup* group = front->AddComponent<CanvasGroup>();
    std::vector<Case> cases = {
        {"inactive", [&] { front->SetActive(false); }, [&] { front->SetActive(true); }},
        {"disabled", [&] { img->SetEnabled(false); }, [&] { img->SetEnabled(true); }},
        {"not a target", [&] { img->raycastTarget = false; }, [&] { img->raycastTarget = true; }},
        {"blocking group", [&] { group->blocksRaycasts = false; }, [&] { group->blocksRaycasts = true; }},
    };
    EXPECT_EQ(EventSystem::RaycastTopmost({400, 300}), front);
    // Each change is undone before the next case, so a case shows the effect of one condition
    // alone. The object behind must then be found in place of "front".
    for (auto& c : cases) {
        c.apply();
        EXPECT_EQ(EventSystem::RaycastTopmost({400, 300}), back) << c.name;
        c.undo();
    }
    // Transparent graphics still take input; a disabled group does nothing.
    img->color = Color::Clear();
    // This setting would hide "front" from input, as the table showed. It has no effect here
    // because the group is disabled on the next line.
    group->blocksRaycasts = false;
    group->SetEnabled(false);
    EXPECT_EQ(EventSystem::RaycastTopmost({400, 300}), front);
    // A group that ignores its parents lets its own children be hit again.
    group->SetEnabled(true);
    // "inner" spans 390 to 410 and is hit at 400 although its parent's group lets input through.
    // At 440 there is just "front", which that group still excludes, so "back" is hit.
    GameObject* inner = ImageRect("inner", front, {0, 0}, {20, 20});
    inner->AddComponent<CanvasGroup>()->ignoreParentGroups = true;
    EXPECT_EQ(EventSystem::RaycastTopmost({400, 300}), inner);
    EXPECT_EQ(EventSystem::RaycastTopmost({440, 300}), back);
}

TEST_F(DispatchTest, EventsReachTheNearestHandlerAndThePressedObjectKeepsThePointer) {
    GameObject* button = Rect("button", canvas->gameObject(), {0, 0}, {100, 100});
    ImageRect("label", button, {0, 0}, {100, 100});  // the graphic hit is a child without handlers
    Recorder* rec = Record(button);
    GameObject* other = ImageRect("other", canvas->gameObject(), {200, 0}, {100, 100});
    Record(other);

    Down(0, {400, 300});
    Step();
    EXPECT_EQ(log, (Log{"button.enter", "button.down"}));
    log.clear();
    // Dragging off the button: the drags stay with it, the hover moves.
    Move(0, {410, 300});
    // The first move stays on the button, which ends at 450, and gives a drag alone. The second
    // enters "other", which starts at 550, so the hover changes before the drag is sent. Its delta
    // runs from (410, 300) to (600, 320), which is (190, 20).
    Move(0, {600, 320});
    Step();
    EXPECT_EQ(log, (Log{"button.drag", "button.exit", "other.enter", "button.drag"}));
    ASSERT_EQ(rec->deltas.size(), 2u);
    EXPECT_EQ(rec->deltas[0], Vector2(10, 0));
    EXPECT_EQ(rec->deltas[1], Vector2(190, 20));
    log.clear();
    // Released elsewhere: the button gets its release but no click; the finger leaves.
    Up(0, {600, 320});
    Step();
    // The release goes to the object that was pressed, not to the one under the pointer. As the
    // two differ, no click follows.
    EXPECT_EQ(log, (Log{"button.up", "other.exit"}));
    log.clear();
    Tap(1, {400, 300});
    EXPECT_EQ(log, (Log{"button.enter", "button.down", "button.up", "button.click", "button.exit"}));
}

TEST_F(DispatchTest, TwoPointersAreTrackedApart) {
    GameObject* a = ImageRect("a", canvas->gameObject(), {-200, 0}, {100, 100});
    GameObject* b = ImageRect("b", canvas->gameObject(), {200, 0}, {100, 100});
    Record(a);
    Record(b);
    // The calls of both pointers are interleaved and handled in that order by a single Step. If
    // they shared their press state, the release of pointer 1 would end the drag on "a", and the
    // last "a.drag" would be absent.
    Down(0, {200, 300});
    Down(1, {600, 300});
    Move(0, {205, 300});
    Up(1, {600, 300});
    Move(0, {210, 300});
    Step();
    EXPECT_EQ(log, (Log{"a.enter", "a.down", "b.enter", "b.down", "a.drag", "b.up", "b.click", "b.exit", "a.drag"}));
    // Pointer 0 was never released, so one press is still held.
    EXPECT_EQ(events->PressedPointerCount(), 1);
}

TEST_F(DispatchTest, DisabledHandlersGetNothingAndAPressSelectsTheSelectable) {
    GameObject* go = ImageRect("b", canvas->gameObject(), {0, 0}, {100, 100});
    auto* button = go->AddComponent<Button>();
    Recorder* rec = Record(go);
    // Only the recorder is disabled. The Button on the same object stays active, so the press
    // still selects it while the log remains empty.
    rec->SetEnabled(false);
    Tap(0, {400, 300});
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(events->currentSelectedGameObject(), go);
    // A press on an empty spot clears the selection. The next tap starts from none, so a null
    // result shows that a Button that is not interactable is not selected.
    Tap(0, {10, 10});
    EXPECT_EQ(events->currentSelectedGameObject(), nullptr);
    button->SetInteractable(false);
    Tap(0, {400, 300});
    EXPECT_EQ(events->currentSelectedGameObject(), nullptr);
}

TEST_F(DispatchTest, MouseHoverStaysAfterReleaseWhileATouchLeaves) {
    GameObject* go = ImageRect("b", canvas->gameObject(), {0, 0}, {100, 100});
    Record(go);
    // Pointer -1 acts as the mouse here. Its move alone causes the enter, so the tap does not add
    // a second one, and no exit follows the release.
    Move(-1, {400, 300});
    Step();
    Tap(-1, {400, 300});
    EXPECT_EQ(log, (Log{"b.enter", "b.down", "b.up", "b.click"}));
    EXPECT_TRUE(events->IsPointerOverGameObject(-1));
    Move(-1, {10, 10});
    Step();
    EXPECT_EQ(log.back(), "b.exit");
}

TEST_F(DispatchTest, CancelReleasesWithoutClickAndDisablingTheDispatcherLetsGo) {
    GameObject* go = ImageRect("b", canvas->gameObject(), {0, 0}, {100, 100});
    Record(go);
    Down(0, {400, 300});
    Step();
    // The pointer is still over the object, so an ordinary release would have clicked. A cancel
    // gives the release and the exit without the click.
    events->PointerCancel(0);
    Step();
    EXPECT_EQ(log, (Log{"b.enter", "b.down", "b.up", "b.exit"}));
    log.clear();
    Down(0, {400, 300});
    Step();
    // The log is checked without another Step, so disabling has to release the held pointer at
    // once.
    events->SetEnabled(false);
    EXPECT_EQ(log, (Log{"b.enter", "b.down", "b.up", "b.exit"}));
    EXPECT_EQ(EventSystem::current(), nullptr);
}

TEST_F(DispatchTest, AFailingHandlerIsLoggedAndTheOthersStillRun) {
    struct Thrower : UIBehaviour, IPointerDownHandler {
        void OnPointerDown(PointerEventData&) override { throw std::runtime_error("boom"); }
    };
    GameObject* go = ImageRect("b", canvas->gameObject(), {0, 0}, {100, 100});
    // Added ahead of the recorder on the same object, so the recorded "b.down" shows that the
    // exception did not keep the event from the other handler.
    go->AddComponent<Thrower>();
    Record(go);
    Tap(0, {400, 300});
    EXPECT_EQ(log, (Log{"b.enter", "b.down", "b.up", "b.click", "b.exit"}));
    EXPECT_TRUE(tw.Log().Contains(LogLevel::Exception, "boom"));
}

TEST_F(DispatchTest, WorldCanvasesAreHitThroughTheMainCamera) {
    auto* camGo = GameObject::Create("main camera");
    // The tag is what marks this camera as the main one.
    camGo->SetTag("MainCamera");
    camGo->AddComponent<Camera>();
    Canvas* world = NewCanvas("world canvas");
    world->SetRenderMode(RenderMode::WorldSpace);
    world->transform()->SetPosition({0, 0, 10});
    // At this scale 200 canvas units become 2 world units, small enough that the screen corner at
    // (10, 10) misses the panel from 10 units away.
    world->transform()->SetLocalScale(Vector3(0.01f));
    GameObject* panel = ImageRect("panel", world->gameObject(), {0, 0}, {200, 200});  // 2 x 2 units
    // Takes the screen canvas out of the scene, so that a hit can come from the world canvas
    // alone.
    canvas->gameObject()->SetActive(false);
    EXPECT_EQ(EventSystem::RaycastTopmost({400, 300}), panel);
    EXPECT_EQ(EventSystem::RaycastTopmost({10, 10}), nullptr);
    // The panel stays at depth 10 while the camera moves to 20, still facing away from it, so the
    // same screen point no longer hits.
    camGo->transform()->SetPosition({0, 0, 20});  // now behind the camera
    EXPECT_EQ(EventSystem::RaycastTopmost({400, 300}), nullptr);
}
