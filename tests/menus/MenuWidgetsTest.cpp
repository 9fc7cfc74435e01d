// The menus' small components: hover growth on real time, click and hover sounds through the
// shared holder, panel and subtitle fades, the F1/F3 switches, the on-screen controls' switch
// and the canvas scale.
#include "engine/audio/Audio.h"
#include "engine/core/Time.h"
#include "engine/data/SceneFile.h"
#include "engine/ui/Dropdown.h"
#include "input/InputButton.h"
#include "input/InputCtrl.h"
#include "input/TouchScreen.h"
#include "menus/HudLayout.h"
#include "menus/MenuButtonsSoundsManager.h"
#include "menus/MenuKeySwitches.h"
#include "menus/MenuWidgetVisuals.h"
#include "menus/MenusTypes.h"
#include "menus/Captions.h"
#include "menus/OnscreenSubtitlesManager.h"
#include "translation/TranslatorManager.h"
#include "tests/ui/UiTestScene.h"

using namespace engine;

namespace {

// Fixture on top of the shared UI scene, which supplies the canvas, the event system and the
// simulated pointer. Rectangles are placed from the canvas centre, which is at (400, 300) in
// pointer coordinates, so a control at (0, 100) is hovered at (400, 400).
class MenuWidgetsTest : public murel::test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Scene text names its components by type, so the menus' types must be registered before
        // HudScene is read.
        RegisterMenusTypes();
    }
    // A shared sound holder whose click and hover players each leave a one-shot object per sound.
    void AddSoundHolder() {
        GameObject* go = GameObject::Create("Menu Sounds");
        auto* templ = go->AddComponent<AudioSource>();
        // The holder's own source is only a template for the players and must not sound by itself.
        templ->playOnAwake = false;
        // 480 silent samples at 48000 Hz last 10 ms. Both players share this one clip, which is
        // how Sounds() recognises what they played.
        clip = AudioClip::Create("Tick", std::vector<float>(480, 0.0f), 1, 48000);
        auto player = [&](const char* name) {
            auto* p = GameObject::Create(name)->AddComponent<PlayRandomSoundFromList>();
            p->audioSource = templ;
            p->randomClips = {clip};
            return p;
        };
        auto* holder = go->AddComponent<MenuButtonsSoundsManager>();
        holder->clickSound = player("Click Player");
        holder->hoverSound = player("Hover Player");
    }
    // One-shot sound objects currently alive (each plays the holder's clip).
    int Sounds() {
        // The holder's source is left out by name, so it is not counted even when it carries the
        // clip. The default search sees active objects only.
        int n = 0;
        for (auto* s : world().FindObjectsOfType<AudioSource>())
            if (s->clip.Get() == clip && s->gameObject()->Name() != "Menu Sounds") ++n;
        return n;
    }
    AudioClip* clip = nullptr;
};

}  // namespace

TEST_F(MenuWidgetsTest, HoveredWidgetsGrowOnRealTimeWhilePausedAndShrinkBackSlower) {
    GameObject* go = ImageRect("Play", canvas->gameObject(), {0, 0}, {200, 80});
    go->AddComponent<Button>();
    // A start scale other than 1 shows that the growth is added to the widget's own size: the
    // target is 2.0 + 0.15 = 2.15.
    go->transform()->SetLocalScale(Vector3(2.0f));
    auto* visuals = go->AddComponent<ButtonVisuals>();
    Step();
    EXPECT_EQ(visuals->startButtonSize, 2.0f);

    // Game time stops here for the rest of the test, so each change of size below can only come
    // from real time.
    Time::SetTimeScale(0);
    Move(-1, {400, 300});  // the mouse enters
    Step(1, 0.1f);
    EXPECT_TRUE(visuals->isHoveringButton);
    EXPECT_EQ(events->currentSelectedGameObject(), go) << "entering selects";
    // 0.1 s: the 0.15 margin closes by 3 x 1.5 x 0.1 = 45 %.
    EXPECT_NEAR(go->transform()->LocalScale().x, 2.0f + 0.15f * 0.45f, 1e-5);
    // Six seconds is far more than the growth needs, so this checks where it comes to rest and not
    // its speed.
    Step(60, 0.1f);
    EXPECT_NEAR(go->transform()->LocalScale().y, 2.15f, 1e-4);

    Move(-1, {10, 10});  // and leaves
    Step(1, 0.1f);
    EXPECT_FALSE(visuals->isHoveringButton);
    EXPECT_EQ(events->currentSelectedGameObject(), go) << "leaving keeps the selection";
    // Shrinking lacks the factor 1.5 that growing has: 3 x 0.1 = 30 % of the margin, so the scale
    // falls from 2.15 to 2.105.
    EXPECT_NEAR(go->transform()->LocalScale().z, 2.15f - 0.15f * 0.3f, 1e-5) << "shrinking covers 30 % in 0.1 s";
    Step(60, 0.1f);
    EXPECT_NEAR(go->transform()->LocalScale().x, 2.0f, 1e-4);
}

// Runs the same controls first without and then with a sound holder. The controls are made before
// the holder exists, so they must look it up when they need it and not only once at the start.
TEST_F(MenuWidgetsTest, ControlsPlayTheSharedClickAndHoverSounds) {
    GameObject* play = ImageRect("Play", canvas->gameObject(), {0, 100}, {200, 80});
    auto* button = play->AddComponent<Button>();
    play->AddComponent<ButtonVisuals>();
    GameObject* sw = ImageRect("Switch", canvas->gameObject(), {0, -100}, {80, 80});
    auto* toggle = sw->AddComponent<Toggle>();
    // The switch gets its sounds from this component, while the button gets them from
    // ButtonVisuals. Both must hook the click.
    sw->AddComponent<OnButtonSoundsManager>();
    GameObject* rich = ImageRect("Rich List", canvas->gameObject(), {300, 0}, {80, 80});
    auto* richList = rich->AddComponent<RichDropdown>();
    richList->AddOptions({"A", "B"});
    rich->AddComponent<ButtonVisuals>();

    // Without a holder everything works and nothing sounds.
    button->Press();
    toggle->SetIsOn(!toggle->isOn());
    Move(-1, {400, 400});
    Step();
    EXPECT_EQ(Sounds(), 0);

    AddSoundHolder();
    // The pointer was left on the button by the first part. It has to leave and enter again,
    // because it is the entering that sounds. This spot lies between the button, which covers y
    // 360 to 440, and the switch at 160 to 240.
    Move(-1, {400, 300});  // hover off the button, onto nothing
    Step();
    ASSERT_EQ(Sounds(), 0);
    Move(-1, {400, 400});
    Step();
    EXPECT_EQ(Sounds(), 1) << "hovering the button";
    // No frame runs from here to the end, so the earlier one-shot objects stay alive and the count
    // only adds up.
    button->Press();
    EXPECT_EQ(Sounds(), 2) << "clicking it";
    toggle->SetIsOn(!toggle->isOn());
    EXPECT_EQ(Sounds(), 3) << "a switch changed from code clicks too";
    // ButtonVisuals sits on this list as it does on the button, yet a change of its value adds no
    // sound.
    richList->SetValue(1);
    EXPECT_EQ(Sounds(), 3) << "rich lists get no hook";
}

TEST_F(MenuWidgetsTest, PanelsAndSubtitlesFadeOnGameTime) {
    GameObject* panel = Rect("Panel", canvas->gameObject(), {0, 0}, {100, 100});
    // The panel is inactive while its fade is set up, so that switching it on below is what starts
    // the fade, from alphaWhenEnabled.
    panel->SetActive(false);
    auto* group = panel->AddComponent<CanvasGroup>();
    auto* fade = panel->AddComponent<AlphaManagerForMenusOnOff>();
    fade->canvasGroup = group;
    fade->alphaWhenEnabled = 0.2f;
    GameObject* subtitles = Rect("Subtitles", canvas->gameObject(), {0, -200}, {600, 60});
    auto* subtitleGroup = subtitles->AddComponent<CanvasGroup>();
    subtitles->AddComponent<OnscreenSubtitlesManager>();

    Time::SetTimeScale(0);
    panel->SetActive(true);
    Step(10, 0.1f);
    EXPECT_EQ(group->alpha, 0.2f) << "stands still while paused";
    EXPECT_EQ(subtitleGroup->alpha, 1.0f);
    Time::SetTimeScale(1);
    Step(5, 0.1f);
    // The panel gains 1 per second: 0.2 + 5 x 0.1 = 0.7. The subtitles lose 0.75 per second, as
    // nothing is being said: 1 - 0.5 x 0.75 = 0.625.
    EXPECT_NEAR(group->alpha, 0.7f, 1e-5);
    // The subtitle panel takes 1 / 0.75 = 1.33 s to vanish.
    EXPECT_NEAR(subtitleGroup->alpha, 1.0f - 0.375f, 1e-5);
    // These steps bracket the end of the fade. After 13 steps, 1.3 s, the alpha is 1 - 0.975 =
    // 0.025, and the 14th would take it to -0.05, so it is held at exactly 0.
    Step(8, 0.1f);
    EXPECT_GT(subtitleGroup->alpha, 0.0f);
    Step(1, 0.1f);
    EXPECT_EQ(subtitleGroup->alpha, 0.0f);
}

TEST_F(MenuWidgetsTest, FunctionKeysSwitchTheMenusTheOverlayAndTheDebugView) {
    auto* hide = GameObject::Create("Menus")->AddComponent<HideMenuManager>();
    hide->allCanvasGroup = hide->gameObject()->AddComponent<CanvasGroup>();
    hide->allCanvasGroup->alpha = 0.5f;
    GameObject* hud = GameObject::Create("Hud");
    hud->AddComponent<IngameHudManager>();
    // The order of creation matters: the HUD manager switches its first child only, so this one
    // must come before "Second".
    GameObject* overlay = Rect("Overlay", hud, {0, 0}, {10, 10});
    GameObject* second = Rect("Second", hud, {0, 0}, {10, 10});
    second->SetActive(false);
    auto* debug = GameObject::Create("Debug")->AddComponent<DebugCanvasManager>();
    debug->debugHolder = GameObject::Create("Debug Text");
    Step();
    EXPECT_FALSE(debug->debugHolder->activeSelf()) << "starts hidden";

    // One key press and the whole state expected after it, so that a key that also switches
    // something it should leave alone is caught.
    struct Press {
        KeyCode key;
        float menusAlpha;
        bool overlayShown, secondShown, debugShown;
    };
    // Each row builds on the one before. F1 sets the menus' alpha to 0 only when it is exactly 1,
    // otherwise to 1, so 0.5 goes to 1 and then to 0. The overlay starts shown and flips on the
    // same key, while F3 touches the debug view alone.
    const Press presses[] = {
        {KeyCode::F1, 1.0f, false, false, false},  // 0.5 is not exactly 1
        {KeyCode::F1, 0.0f, true, false, false},
        {KeyCode::F3, 0.0f, true, false, true},
        {KeyCode::F3, 0.0f, true, false, false},
    };
    for (const Press& p : presses) {
        world().SetKey(p.key, true);
        Step();
        world().SetKey(p.key, false);
        Step();  // held keys act once
        EXPECT_EQ(hide->allCanvasGroup->alpha, p.menusAlpha);
        EXPECT_EQ(overlay->activeSelf(), p.overlayShown);
        EXPECT_EQ(second->activeSelf(), p.secondShown) << "only the first child";
        EXPECT_EQ(debug->debugHolder->activeSelf(), p.debugShown);
    }
}

namespace {
// A HUD as the scenes lay it out: the switch above the sleeping set of on-screen controls.
constexpr const char* HudScene = R"({"objects": [
  {"name": "Hud", "components": [{"type": "RectTransform"}, {"type": "Canvas"},
     {"type": "OnScreenControlsSwitch", "fields": {"onScreenControls": {"ref": "controls"}}}],
   "children": [{"id": "controls", "name": "Controls", "active": false, "components": [{"type": "RectTransform"}],
     "children": [{"name": "Jump", "components": [{"type": "Image"}, {"type": "InputButton", "fields": {"key": "Jump"}}]}]}]}
]})";
}  // namespace

// The desktop case must come first. The touch case registers a "Jump" button, which could
// otherwise answer the lookup that has to fail.
TEST_F(MenuWidgetsTest, OnScreenControlsWakeOnlyOnATouchScreen) {
    InputCtrl::RegisterStartup(world());
    for (bool touch : {false, true}) {
        // Set before the scene is read, because the switch decides while the scene is being
        // created: no frame runs before the checks.
        TouchScreen::SetPresent(world(), touch);
        Scene* scene = world().CreateScene(touch ? "touch" : "desktop");
        {
            // The inner block ends the scope before anything is checked, so the scene's objects
            // are fully created by then.
            World::CreationScope scope(world());
            SceneReader::ReadText(HudScene, *scene, "hud.scene");
        }
        InputButton* jump = nullptr;
        // The button registers only once its object is active, so without a touch screen the
        // sleeping parent keeps it out of InputCtrl.
        EXPECT_EQ(InputCtrl::TryFind("Jump", jump), touch) << (touch ? "registered" : "never registered");
        EXPECT_EQ(scene->RootGameObjects()[0]->transform()->GetChild(0)->gameObject()->activeSelf(), touch);
    }
}

TEST_F(MenuWidgetsTest, TheCanvasAlwaysHoldsItsReferenceLayout) {
    auto* scale = canvas->gameObject()->AddComponent<CanvasScaleWithScreen>();
    struct Case {
        int width, height;
        float factor;
    };
    // The factor is the smaller of width / 1280 and height / 720. For 1024 x 768 that is min(0.8,
    // 1.07) = 0.8, and for 2400 x 1080 it is min(1.88, 1.5) = 1.5. The larger ratio would cut the
    // layout off on the other axis.
    const Case cases[] = {{1280, 720, 1.0f}, {1920, 1080, 1.5f}, {1024, 768, 0.8f}, {2400, 1080, 1.5f}};
    for (const Case& c : cases) {
        Screen::SetSize(c.width, c.height);
        Step();
        EXPECT_FLOAT_EQ(canvas->scaleFactor(), c.factor) << c.width << "x" << c.height;
        // The size in canvas units may exceed the reference but not fall short of it; the small
        // term allows for float rounding.
        EXPECT_GE(c.width / canvas->scaleFactor() + 1e-3f, scale->referenceResolution.x);
        EXPECT_GE(c.height / canvas->scaleFactor() + 1e-3f, scale->referenceResolution.y);
    }
}

// Captions: off by default; on, a meaningful sound's start (played or played once over) shows
// its caption in the language in use for a few seconds; other sounds show nothing.
TEST_F(MenuWidgetsTest, CaptionsShowTheMeaningfulSoundsTranslatedWhileTheyAreOn) {
    GameObject* subtitles = Rect("Subtitles", canvas->gameObject(), {0, -200}, {600, 60});
    subtitles->AddComponent<CanvasGroup>();
    auto* line = Rect("Line", subtitles, {0, 0}, {600, 60})->AddComponent<RichText>();
    auto* panel = subtitles->AddComponent<OnscreenSubtitlesManager>();
    panel->tmpText = line;
    auto* source = GameObject::Create("Source")->AddComponent<AudioSource>();
    source->playOnAwake = false;
    // The name is what counts here, since captions are chosen by the clip's name. The sound itself
    // is 0.1 s of silence.
    auto clip = [](const char* name) { return AudioClip::Create(name, std::vector<float>(100, 0.0f), 1, 1000); };
    auto& table = ZoZaraderezu::TranslatorManager::TranDictionary();
    table["[A scream from below]"] = "[下方传来尖叫]";
    // The captions setting and the dictionary are shared beyond this test. A destructor restores
    // them even when an ASSERT returns early.
    struct Cleanup {
        ~Cleanup() {
            captions::Store(false);
            ZoZaraderezu::TranslatorManager::TranDictionary().erase("[A scream from below]");
        }
    } cleanup;

    ASSERT_FALSE(captions::Enabled()) << "off by default";
    source->clip = clip("MonsterScream");
    source->Play();
    Step();
    EXPECT_FALSE(panel->isShowingText);
    EXPECT_EQ(line->text(), "");

    captions::Store(true);
    // The sound is started again because the earlier start, with captions off, left nothing to
    // show later.
    source->Play();
    Step();
    EXPECT_TRUE(panel->isShowingText);
    EXPECT_EQ(line->text(), "[下方传来尖叫]");
    // Sounds that start together (the last wire, the box unlocking, the hatch) keep a line each,
    // the newest at the bottom, and each line its own time; a text without translation shows as
    // written.
    Step(10, 0.1f);
    // The folder in the clip's name does not matter: "Sounds/WireConnect" here and plain
    // "WireConnect" below give the same caption.
    source->PlayOneShot(clip("Sounds/WireConnect"));
    EXPECT_EQ(line->text(), "[下方传来尖叫]\n[A wire clicks into place]");
    source->PlayOneShot(clip("Step1"));
    EXPECT_EQ(line->text(), "[下方传来尖叫]\n[A wire clicks into place]") << "a footstep of the player's own is no cue";
    // By now the scream is at least 1.0 + 2.1 = 3.1 s old and the wire 2.1 s. The check holds only
    // while captions::SecondsShown lies between the two ages, so changing that constant means
    // changing these steps.
    Step(21, 0.1f);
    EXPECT_EQ(line->text(), "[A wire clicks into place]") << "the scream's line went after its time";
    source->PlayOneShot(clip("Lock"));
    source->PlayOneShot(clip("WireConnect"));
    EXPECT_EQ(line->text(), "[Something unlocks]\n[A wire clicks into place]")
        << "a caption heard again moves down instead of showing twice";
    // The panel holds three lines. The door makes it lock, wire, door; the scream is a fourth, so
    // the lock's line is dropped.
    source->PlayOneShot(clip("DoorOpen"));
    source->Play();
    EXPECT_EQ(line->text(), "[A wire clicks into place]\n[Something creaks open]\n[下方传来尖叫]")
        << "the oldest line goes when the panel is full";
    // The cast rounds down and the extra step makes up for it, so the whole display time has
    // passed for the newest line too.
    Step(static_cast<int>(captions::SecondsShown / 0.1f) + 1, 0.1f);
    EXPECT_FALSE(panel->isShowingText) << "the captions go after their time";
    // A panel switched off hears nothing.
    subtitles->SetActive(false);
    source->Play();
    EXPECT_FALSE(panel->isShowingText);
}
