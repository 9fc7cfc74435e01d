#pragma once
// A note shown to people who open the project's content: a title, an icon and sections of text
// with links. The running game never reads it.
#include <string>
#include <vector>

#include "engine/data/DataAsset.h"
#include "engine/ui/Graphic.h"

class Readme : public engine::DataAsset {
public:
    struct Section {
        std::string heading;
        std::string text;
        std::string linkText;
        std::string url;
    };

    engine::Ref<engine::Sprite> icon;
    std::string title;
    std::vector<Section> sections;
    bool loadedLayout = false;
};
