#pragma once
// Text components.
//  - Text: the basic UI label, drawn on a canvas.
//  - RichText: the common base of the rich text components, with two kinds: RichTextUI, drawn
//    on a canvas, and RichTextWorld, standing in the world as an object of its own.
//  - TextMesh: the 3D text mesh, a plain text-with-a-colour component of a world object.
// Each has a `text` property; the translator reaches it by that name.
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"

namespace engine {

void RegisterUITypes();

enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Graphic {
public:
    const std::string& text() const { return text_; }
    void SetText(std::string value) { text_ = std::move(value); }
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool supportRichText = true;

private:
    friend void RegisterUITypes();
    std::string text_;
};

class RichText : public Graphic {
public:
    const std::string& text() const { return text_; }
    void SetText(std::string value) { text_ = std::move(value); }
    float fontSize = 36.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    // The colour's alpha, for fades.
    float alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }

private:
    friend void RegisterUITypes();
    std::string text_;
};

class RichTextUI : public RichText {};

class RichTextWorld : public RichText {
public:
    RichTextWorld() { raycastTarget = false; }
};

class TextMesh : public Component {
public:
    const std::string& text() const { return text_; }
    void SetText(std::string value) { text_ = std::move(value); }
    Color color = Color::White();
    int fontSize = 0;
    float characterSize = 1.0f;
    TextAnchor anchor = TextAnchor::UpperLeft;

private:
    friend void RegisterUITypes();
    std::string text_;
};

}  // namespace engine
