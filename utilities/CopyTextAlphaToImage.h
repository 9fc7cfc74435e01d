#pragma once
// Keeps a picture as transparent as a text: each frame the image takes the text's alpha and
// keeps its own red, green and blue. Pictures in the world stand on world-space canvases.
#include "engine/core/Behaviour.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

class CopyTextAlphaToImage : public engine::Behaviour {
public:
    engine::Ref<engine::RichText> text;
    engine::Ref<engine::Image> spriteRenderer;

    void Update() override;
};
