#pragma once
// A small UI scene for tests: an 800x600 screen, an overlay canvas and a dispatcher, with
// helpers to add rectangles and to send pointer events that are dispatched by stepping a frame.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"
#include "engine/view/Screen.h"
#include "tests/support/TestWorld.h"

namespace murel::test {

class UiTest : public WorldTest {
protected:
    engine::Canvas* canvas = nullptr;
    engine::EventSystem* events = nullptr;

    void SetUp() override {
        engine::Screen::SetSize(800, 600);
        auto* es = engine::GameObject::Create("EventSystem");
        events = es->AddComponent<engine::EventSystem>();
        canvas = NewCanvas("Canvas");
    }

    engine::Canvas* NewCanvas(const std::string& name) {
        auto* go = engine::GameObject::Create(name);
        engine::RectTransform::Of(go);
        return go->AddComponent<engine::Canvas>();
    }

    // A rectangle of `size` centred at `centre` (canvas units from the parent's centre).
    engine::GameObject* Rect(const std::string& name, engine::GameObject* parent, engine::Vector2 centre,
                             engine::Vector2 size) {
        auto* go = engine::GameObject::Create(name);
        auto* rt = engine::RectTransform::Of(go);
        go->transform()->SetParent(parent->transform(), false);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(centre);
        return go;
    }
    engine::GameObject* ImageRect(const std::string& name, engine::GameObject* parent, engine::Vector2 centre,
                                  engine::Vector2 size) {
        auto* go = Rect(name, parent, centre, size);
        go->AddComponent<engine::Image>();
        return go;
    }

    // Pointer events, dispatched in the next frame.
    void Down(int id, engine::Vector2 p) { events->PointerDown(id, p); }
    void Move(int id, engine::Vector2 p) { events->PointerMove(id, p); }
    void Up(int id, engine::Vector2 p) { events->PointerUp(id, p); }
    void Tap(int id, engine::Vector2 p) {
        Down(id, p);
        Up(id, p);
        Step();
    }
};

}  // namespace murel::test
