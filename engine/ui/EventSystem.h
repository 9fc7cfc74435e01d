#pragma once
// The UI event dispatcher. The front end (or a test) hands it pointer events: a pointer id
// (touches are 0 and up, the mouse is negative), a screen position in pixels from the bottom-left
// corner and a button. They queue up and are dispatched in the dispatcher's Update, at
// order::PointerDispatch: after the input layer's frame counter and before the on-screen
// controls, so a button pressed or released by a pointer posts that edge in the same frame.
//
// For each event the dispatcher finds the topmost graphic that takes pointer input under the
// point: root canvases from the top (overlay above camera and world canvases, then higher
// sorting order, then the one enabled later), inside a canvas the graphic drawn last
// (later siblings and children over earlier ones); inactive objects, disabled graphics,
// graphics with raycastTarget off and everything inside a canvas group that blocks input are
// skipped. Events go to the handlers on the hit object or its nearest ancestor that has one
// (handlers are the interfaces below, implemented by enabled components on active objects):
//  - pressed: OnPointerDown; the object that took it keeps the pointer: its drags and its
//    release go to it wherever the pointer moves, until that pointer lifts;
//  - dragged: OnDrag to the object that took drags at the press, for every move of a pressed
//    pointer; PointerEventData::delta is the movement since that pointer's previous event;
//  - released: OnPointerUp to the pressed object; clicked: OnPointerClick when the release
//    happens over that same object;
//  - entered / exited: OnPointerEnter / OnPointerExit along the hierarchy between the old and the
//    new hovered object, on every event; a touch exits when it lifts, the mouse stays.
// A press selects the nearest interactable Selectable above the hit (or clears the selection).
//
// The keyboard drives the same widgets: the arrow keys move the selection to the nearest
// interactable widget in that direction (left and right first step a slider's value), Enter
// submits the selected widget (a click on a button, a flip of a switch, opening a drop-down
// list or choosing its item). While a drop-down list is open only its items are reached.
// Back (Backspace) closes an open list, else presses the reachable button marked `cancel`
// (a page's Back, the pause menu's Resume). A game controller drives them the same way: its
// d-pad or left stick moves, South is Enter and East is Back.
#include <string>
#include <limits>
#include <vector>

#include "engine/core/ExecutionOrder.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class Camera;
class GameObject;

enum class PointerButton { Left = 0, Right = 1, Middle = 2 };

struct PointerEventData {
    int pointerId = 0;
    Vector2 position{0.0f};
    // Movement since this pointer's previous event, in pixels.
    Vector2 delta{0.0f};
    PointerButton button = PointerButton::Left;
    Vector2 pressPosition{0.0f};
    // The camera of the canvas hit, null for overlay canvases.
    Camera* pressEventCamera = nullptr;
    Camera* enterEventCamera = nullptr;
    // What the pointer is over now (the graphic hit), the object that took its press, and
    // the object that takes its drags.
    GameObject* pointerCurrentRaycast = nullptr;
    GameObject* pointerPress = nullptr;
    GameObject* pointerDrag = nullptr;
    bool dragging = false;
};

struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
struct IPointerEnterHandler {
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
struct IPointerExitHandler {
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};

class EventSystem : public UIBehaviour {
public:
    static constexpr int Order = order::PointerDispatch;

    EventSystem();

    // The dispatcher in charge: the first enabled one; null when none is.
    static EventSystem* current();

    // Queue pointer events; they are dispatched in the next Update of this dispatcher.
    void PointerDown(int pointerId, Vector2 position, PointerButton button = PointerButton::Left);
    void PointerMove(int pointerId, Vector2 position);
    void PointerUp(int pointerId, Vector2 position);
    // The pointer is gone without a release over anything (touch cancelled, window left):
    // the pressed object gets its release, nothing is clicked. Every pressed pointer is
    // cancelled this way when the application loses the focus (the platform reports no release
    // for a finger held while another program or a call took over) and when the dispatcher is
    // disabled.
    void PointerCancel(int pointerId);

    // Dispatches the queued events now (Update does this).
    void Process();

    // The topmost graphic that takes pointer input at a screen point, and the camera of its canvas.
    static GameObject* RaycastTopmost(Vector2 screen, Camera** eventCamera = nullptr);

    GameObject* currentSelectedGameObject() const { return selected_.Get(); }
    void SetSelectedGameObject(GameObject* go) { selected_ = go; }
    // Is the pointer currently over a UI graphic?
    bool IsPointerOverGameObject(int pointerId) const;
    // Pointers currently pressed.
    int PressedPointerCount() const;

    void Update() override;
    // One frame of keyboard and pad driving (Update does this after the pointer events).
    void Navigate();
    void OnEnable() override;
    void OnDisable() override;

    // The object that would receive an event of handler type I for a hit on `go`: `go` or its
    // nearest ancestor with an enabled component implementing I.
    template <typename I>
    static GameObject* GetEventHandler(GameObject* go);

private:
    enum class Kind { Down, Move, Up, Cancel };
    struct Queued {
        Kind kind;
        int pointerId;
        Vector2 position;
        PointerButton button;
    };
    // Objects from a pointer's target up to its root that a pointer keeps room for.
    static constexpr std::size_t HoverDepth = 16;
    // Pointer records made with the dispatcher.
    static constexpr std::size_t ReadyPointers = 11;
    struct Pointer {
        int id = 0;
        bool known = false;
        bool pressed = false;
        bool eligibleForClick = false;
        Vector2 position{0.0f};
        Vector2 pressPosition{0.0f};
        PointerButton button = PointerButton::Left;
        Ref<GameObject> press, drag, enter;
        Ref<Camera> pressCamera;
        std::vector<Ref<GameObject>> hovered;  // the enter chain, nearest first
    };

    // The id of a lifted finger's record, kept to be taken by the next new pointer.
    static constexpr int FreePointer = std::numeric_limits<int>::min();
    Pointer& PointerState(int id);
    // Dispatches what is queued, then cancels every pointer still pressed.
    void LetGoOfEveryPointer();
    void Dispatch(const Queued& q);
    void UpdateHover(Pointer& p, PointerEventData& e, GameObject* target);
    void Fill(PointerEventData& e, const Pointer& p) const;

    std::vector<Queued> queue_;
    std::vector<Queued> processing_;
    std::vector<Pointer> pointers_;
    Ref<GameObject> selected_;
    bool dispatching_ = false;
    int focusHandler_ = -1;
};

// Sends an event to every enabled handler of type I on `go`; true when one was there.
template <typename I, typename F>
bool ExecuteOn(GameObject* go, F&& call);

}  // namespace engine

#include "engine/ui/EventSystem.inl"
