#pragma once
// Drawable UI elements. A Graphic has a colour and may take pointer input (raycastTarget):
// the UI event dispatcher finds the topmost such graphic under a pointer. A fully transparent
// graphic still takes input, which is how invisible touch areas are made.
#include <string>

#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class Canvas;

class Graphic : public UIBehaviour {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    // The nearest enabled canvas on this object or above it; null when not on a canvas.
    Canvas* canvas() const;
    // Colour alpha times the opacity of the canvas groups over it.
    float EffectiveAlpha() const;

    // Adds the UI rectangle when the object has none (scene data lists its own).
    void Awake() override;
};

// A picture for images: a named texture region of a given pixel size.
class Sprite : public Object {
public:
    explicit Sprite(std::string name = "Sprite", Vector2 size = {0, 0}) : Object(std::move(name)), size(size) {}
    Vector2 size;
};

class Image : public Graphic {
public:
    enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    Ref<Sprite> sprite;
    Type type = Type::Simple;
    // Share shown of a Filled image, 0..1.
    float fillAmount = 1.0f;
    bool preserveAspect = false;
};

}  // namespace engine
