// murel: the game. With no command it opens a window when a display exists and the window
// front end is built, otherwise it runs the headless demo.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "app/common/Game.h"
#include "app/common/ManPage.h"
#include "app/common/Version.h"
#include "app/murel/AutoPlay.h"
#include "app/murel/HostConsole.h"
#include "app/murel/PadConsole.h"
#include "app/murel/InputRecording.h"
#include "app/murel/PointerToUi.h"
#include "app/murel/StartupTimings.h"
#include "app/murel/StoryBot.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StartupTimeline.h"
#include "engine/core/Time.h"
#include "engine/host/JavaHost.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/Gamepads.h"
#include "engine/render/Window.h"
#include "engine/ui/EventSystem.h"
#include "engine/view/ApplicationFocus.h"
#include "engine/view/QualitySettings.h"
#include "engine/view/Screen.h"
#include "input/Cursor.h"
#include "input/DesktopControls.h"
#include "input/TouchScreen.h"
#include "player/PlayerFallingManager.h"
#include "player/StaminaManager.h"

#include <chrono>
#include <algorithm>
#include <filesystem>
#include <random>

namespace {

int RunHeadless(const murel::GameOptions& options, int frames, float frameTime) {
    return murel::RunAutoplay(options, frames, frameTime);
}

struct PlayOptions {
    int frames = 0;  // 0: until the window closes or the game quits
    std::string screenshot;
    bool stats = false;
    std::string scene;            // open this scene of the build list instead of the first
    int quality = -1;             // -1: the saved or default level
    bool touch = false;           // use the on-screen controls even without a touch screen
    std::string record;           // write the session's input to this file
    std::string show;             // "tired": the player runs out of breath; "dead": the player dies at once
    std::vector<float> safeArea;  // insets left, right, top, bottom in pixels
    bool timings = false;         // print where the start-up time went (see StartupTimings.h)
    bool hostStdin = false;       // each line of stdin is a host command (see HostConsole.h)
    bool padStdin = false;        // each line of stdin moves a virtual pad (see PadConsole.h)
    engine::render::WindowOptions window;
};

// The scene names of the build list, for a message about a scene it lacks.
std::string BuildListNames(engine::World& world) {
    std::string names;
    for (const auto& entry : world.BuildList()) names += (names.empty() ? "" : ", ") + entry.name;
    return names;
}

// Opens the build list's scene `name` at once; false, with a message naming the build list,
// when the list lacks it or it does not load.
bool OpenScene(engine::World& world, const std::string& name) {
    const int index = world.BuildIndexOf(name);
    if (index < 0) {
        std::fprintf(stderr, "murel: the build list has no scene '%s' (it has %s)\n", name.c_str(),
                     BuildListNames(world).c_str());
        return false;
    }
    const std::size_t failures = world.SceneLoadFailures().size();
    world.LoadSceneNow(index);
    if (world.SceneLoadFailures().size() > failures) {
        std::fprintf(stderr, "murel: %s\n", world.SceneLoadFailures().back().c_str());
        return false;
    }
    return true;
}

// With --timings and no --frames, a run that never shows an interactive main menu (another
// scene opened, a broken menu) stops after this many frames all the same.
constexpr int kTimingsFrameLimit = 600;

int RunWindowed(const murel::GameOptions& options, const PlayOptions& play) {
    std::unique_ptr<engine::render::Window> window;
    try {
        engine::timeline::Scoped timed("window set-up");
        window = engine::render::OpenWindow(play.window);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "murel: %s; the scripted player plays the story headless instead.\n", e.what());
        return murel::RunStory(options, {}, 1.0f / 60.0f, 1200.0f);
    }
    auto world = [&] {
        engine::timeline::Scoped timed("game world set-up");
        return murel::CreateGameWorld(options);
    }();
    std::unique_ptr<murel::AudioOut> audioOut;
    if (!murel::StartAudioOut(*world, options, audioOut)) return 1;
    engine::render::Window* w = window.get();
    engine::render::GlProfile gl = window->Gl();
    gl.programCache = engine::render::DefaultProgramCacheFolder().string();
    engine::render::Renderer renderer(gl, options.font);
    std::unique_ptr<murel::InputRecorder> recorder;
    murel::Recording header;
    header.width = window->Width();
    header.height = window->Height();
    header.scene = play.scene;
    header.seed = std::random_device{}();
    world->Rng().seed(header.seed);
    // Fingers and the mouse reach the UI through the scene's event dispatcher.
    window->onPointer = [&recorder](const engine::render::PointerSample& p) {
        if (recorder) recorder->Pointer({p.pointerId, static_cast<int>(p.phase), p.position, p.button});
        murel::SendPointerToUi(p);
    };
    // Losing the focus is reported to game code (the pause menu opens on it).
    window->onFocus = [](bool focused) { engine::ApplicationFocus::SetFocused(focused); };
    world->AddRenderHandler([w, &renderer, &world] { renderer.Draw(*world, w->Width(), w->Height()); });
    engine::Screen::SetSize(window->Width(), window->Height());
    // A desktop window reports no safe area; a phone's notch or bars are given on the command line.
    if (play.safeArea.size() == 4)
        engine::Screen::SetSafeAreaInsets(play.safeArea[0], play.safeArea[1], play.safeArea[2], play.safeArea[3]);
    // The scenes' on-screen controls are kept only on a touch screen (or when asked for, to try
    // the phone layout with the mouse as one finger).
    const bool touch = play.touch || window->HasTouchScreen();
    TouchScreen::SetPresent(*world, touch);
    {
        engine::timeline::Scoped timed("boot");
        world->Boot();
    }
    if (!play.scene.empty() ? !OpenScene(*world, play.scene) : !world->SceneLoadFailures().empty()) {
        if (play.scene.empty()) std::fprintf(stderr, "murel: %s\n", world->SceneLoadFailures().back().c_str());
        world->Quit();
        world->Shutdown();
        return 1;
    }
    // Without a touch screen the keyboard and mouse post the same input keys as the on-screen
    // controls; the set lives across scene loads.
    if (!touch) CreateDesktopControls(world->DontDestroyOnLoadScene());
    std::unique_ptr<murel::HostConsole> console;
    // The typed pad: made by a controller system of its own (SDL's is shared), gone before the
    // window closes SDL.
    std::unique_ptr<engine::render::Gamepads> padMaker;
    std::unique_ptr<murel::PadConsole> padConsole;
    std::string padScreenshot;
    if (play.padStdin) {
        try {
            padMaker = engine::render::OpenGamepads();
            padConsole = std::make_unique<murel::PadConsole>(*padMaker);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "murel: %s\n", e.what());
            return 1;
        }
        padConsole->onScreenshot = [&padScreenshot](const std::string& file) { padScreenshot = file; };
        console = std::make_unique<murel::HostConsole>(0, [&](std::string line) { padConsole->Line(std::move(line)); });
        std::fprintf(stderr,
                     "murel: each line typed here moves the typed pad (South tap, LeftX 0.8, wait 30, unplug)\n");
    }
    if (play.hostStdin) {
        console = std::make_unique<murel::HostConsole>();
        std::fprintf(
            stderr,
            "murel: each line typed here goes to the game as a host command (Reward false, SetPlatform Oppo)\n");
    }
    if (!play.record.empty()) {
        try {
            recorder = std::make_unique<murel::InputRecorder>(*world, play.record, header);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "murel: %s\n", e.what());
            return 1;
        }
    }
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    int frame = 0;
    double firstFrameMs = 0;
    bool timingsPrinted = !play.timings;
    while (!world->QuitRequested()) {
        if (padConsole) {
            console->Poll();
            padConsole->Frame();
        }
        if (!window->PollEvents(*world)) world->RequestQuit();
        // The cursor state scripts wrote last frame: locked captures the mouse for looking around.
        const Cursor::State cursor = Cursor::WindowState(touch);
        window->SetCursorState(cursor.locked, cursor.confined, cursor.visible);
        engine::Screen::SetSize(window->Width(), window->Height());
        window->SetSwapInterval(engine::QualitySettings::vSyncCount());
        // A level asked for on the command line holds over the saved one.
        if (play.quality >= 0) engine::QualitySettings::SetQualityLevel(play.quality);
        auto now = Clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        // While the sound goes to a file every frame is the recording's frame time, as in a
        // replay, so frame N's sound starts at sample frame N * frame time * 48000 of the file.
        if (audioOut) dt = header.frameTime;
        // Screen effects to look at: the stamina drains as it does while running (three times as
        // fast), or the death screen opens as a fall ends it.
        bool shown = false;  // the effect asked for shows in full: this frame is the last
        if (play.show == "tired") {
            if (StaminaManager* stamina = StaminaManager::Instance()) {
                stamina->ConsumeStaminaPerFrame(3.0f);
                shown = stamina->tiredVolume && stamina->tiredVolume->weight >= 0.9f;
                if (shown) std::printf("murel: tired at frame %d, weight %.2f\n", frame, stamina->tiredVolume->weight);
            }
        } else if (play.show == "dead" && frame == 0) {
            // Every height counts as fallen too far.
            if (auto* falling = world->FindObjectOfType<PlayerFallingManager>())
                falling->distanceInYToShowDeathScreen = 1e9f;
        }
        // Lines typed since the last frame arrive at this frame's start, as the host's messages do.
        if (console && !padConsole) console->Poll();
        const auto stepStart = Clock::now();
        murel::StepFrame(*world, dt);
        if (recorder) recorder->EndFrame();
        ++frame;
        // The timings run as the README shows it ends at the menu's first interactive frame.
        // The first start's brightness screen comes before the menu: its Done counts too.
        const bool interactive =
            !timingsPrinted && (murel::ButtonTakesPresses("Play") || murel::ButtonTakesPresses("Done"));
        const bool timingsDone = play.timings && play.frames == 0 && (interactive || frame >= kTimingsFrameLimit);
        bool last_frame = (play.frames > 0 && frame >= play.frames) || shown || timingsDone;
        if (last_frame && !play.screenshot.empty() && window->SaveScreenshot(play.screenshot))
            std::printf("murel: screenshot written to %s\n", play.screenshot.c_str());
        if (last_frame && play.stats) {
            const auto& s = renderer.LastFrame();
            std::printf("murel: last frame drew %d mesh(es), %d triangle(s), %d UI quad(s), %d glyph(s)\n", s.meshes,
                        s.triangles, s.uiQuads, s.glyphs);
            std::printf("murel: skipped %d mesh(es) out of view, %d hidden behind others, %d lost in fog\n", s.culled,
                        s.occluded, s.fogged);
        }
        if (!padScreenshot.empty()) {
            if (window->SaveScreenshot(padScreenshot))
                std::printf("murel: screenshot written to %s\n", padScreenshot.c_str());
            padScreenshot.clear();
        }
        window->Present();
        if (!timingsPrinted) {
            if (frame == 1) {
                engine::timeline::Add("first frame's step and draw", stepStart, Clock::now());
                firstFrameMs = engine::timeline::SinceProcessStartMs();
            }
            if (interactive || last_frame) {
                const double interactiveMs = engine::timeline::SinceProcessStartMs();
                // The host starts on its own thread; its span is complete once it is up.
                if (engine::JavaHost* host = engine::CurrentHost()) host->WaitUntilUp();
                murel::PrintStartupTimings(firstFrameMs, interactive ? frame : 0, interactiveMs);
                timingsPrinted = true;
            }
        }
        if (last_frame) break;
    }
    recorder.reset();
    if (audioOut) audioOut->Finish();
    // A scene that failed to load on the way is a failed session, however it ended.
    const int rc = world->SceneLoadFailures().empty() ? 0 : 1;
    for (const std::string& failure : world->SceneLoadFailures()) std::fprintf(stderr, "murel: %s\n", failure.c_str());
    world->Quit();
    world->Shutdown();
    return rc;
}

// Plays a recording back headless at its fixed frame time and prints the state hash.
int RunReplay(const murel::GameOptions& options, bool prefsGiven, const std::string& file) {
    murel::Recording recording;
    try {
        recording = murel::ReadRecording(file);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "murel: %s\n", e.what());
        return 1;
    }
    // A replay starts from a store of its own, so its hash does not depend on the player's
    // settings and it leaves the player's store as it was; --prefs gives one on purpose.
    murel::GameOptions replayOptions = options;
    std::filesystem::path scratch;
    if (!prefsGiven) {
        std::string pattern = (std::filesystem::temp_directory_path() / "murel-replay-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            std::fprintf(stderr, "murel: cannot make a temporary folder for the replay's store\n");
            return 1;
        }
        scratch = pattern;
        replayOptions.prefsFile = (scratch / "prefs.db").string();
    }
    struct RemoveScratch {
        std::filesystem::path dir;
        ~RemoveScratch() {
            std::error_code ec;
            if (!dir.empty()) std::filesystem::remove_all(dir, ec);
        }
    } removeScratch{scratch};
    auto world = murel::CreateGameWorld(replayOptions);
    std::unique_ptr<murel::AudioOut> audioOut;
    if (!murel::StartAudioOut(*world, replayOptions, audioOut)) return 1;
    world->Rng().seed(recording.seed);
    engine::Screen::SetSize(recording.width, recording.height);
    world->Boot();
    if (!recording.scene.empty() && !OpenScene(*world, recording.scene)) return 1;
    const float frameTime = recording.frameTime;
    murel::InputReplayer replayer(*world, std::move(recording));
    const int last = replayer.LastFrame();
    while (!world->QuitRequested() && engine::Time::FrameCount() <= last) {
        replayer.BeforeFrame();
        murel::StepFrame(*world, frameTime);
    }
    std::printf("murel: replayed %d frames at %.6f s; state hash %016llx\n", engine::Time::FrameCount(), frameTime,
                static_cast<unsigned long long>(murel::GameStateHash(*world)));
    if (audioOut) audioOut->Finish();
    world->Quit();
    world->Shutdown();
    return 0;
}

bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

}  // namespace

int main(int argc, char** argv) {
    const auto mainEntered = engine::timeline::Clock::now();
    CLI::App app{
        "Murel: a short first-person horror adventure.\n"
        "With no command: a window when a display exists, otherwise the headless demo."};
    app.require_subcommand(0, 1);
    app.set_version_flag("--version", std::string("murel ") + murel::Version);
    murel::GameOptions options;
    std::string assets;
    app.add_option("--assets", assets, "folder of the game's content (default: next to the program)");
    app.add_option("--prefs", options.prefsFile,
                   "preference store file (default: MUREL_PREFS or ~/.local/share/murel/prefs.db)");
    std::string glName;
    app.add_option("--gl", glName,
                   "the OpenGL to draw with: desktop (OpenGL 3.3 core) or es (OpenGL ES 3.0, as on phones); "
                   "default: MUREL_GL, else desktop")
        ->check(CLI::IsMember({"desktop", "es"}));
    // Options of the program may follow the command too (murel play --gl es).
    app.fallthrough();

    int frames = 1400;
    float frameTime = 1.0f / 60.0f;
    auto* autoplay =
        app.add_subcommand("autoplay",
                           "run the game headless: a scripted player plays the story from the main menu to an "
                           "ending (exit 2, naming the step, when it cannot)");
    bool playground = false;
    autoplay->add_flag("--playground", playground, "walk, sprint, jump and crouch through the Playground instead");
    autoplay->add_option("--frames", frames, "with --playground: number of frames to run")->check(CLI::PositiveNumber);
    autoplay->add_option("--frame-time", frameTime, "seconds per frame")->check(CLI::PositiveNumber);
    std::string ending = "disrupt";
    float storyLimit = 1200.0f;
    autoplay
        ->add_option("--ending", ending,
                     "the ending the scripted player chooses at the lever: disrupt (default) or restore")
        ->check(CLI::IsMember({"disrupt", "restore"}));
    bool touchPlay = false;
    bool padPlay = false;
    std::vector<int> storyScreen;
    std::vector<float> storySafeArea;
    autoplay
        ->add_option("--screen", storyScreen, "screen size in pixels for the story: WIDTH,HEIGHT (default 1280,720)")
        ->delimiter(',')
        ->expected(2);
    autoplay
        ->add_option("--safe-area", storySafeArea, "insets of the screen's safe area in pixels: LEFT,RIGHT,TOP,BOTTOM")
        ->delimiter(',')
        ->expected(4);
    auto* touchFlag =
        autoplay->add_flag("--touch", touchPlay, "play on a touch screen: the on-screen controls, fingers only");
    autoplay->add_flag("--pad", padPlay, "play with a game controller only (a virtual one, through SDL)")
        ->excludes(touchFlag);
    bool checkTexts = false;
    std::vector<std::string> untranslated;
    autoplay->add_flag(
        "--check-texts", checkTexts,
        "fail when a text shown during the run reads in the other language: English in the Chinese game (not "
        "translated), Chinese in the English one");
    autoplay->add_option("--untranslated", untranslated,
                         "with --check-texts: a text the game shows as it is, besides its name MUREL (repeatable)");
    bool captionsOn = false;
    autoplay->add_flag("--captions", captionsOn, "turn the captions of meaningful sounds on for the run");
    std::string fromScene;
    autoplay->add_option("--from", fromScene, "start at this scene of the build list instead of the main menu");
    autoplay->add_option("--limit", storyLimit, "give up after this many seconds of game time")
        ->check(CLI::PositiveNumber);
    autoplay->add_option("--audio-out", options.audioOut,
                         "write the sound to FILE.wav (48 kHz stereo float, a cue point at each scene load)");
    auto* tour = app.add_subcommand("tour", "play the story to both endings and write pictures of it into a folder");
    std::string tourFolder;
    tour->add_option("--out", tourFolder, "folder for the pictures (made if missing)")->required();
    auto* play = app.add_subcommand("play", "open the game in a window");
    PlayOptions playOptions;
    play->add_option("--frames", playOptions.frames, "stop after this many frames (default: until closed)");
    play->add_option("--screenshot", playOptions.screenshot, "write the last frame to this PNG file");
    play->add_flag("--stats", playOptions.stats, "print what the last frame drew");
    play->add_option("--scene", playOptions.scene, "open this scene of the build list (for example Playground)");
    play->add_option("--record", playOptions.record, "write the input of this session to FILE (JSON lines)");
    play->add_option("--audio-out", options.audioOut,
                     "write the sound to FILE.wav (48 kHz stereo float, a cue point per scene); frames then advance "
                     "the recording's fixed frame time, so the sound lines up with --record");
    std::string replay;
    play->add_option("--replay", replay,
                     "play the input of a recording back headless and print the state hash (on a new store of its "
                     "own unless --prefs names one)")
        ->excludes("--record");
    play->add_option("--quality", playOptions.quality, "graphics quality level, 0 (Very Low) to 5 (Ultra)")
        ->check(CLI::Range(0, 5));
    play->add_option(
            "--show", playOptions.show,
            "tired: drain the player's stamina (stops once the tiredness shows in full); dead: open the death screen")
        ->check(CLI::IsMember({"tired", "dead"}));
    play->add_flag("--timings", playOptions.timings,
                   "print the time from the process start to the main menu's first frame and first interactive "
                   "frame, with the window, audio, translation, scene load and restores on their own; stops at the "
                   "first interactive frame unless --frames says otherwise");
    play->add_flag("--host-stdin", playOptions.hostStdin,
                   "send each line read from standard input to the running game as a host command, as the host "
                   "application does (see docs/host-commands.md)")
        ->excludes("--replay");
    play->add_flag("--pad-stdin", playOptions.padStdin,
                   "plug in a virtual game controller moved by the lines read from standard input (South tap, "
                   "LeftX 0.8, wait 30, unplug, plug, screenshot FILE; see docs/controls.md)")
        ->excludes("--replay")
        ->excludes("--host-stdin");
    play->add_flag("--touch", playOptions.touch, "use the on-screen controls, the mouse acting as one finger");
    play->add_option("--safe-area", playOptions.safeArea,
                     "insets of the screen's safe area in pixels: LEFT,RIGHT,TOP,BOTTOM (a phone's notch and bars)")
        ->delimiter(',')
        ->expected(4);
    play->add_option("--width", playOptions.window.width, "window width in pixels");
    play->add_option("--height", playOptions.window.height, "window height in pixels");

    murel::AddManPageFlag(
        app, {"murel",
              6,
              "a short first-person horror adventure",
              murel::Version,
              {{"Exit status",
                "0: the game or the run ended normally.\n\n"
                "1: a file given on the command line could not be read or written (a recording, a picture).\n\n"
                "2: the scripted player could not finish the story (the message names the scene and the step).\n\n"
                "Other values: the command line was not understood; the message says why."},
               {"Environment",
                "MUREL_ASSETS: the folder of the game's content.\n\n"
                "MUREL_PREFS: the preference store file (the settings and the save).\n\n"
                "MUREL_AUDIO: loopback renders the sound into memory, silent turns it off.\n\n"
                "MUREL_FONT: the font file for the game's texts.\n\n"
                "MUREL_HOST_CLASSPATH, MUREL_JVM: the host application's classes and the JVM library.\n\n"
                "SDL_VIDEODRIVER=offscreen: render without a display."},
               {"Files",
                "~/.local/share/murel/prefs.db: the preference store, with the settings and the save.\n\n"
                "PREFIX/share/murel/: the game's content, the host classes and the font, found from the "
                "program's own location."},
               {"See also", "murel-tool(1)"}}});
    CLI11_PARSE(app, argc, argv);
    if (playOptions.timings) {
        engine::timeline::Enable();
        engine::timeline::Add("main entered", mainEntered, mainEntered);
    }

    engine::Debug::SetTerminalEnabled(true);
    const std::filesystem::path program = murel::ProgramPath(argv[0]);
    options.assets = assets.empty() ? murel::FindAssets(program) : std::filesystem::path(assets);
    const bool prefsGiven = !options.prefsFile.empty();
    options.prefsFile = murel::ResolvePrefsFile(options.prefsFile);
    options.executable = program.string();
    options.font = murel::InstalledFont(program);
    const engine::render::GlApi gl =
        glName.empty() ? engine::render::GlApiFromEnvironment() : *engine::render::ParseGlApi(glName);
    playOptions.window.gl = gl;

    if (*play && !replay.empty()) return RunReplay(options, prefsGiven, replay);
    if (*tour) {
        std::error_code ec;
        std::filesystem::create_directories(tourFolder, ec);
        int rc = 0;
        for (murel::Ending e : {murel::Ending::Disrupt, murel::Ending::Restore}) {
            murel::StoryBot::Options bot;
            bot.ending = e;
            bot.gl = gl;
            rc = std::max(rc, murel::RunStory(options, bot, 1.0f / 60.0f, storyLimit, tourFolder));
        }
        return rc;
    }
    if (!*play && !playground && !(!*autoplay && HasDisplay())) {
        murel::StoryBot::Options bot;
        bot.ending = ending == "disrupt" ? murel::Ending::Disrupt : murel::Ending::Restore;
        bot.touch = touchPlay;
        bot.pad = padPlay;
        if (storyScreen.size() == 2) bot.screen = {storyScreen[0], storyScreen[1]};
        if (storySafeArea.size() == 4) bot.safeArea = storySafeArea;
        bot.checkTexts = checkTexts;
        bot.captions = captionsOn;
        bot.untranslatedTexts = {untranslated.begin(), untranslated.end()};
        return murel::RunStory(options, bot, frameTime, storyLimit, {}, fromScene);
    }
    if (*play || (!*autoplay && HasDisplay())) return RunWindowed(options, playOptions);
    return RunHeadless(options, frames, frameTime);
}
