#pragma once
// Watches every text the game shows while it runs (UI labels and buttons, rich texts on canvases
// and in the world, 3D text meshes) and keeps the ones that still read in the authoring
// language: a text with a Latin letter in it, rich-text tags left out. The game shows the
// configured translation everywhere, so each of them is a text the translator missed, unless
// the design leaves it as it is (`untranslated`: exact texts, for names and signs). Numbers,
// punctuation and empty texts read the same in every language and are never kept.
#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace murel {

class ShownTexts {
public:
    // The game's name on its title reads the same in every language.
    static constexpr const char* kGameName = "MUREL";

    // `untranslated`: texts shown as they are, besides the game's name. `english`: the game shows
    // English, so a text in Chinese characters is the wrong one; else a Latin letter is.
    explicit ShownTexts(std::set<std::string> untranslated, bool english = false)
        : untranslated_(std::move(untranslated)), english_shown_(english) {
        untranslated_.insert(kGameName);
    }

    // Looks at the texts shown now.
    void Look(engine::World& world);

    struct Seen {
        std::string scene, object, text;
    };
    // The texts seen in the other language, each once, in the order they first showed.
    const std::vector<Seen>& Untranslated() const { return english_; }
    // How many different texts were seen.
    std::size_t Distinct() const { return distinct_.size(); }

    // Whether a text reads in a Latin script: a letter A-Z or a-z outside rich-text tags.
    static bool ReadsLatin(const std::string& text);
    // Whether a text holds a Chinese character or a full-width sign (U+3000 to U+9FFF, U+FF00
    // to U+FFEF).
    static bool ReadsChinese(const std::string& text);

private:
    std::set<std::string> untranslated_;
    bool english_shown_;
    std::set<std::string> distinct_;
    std::set<std::string> reported_;
    std::vector<Seen> english_;
    void Check(const std::string& scene, const std::string& object, const std::string& text);
};

// Watches the caption panels while captions are on and keeps each caption the player was shown,
// by its written text (whatever language showed it) and the scenes it showed in.
class ShownCaptions {
public:
    ShownCaptions();
    // Looks at the captions up now.
    void Look(engine::World& world);
    // Written caption -> the scenes it showed in, in the order it showed there first.
    const std::map<std::string, std::vector<std::string>>& Shown() const { return shown_; }
    // The story's cues that tell the player something and were not shown where they play, as
    // "[caption] in Scene"; empty when every one was.
    std::vector<std::string> Missing() const;

private:
    std::map<std::string, std::string> written_;  // shown text -> written caption
    std::map<std::string, std::vector<std::string>> shown_;
};

}  // namespace murel
