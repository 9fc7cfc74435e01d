#include "app/common/Game.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "engine/anim/AnimationTypes.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/Log.h"
#include "engine/core/StartupTimeline.h"
#include "engine/graphics/GraphicsTypes.h"
#include "engine/host/JavaHost.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/view/CameraRigTypes.h"
#include "engine/data/SceneFile.h"
#include "engine/reflect/EngineTypes.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PreferenceStore.h"
#include "compression/CompressionTypes.h"
#include "compression/LoaderAPIWrapper.h"
#include "input/InputCtrl.h"
#include "player/PlayerTypes.h"
#include "menus/MenusTypes.h"
#include "menus/GameMixer.h"
#include "menus/Language.h"
#include "platform/PlatformTypes.h"
#include "storage/InnerCore.h"
#include "translation/TranslatorManager.h"
#include "utilities/OneShotSound.h"
#include "utilities/UtilitiesTypes.h"
#include "world/WorldTypes.h"

namespace murel {

namespace fs = std::filesystem;

fs::path ProgramPath(const char* argv0) {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec || self.empty() ? fs::path(argv0 ? argv0 : "") : self;
}

fs::path InstalledDataFolder(const fs::path& executable) {
    std::error_code ec;
    const fs::path program = fs::weakly_canonical(executable, ec);
    if (ec || program.parent_path().filename() != "bin") return {};
    const fs::path data = program.parent_path().parent_path() / "share" / "murel";
    return fs::exists(data / "assets" / "Scenes", ec) ? data : fs::path();
}

std::string InstalledFont(const fs::path& executable) {
    const fs::path data = InstalledDataFolder(executable);
    std::error_code ec;
    if (data.empty() || !fs::exists(data / "fonts" / "wqy-microhei.ttc", ec)) return {};
    return (data / "fonts" / "wqy-microhei.ttc").string();
}

fs::path FindAssets(const fs::path& executable) {
    if (const char* env = std::getenv("MUREL_ASSETS"); env && *env) return env;
    if (fs::path data = InstalledDataFolder(executable); !data.empty()) return data / "assets";
    std::error_code ec;
    fs::path dir = fs::weakly_canonical(executable, ec).parent_path();
    for (int up = 0; up < 4 && !dir.empty(); ++up) {
        if (fs::exists(dir / "assets" / "Scenes", ec)) return dir / "assets";
        dir = dir.parent_path();
    }
    return "assets";
}

std::string ResolvePrefsFile(const std::string& option) { return engine::ResolvePreferenceFile(option); }

std::unique_ptr<engine::World> CreateGameWorld(const GameOptions& options) {
    engine::WorldSettings settings;
    settings.assetsPath = options.assets;
    auto world = std::make_unique<engine::World>(settings);
    // Engine types, the scene reader and the build list (assets/Scenes/BuildList.json).
    engine::InstallEngineData(*world);
    engine::RegisterPhysicsTypes();
    engine::RegisterAudioTypes();
    engine::RegisterAnimationTypes();
    engine::RegisterGraphicsTypes();
    engine::RegisterCameraRigTypes();
    RegisterPlayerTypes();
    // Scene utility behaviours, named by the scenes.
    RegisterUtilitiesTypes();
    // Footsteps, doors and clicks overlap: each scene starts with room for this many at once.
    OneShotSound::KeepReady(*world, 24);
    // The settings holder and the save record, so scenes can place DataToSave.
    RegisterMenusTypes();
    // The story's puzzles, chase, endings, scene flow and ambient events, named by the story scenes.
    RegisterWorldTypes();
    // The audio mixer that the scenes' settings holders and options menus set the volumes on.
    InstallGameMixer(*world);
    // Compressed mesh records and the token parsers that refill references to restored assets.
    RegisterCompressionTypes();
    // Meshes and text assets come from their compressed records from the first start-up phase on.
    Fix::AssetCompressor::LoaderAPIWrapper::RegisterStartup(*world);
    engine::InstallPlayerPrefs(*world, ResolvePrefsFile(options.prefsFile));
    // The host's part of the storage start-up: the preference store the file tree lives in.
    InnerCore::OfferSubstituteStore(InnerCore::EnginePreferenceStore());
    InnerCore::RegisterStartup(*world);
    InputCtrl::RegisterStartup(*world);
    // The translation table, filled from the translation files before the first scene loads.
    ZoZaraderezu::TranslatorManager::RegisterStartup(*world);
    // Before the table is filled: the player's language, or the system's when none was chosen.
    world->Startup().Register(engine::StartupPhase::BeforeSceneLoad, -1, "Language", [] { language::ApplyAtStart(); });
    // The advert layer's components and the host's command executors, named by the first scene.
    AdEvent::RegisterPlatformTypes();
    // The host application's Java side: commands from it reach scene objects each frame.
    engine::InstallHostMessages(*world);
    engine::InstallReflectedMessageInvoker();
    // Every type is registered: the names delayed calls may use are kept from here on.
    engine::KeepDelayedCallNames();
    // The JVM starts beside the boot and the first frames; a host call made before it is up
    // waits for it (a failed start leaves a host that does nothing and says why once).
    if (options.startHost && !engine::CurrentHost()) {
        engine::JvmOptions jvm;
        jvm.executable = options.executable;
        engine::SetCurrentHost(engine::StartHostInBackground([jvm] { return engine::StartJvmHost(jvm); }));
    }
    return world;
}

AudioOut::AudioOut(engine::World& world, const std::filesystem::path& file) : world_(world) {
    engine::AudioSystem& audio = engine::AudioSystem::Of(world);
    if (!audio.Device().RendersToMemory()) {
        std::unique_ptr<engine::AudioDevice> loopback = engine::OpenOpenAlDevice(true);
        if (!loopback || !loopback->RendersToMemory())
            throw std::runtime_error(
                "writing the sound to a file needs OpenAL Soft's loopback device, which is missing");
        audio.UseDevice(std::move(loopback));
    }
    capture_ = std::make_unique<engine::WavCapture>(file);
    if (engine::Scene* active = world.ActiveScene()) capture_->Mark(active->Name());
    audio.CaptureTo([c = capture_.get()](const float* samples, int frames) { c->Write(samples, frames); });
    sceneHandler_ = world.AddSceneLoadedHandler([c = capture_.get()](engine::Scene& scene) { c->Mark(scene.Name()); });
}

AudioOut::~AudioOut() {
    try {
        Finish();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "murel: %s\n", e.what());
    }
}

void AudioOut::Finish() {
    if (!capture_) return;
    engine::AudioSystem::Of(world_).CaptureTo({});
    world_.RemoveSceneLoadedHandler(sceneHandler_);
    std::unique_ptr<engine::WavCapture> capture = std::move(capture_);
    capture->Close();
    std::printf("murel: %.1f s of sound written to %s\n",
                static_cast<double>(capture->Frames()) / engine::WavCapture::Rate, capture->File().string().c_str());
}

bool StartAudioOut(engine::World& world, const GameOptions& options, std::unique_ptr<AudioOut>& out) {
    out.reset();
    if (options.audioOut.empty()) return true;
    try {
        out = std::make_unique<AudioOut>(world, options.audioOut);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "murel: %s\n", e.what());
        return false;
    }
    return true;
}

void StepFrame(engine::World& world, float realDeltaSeconds) {
    try {
        world.Step(realDeltaSeconds);
    } catch (const std::exception& e) {
        engine::Debug::LogException(fmt::format("frame {} failed: {}", world.Time().frameCount, e.what()));
    } catch (...) {
        engine::Debug::LogException(fmt::format("frame {} failed", world.Time().frameCount));
    }
}

}  // namespace murel
