// murel in a browser page. The page (web/index.html, web/murel-page.js) passes its options as
// the program's arguments: plain play, or the scripted player of `murel autoplay` playing the
// story to an ending inside the page. The game runs as the browser's per-frame callback, each
// callback one frame in the desktop loop's order: events, cursor and screen state, one step of
// the World (which draws), then the page's bookkeeping.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "app/common/Game.h"
#include "app/murel/PointerToUi.h"
#include "app/murel/StartupTimings.h"
#include "app/murel/StoryBot.h"
#include "app/web/PageHost.h"
#include "app/web/WebStorage.h"
#include "engine/core/Log.h"
#include "engine/core/StartupTimeline.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/ui/EventSystem.h"
#include "engine/view/ApplicationFocus.h"
#include "engine/view/QualitySettings.h"
#include "engine/view/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "input/Cursor.h"
#include "input/InputBase.h"
#include "input/InputCtrl.h"
#include "input/DesktopControls.h"
#include "input/TouchScreen.h"
#include "menus/Language.h"
#include "menus/PlayerData.h"
#include "menus/PauseMenuManager.h"
#include "menus/SaveSystem.h"
#include "player/FirstPersonCameraManager.h"
#include "player/PlayerMovementManagerFirstPerson.h"

namespace {

struct PageOptions {
    std::string autoplay;   // "disrupt" or "restore": the scripted player plays to that ending
    bool touch = false;     // the page has a touch screen (or the scripted player plays by touch)
    int quality = -1;       // -1: the saved or default level
    int stepsPerFrame = 1;  // the scripted player's game frames per browser frame (drawing the last)
    std::string scene;      // open this scene of the build list instead of the first
};

struct Page {
    PageOptions options;
    murel::GameOptions game;
    std::unique_ptr<engine::render::Window> window;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::render::Renderer> renderer;
    std::unique_ptr<murel::StoryBot> bot;
    std::map<int, engine::Vector2> held;  // pointers down, by id, at their last position
    double last = 0;
    int frame = 0;
    bool draw = true;
    bool interactiveReported = false;
    bool ended = false;
};

Page* page = nullptr;

// Tells the page something happened (it shows it and the browser tests wait for it).
void Notify(const char* what, const std::string& detail) {
    EM_ASM(
        {
            if (window.murelPage) window.murelPage.event(UTF8ToString($0), UTF8ToString($1));
        },
        what, detail.c_str());
}

void LetGoOfEveryPointer() {
    // The browser hands touches to the window's queue as they happen, and the game reads that
    // queue at the start of its next frame. This runs between frames, so a finger that came down
    // just before the page was hidden is read first: let go of with the others rather than
    // pressed after the let-go, with no touchend ever to follow it.
    page->window->PollEvents(*page->world);
    engine::EventSystem* es = engine::EventSystem::current();
    auto held = std::move(page->held);
    page->held.clear();
    if (!es) return;
    for (auto& [id, at] : held) es->PointerUp(id, at);
}

void EndStory() {
    page->ended = true;
    murel::StoryBot& bot = *page->bot;
    if (page->options.touch) std::printf("murel: touches: %s\n", bot.TouchCounts().c_str());
    std::string result;
    if (bot.Failed()) {
        result = "failed at " + bot.Failure();
        std::printf("murel: the story failed at %s\n", bot.Failure().c_str());
    } else {
        std::optional<PlayerData> save = SaveSystem::LoadPlayer();
        bool disrupt = page->options.autoplay == "disrupt";
        bool kept = save && save->finishedTheGame && (disrupt ? save->nukedEnding : save->scapeEnding);
        result = kept ? "finished to the " + page->options.autoplay + " ending"
                      : "finished, but the save lacks the ending's milestone";
        std::printf("murel: the story was %s\n", result.c_str());
    }
    Notify("story", result);
}

void Frame() {
    Page& p = *page;
    engine::World& world = *p.world;
    const double now = emscripten_get_now();
    float dt = static_cast<float>((now - p.last) / 1000.0);
    p.last = now;
    p.window->PollEvents(world);
    p.window->SetCursorState(Cursor::lockState == CursorLockMode::Locked, Cursor::lockState == CursorLockMode::Confined,
                             Cursor::visible);
    engine::Screen::SetSize(p.window->Width(), p.window->Height());
    if (p.options.quality >= 0) engine::QualitySettings::SetQualityLevel(p.options.quality);
    if (p.bot && !p.ended) {
        // The scripted player plays at the fixed frame time of `murel autoplay`; several game
        // frames may run in one browser frame, and only the last is drawn.
        for (int i = 0; i < p.options.stepsPerFrame && !p.bot->Finished() && !p.bot->Failed(); ++i) {
            p.draw = i + 1 == p.options.stepsPerFrame;
            p.bot->BeforeFrame();
            murel::StepFrame(world, 1.0f / 60.0f);
            p.bot->AfterFrame();
        }
        p.draw = true;
        if (p.bot->Finished() || p.bot->Failed()) EndStory();
    } else {
        murel::StepFrame(world, dt);
    }
    ++p.frame;
    if (!p.interactiveReported && murel::ButtonTakesPresses("Play")) {
        p.interactiveReported = true;
        Notify("interactive", std::to_string(engine::timeline::SinceProcessStartMs()));
    }
}

void StartGame() {
    Page& p = *page;
    engine::render::WindowOptions wo;
    wo.gl = engine::render::GlApi::Es;  // WebGL2
    wo.width = EM_ASM_INT({ return window.innerWidth; });
    wo.height = EM_ASM_INT({ return window.innerHeight; });
    try {
        p.window = engine::render::OpenWindow(wo);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "murel: %s\n", e.what());
        Notify("failed", e.what());
        return;
    }
    p.world = murel::CreateGameWorld(p.game);
    p.renderer = std::make_unique<engine::render::Renderer>(p.window->Gl());
    p.window->onPointer = [](const engine::render::PointerSample& s) {
        if (s.phase == engine::render::PointerSample::Phase::Released)
            page->held.erase(s.pointerId);
        else
            page->held[s.pointerId] = s.position;
        murel::SendPointerToUi(s);
    };
    p.window->onFocus = [](bool focused) { engine::ApplicationFocus::SetFocused(focused); };
    p.world->AddRenderHandler([] {
        if (page->draw) page->renderer->Draw(*page->world, page->window->Width(), page->window->Height());
    });
    engine::Screen::SetSize(p.window->Width(), p.window->Height());
    TouchScreen::SetPresent(*p.world, p.options.touch);
    EM_ASM({
        if (window.murelPage) window.murelPage.started();
    });
    p.world->Boot();
    if (!p.options.scene.empty()) {
        int index = p.world->BuildIndexOf(p.options.scene);
        if (index < 0) {
            Notify("failed", "the build list has no scene '" + p.options.scene + "'");
            return;
        }
        p.world->LoadSceneNow(index);
    }
    if (!p.options.touch) CreateDesktopControls(p.world->DontDestroyOnLoadScene());
    if (!p.options.autoplay.empty()) {
        murel::StoryBot::Options bot;
        bot.ending = p.options.autoplay == "disrupt" ? murel::Ending::Disrupt : murel::Ending::Restore;
        bot.touch = p.options.touch;
        bot.screen = {p.window->Width(), p.window->Height()};
        p.bot = std::make_unique<murel::StoryBot>(*p.world, bot);
        std::printf("murel: the scripted player plays the story to the %s ending%s\n", p.options.autoplay.c_str(),
                    bot.touch ? " on a touch screen" : "");
    }
    p.last = emscripten_get_now();
    emscripten_set_main_loop(Frame, 0, 0);
}

}  // namespace

// Called by the page when it is hidden (another tab, the phone's home screen) or shown again:
// the game pauses as on losing the focus, and every finger is let go (a hidden page never hears
// their touchend).
extern "C" EMSCRIPTEN_KEEPALIVE void murel_page_visible(int visible) {
    if (!page || !page->world) return;
    if (!visible) LetGoOfEveryPointer();
    engine::ApplicationFocus::SetFocused(visible != 0);
}

// The page's safe area (env(safe-area-inset-*)), in the canvas's pixels.
extern "C" EMSCRIPTEN_KEEPALIVE void murel_page_safe_area(float left, float right, float top, float bottom) {
    engine::Screen::SetSafeAreaInsets(left, right, top, bottom);
}

// Where something of the game is on the page, for the page's own tests and the console: "key:Move"
// names the shown on-screen control posting that input, anything else an object by path
// ("Pause Main/Resume"). Answers "x y width height" in CSS pixels from the page's top left, or ""
// when it is not shown.
extern "C" EMSCRIPTEN_KEEPALIVE const char* murel_page_locate(const char* what) {
    static std::string answer;
    answer.clear();
    if (!page || !page->world || !what) return answer.c_str();
    std::string name = what;
    engine::GameObject* go = nullptr;
    if (name.rfind("key:", 0) == 0) {
        InputBase* control = nullptr;
        if (InputCtrl::TryFind(name.substr(4), control) && control && control->isActiveAndEnabled())
            go = control->gameObject();
    } else {
        auto slash = name.find('/');
        go = engine::GameObject::Find(name.substr(0, slash));
        if (go && slash != std::string::npos) {
            engine::Transform* t = go->transform()->Find(name.substr(slash + 1));
            go = t ? t->gameObject() : nullptr;
        }
    }
    auto* rect = go ? go->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect) return answer.c_str();
    engine::Vector3 c[4];
    rect->GetWorldCorners(c);
    const double ratio = emscripten_get_device_pixel_ratio();
    const double height = page->window->Height();
    answer = fmt::format("{} {} {} {}", c[0].x / ratio, (height - c[2].y) / ratio, (c[2].x - c[0].x) / ratio,
                         (c[2].y - c[0].y) / ratio);
    return answer.c_str();
}

// What the game is doing, as JSON: the scene, the player's feet and view, whether it is paused,
// the language its texts are shown in, how many pointers the UI holds pressed, what the Move stick
// reads, and the save record as the file holds it. Before the game has started it is an empty
// object.
extern "C" EMSCRIPTEN_KEEPALIVE const char* murel_page_state() {
    static std::string answer;
    nlohmann::json state = nlohmann::json::object();
    if (page && page->world) {
        engine::Scene* scene = page->world->ActiveScene();
        state["scene"] = scene ? scene->Name() : "";
        state["frame"] = page->frame;
        state["timeScale"] = engine::Time::TimeScale();
        PauseMenuManager* pause = PauseMenuManager::Instance();
        state["paused"] = pause && pause->isActive;
        state["language"] = language::Current() == language::Chinese ? "Chinese" : "English";
        engine::EventSystem* es = engine::EventSystem::current();
        state["pointersHeld"] = es ? es->PressedPointerCount() : 0;
        engine::Vector2 move = InputCtrl::GetValue<engine::Vector2>("Move");
        state["move"] = {move.x, move.y};
        if (auto* body = PlayerMovementManagerFirstPerson::Instance()) {
            engine::Vector3 p = body->transform()->Position();
            state["position"] = {p.x, p.y, p.z};
            if (auto* cam = body->GetComponentInChildren<FirstPersonCameraManager>())
                state["view"] = {cam->yRotation, cam->xRotation};
        }
        if (std::optional<PlayerData> save = SaveSystem::LoadPlayer()) {
            nlohmann::json record;
            record["qualityIndex"] = save->qualityIndex;
            record["sensitivity"] = save->sensitivity;
            record["masterVolume"] = save->masterVolume;
            record["passedCinematicOnce"] = save->passedCinematicOnce;
            record["finishedTheGame"] = save->finishedTheGame;
            record["firstTry"] = save->firstTry;
            record["nukedEnding"] = save->nukedEnding;
            record["scapeEnding"] = save->scapeEnding;
            state["save"] = record;
        }
    }
    answer = state.dump();
    return answer.c_str();
}

int main(int argc, char** argv) {
    engine::timeline::Enable();
    CLI::App app{"Murel in a browser page"};
    page = new Page;
    app.add_option("--autoplay", page->options.autoplay, "the scripted player plays the story to this ending")
        ->check(CLI::IsMember({"disrupt", "restore"}));
    app.add_flag("--touch", page->options.touch, "the on-screen controls, fingers only");
    app.add_option("--quality", page->options.quality, "graphics quality level, 0 to 5")->check(CLI::Range(0, 5));
    app.add_option("--scene", page->options.scene, "open this scene of the build list (for example ForestScene)");
    app.add_option("--steps", page->options.stepsPerFrame, "the scripted player's game frames per browser frame")
        ->check(CLI::Range(1, 60));
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        app.exit(e);
        Notify("failed", e.what());
        return 1;
    }
    engine::Debug::SetTerminalEnabled(true);
    page->game.assets = "/assets";
    page->game.prefsFile = murel::web::StoreFile();
    page->game.startHost = false;
    engine::SetCurrentHost(murel::web::CreatePageHost());
    // The saves live in IndexedDB: the game starts once they are read back into the file system.
    murel::web::MountStorage(StartGame);
    return 0;
}
