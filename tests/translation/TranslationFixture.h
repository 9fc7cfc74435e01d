#pragma once
// Types the translation tests look members up on and check token paths against.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace translationtest {

struct Caption {
    std::string text;
};

class Page {
public:
    std::string body;
};

class Label : public engine::Behaviour {
public:
    std::string text;
    int size = 0;
    std::vector<std::string> lines;
    std::vector<Page> pages;
    std::map<std::string, std::string> byKey;
    std::map<std::string, Page> pagesByKey;
    Caption caption;
    std::string Title() const { return title_; }
    void SetTitle(std::string t) { title_ = std::move(t); }
    std::string Shown() const { return title_; }
    // A property over a list: it hands out copies.
    std::vector<std::string> Lines() const { return lines; }
    void SetLines(std::vector<std::string> l) { lines = std::move(l); }

private:
    std::string title_;
};

// Declares its own "text" over the inherited one.
class FancyLabel : public Label {
public:
    std::string text;
};

void RegisterFixtureTypes();

}  // namespace translationtest
