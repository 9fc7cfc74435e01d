#pragma once
// The World runs the game: it owns every GameObject, the loaded scenes, time, delayed calls
// and the frame loop. Scenes and objects keep the World they were made in, and everything an
// object does for itself (components, activation, delayed calls, destruction) goes to that
// World. Static facades that have no object to ask (Time, SceneManager, Application, Input,
// GameObject::Find, ...) read the current World (World::Current()): the World whose frame,
// boot or quit is running, else the newest one alive. docs/architecture.md says more.
//
// One frame (Step):
//   1. frame counter and time advance (frame time = min(real, cap) * time scale);
//   2. fixed steps catch up with scaled time: FixedUpdate, physics step, trigger events;
//   3. Start of components that have not started;
//   4. Update;
//   5. delayed calls that are due (scaled time);
//   6. LateUpdate;
//   7. rendering (front end only);
//   8. end of frame: pending destructions, then a pending scene load.
#include "engine/core/FunctionRef.h"
#include "engine/core/GameObject.h"
#include "engine/core/KeyCode.h"
#include "engine/core/LiveList.h"
#include "engine/core/Scene.h"
#include "engine/core/Startup.h"
#include "engine/math/Math.h"

#include <cstdint>
#include <deque>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

struct WorldSettings {
    // The folder that holds scenes, the build list and resources.
    std::filesystem::path assetsPath;
    // Application.persistentDataPath, as the game sees it ("/data.Murel" lives below it).
    std::string persistentDataPath = "/idbfs/murel";
    // Application.dataPath.
    std::string dataPath = "/murel/Murel_Data";
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
};

namespace detail {
// Logs a handler that failed; the dispatch goes on with the next one.
void LogHandlerFailure(const char* kind, std::exception_ptr failure);
}  // namespace detail

// Callbacks kept by id. Dispatch walks the list in place (no copy, no allocation); handlers
// may add or remove handlers while it runs: additions run from the next dispatch on, removals
// take effect at once (a removed handler is not called again, though a running one finishes).
// A handler that throws is logged and the others still run.
template <typename... Args>
class HandlerList {
public:
    // `kind` names the handlers in the log ("frame start handler").
    explicit HandlerList(const char* kind) : kind_(kind) {}
    void Add(int id, std::function<void(Args...)> fn) { items_.push_back({id, std::move(fn), false}); }
    bool Remove(int id) {
        for (auto& item : items_)
            if (item.id == id && !item.removed) {
                // The function is kept until no dispatch runs: it may be the one running now.
                item.removed = true;
                ++removed_;
                if (depth_ == 0) Compact();
                return true;
            }
        return false;
    }
    void Dispatch(Args... args) {
        ++depth_;
        const size_t n = items_.size();
        for (size_t i = 0; i < n; ++i) {
            if (items_[i].removed) continue;
            try {
                items_[i].fn(args...);
            } catch (...) {
                detail::LogHandlerFailure(kind_, std::current_exception());
            }
        }
        if (--depth_ == 0) Compact();
    }
    bool Empty() const { return items_.size() == removed_; }

private:
    struct Item {
        int id;
        std::function<void(Args...)> fn;
        bool removed;
    };
    void Compact() {
        if (removed_ == 0) return;
        std::erase_if(items_, [](const Item& item) { return item.removed; });
        removed_ = 0;
    }
    const char* kind_;
    std::deque<Item> items_;  // a deque keeps running handlers in place while others are added
    size_t removed_ = 0;
    int depth_ = 0;
};

// Per-World state of a subsystem (the physics scene, a registry...), created on first use and
// destroyed with the World after its objects.
class WorldExtension {
public:
    virtual ~WorldExtension() = default;
};

class World {
public:
    explicit World(WorldSettings settings = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The World the static facades use: the one whose Step, Boot, Quit, Shutdown or scene load
    // is running (the innermost, when one World's frame drives another's), else the most
    // recently constructed one still alive.
    static World& Current();
    static World* CurrentOrNull();
    // Makes `world` the current World while the scope is open (what the World's own frame does;
    // tools and tests that drive several Worlds use it around calls of the static facades).
    class CurrentScope {
    public:
        explicit CurrentScope(World& world);
        ~CurrentScope();
        CurrentScope(const CurrentScope&) = delete;
        CurrentScope& operator=(const CurrentScope&) = delete;

    private:
        World* world_;
    };

    const WorldSettings& Settings() const { return settings_; }
    WorldSettings& MutableSettings() { return settings_; }
    StartupRegistry& Startup() { return startup_; }

    // Runs the start-up phases and loads the first scene of the build list (when there is one).
    void Boot();
    // Advances one frame by `realDeltaSeconds` of real time.
    void Step(float realDeltaSeconds);
    // Asks every behaviour and quit handler to wind down (once); the front end then stops.
    void Quit();
    bool QuitRequested() const { return quitRequested_; }
    void RequestQuit() { quitRequested_ = true; }
    bool HasQuit() const { return quitDone_; }
    // Destroys every object with its hooks (OnDisable, OnDestroy), as the application exits.
    // The destructor frees memory without running any hook.
    void Shutdown();

    // --- time ---
    struct TimeState {
        float deltaTime = 0, unscaledDeltaTime = 0, timeScale = 1;
        double time = 0, unscaledTime = 0, realtimeSinceStartup = 0, fixedTime = 0;
        float fixedAccumulator = 0;
        int frameCount = 0;
        bool inFixedStep = false;
    };
    const TimeState& Time() const { return time_; }
    TimeState& MutableTime() { return time_; }

    // --- scenes ---
    std::vector<BuildListEntry>& BuildList() { return buildList_; }
    // The reader of scene files, used for build-list entries without their own builder.
    using SceneLoader = std::function<void(const BuildListEntry&, Scene&)>;
    void SetSceneLoader(SceneLoader loader) { sceneLoader_ = std::move(loader); }
    // Requests a load at the end of the frame; a missing index or name logs an error and loads nothing.
    void LoadScene(int buildIndex);
    void LoadScene(std::string_view name);
    // Loads at once (start-up and tests).
    void LoadSceneNow(int buildIndex);
    Scene* ActiveScene() const { return activeScene_; }
    // Loaded scenes in load order, the objects-kept-across-loads scene excluded.
    std::vector<Scene*> LoadedScenes() const;
    Scene* DontDestroyOnLoadScene() const { return keepScene_.get(); }
    // Creates an empty loaded scene that becomes the active one if none is.
    Scene* CreateScene(std::string name);
    // A scene that holds objects stored as assets (object templates): never loaded, never
    // searched, kept across scene loads; its objects get no hooks. Owned by the World.
    Scene* CreateAssetScene(std::string name);

    // While a creation scope is open, objects and components created get no creation hooks;
    // when the outermost scope closes, Awake and OnEnable run for everything made inside it
    // that is live and active, in hierarchy order. Used to build objects and set their fields
    // before they wake (copying object trees, building scenes).
    class CreationScope {
    public:
        explicit CreationScope(World& world);
        ~CreationScope();
        CreationScope(const CreationScope&) = delete;
        CreationScope& operator=(const CreationScope&) = delete;

    private:
        World& world_;
    };
    using SceneLoadedHandler = std::function<void(Scene&)>;
    int AddSceneLoadedHandler(SceneLoadedHandler handler);
    void RemoveSceneLoadedHandler(int id);
    int BuildIndexOf(std::string_view nameOrPath) const;
    // Every scene load that failed (its reader threw) so far, as logged, oldest first.
    const std::vector<std::string>& SceneLoadFailures() const { return sceneLoadFailures_; }

    // --- objects ---
    // Every live object of every loaded scene (kept objects included), roots first, depth-first.
    void ForEachGameObject(FunctionRef<void(GameObject&)> fn, bool includeInactive) const;
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        ForEachGameObject(
            [&](GameObject& go) {
                if (!found) found = go.GetComponent<T>();
            },
            includeInactive);
        return found;
    }
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        ForEachObjectOfType<T>([&](T& c) { out.push_back(&c); }, includeInactive);
        return out;
    }
    // Calls `fn` on every live component of type T, in the order FindObjectsOfType lists them,
    // without making a list (for what runs in a frame).
    template <typename T, typename F>
    void ForEachObjectOfType(F&& fn, bool includeInactive = false) const {
        ForEachGameObject(
            [&](auto& go) {
                for (const auto& c : go.Components()) {
                    if (c->IsDestroyed()) continue;
                    if constexpr (std::is_base_of_v<Component, T>) {
                        if (c->IsA(ComponentType::IdOf<T>())) fn(static_cast<T&>(*c));
                    } else if (auto* t = dynamic_cast<T*>(c.get())) {
                        fn(*t);
                    }
                }
            },
            includeInactive);
    }

    // --- live components ---
    // The behaviours of type T (or derived from it) that are enabled on active objects of loaded
    // scenes, in the order they were enabled. The World keeps the list as they are enabled,
    // disabled and destroyed, so asking costs no walk of the scenes; the first request for a
    // type gathers those already live. Enabling or disabling a T while walking the list changes
    // it: walk by index and re-check the size when a visitor may do that.
    template <typename T>
    LiveList<T> LiveComponents() {
        static_assert(std::is_base_of_v<Behaviour, T>, "only behaviours are enabled and disabled");
        return LiveList<T>(LiveSetOf(ComponentType::IdOf<T>()));
    }

    // --- execution order ---
    static void SetExecutionOrder(std::type_index type, int order);
    template <typename T>
    static void SetExecutionOrder(int order) {
        SetExecutionOrder(typeid(T), order);
    }
    static int ExecutionOrderOf(std::type_index type);

    // --- delayed calls ---
    // Resolves a method by name on a behaviour and calls it; false when there is no such method.
    using MethodInvoker = std::function<bool(Behaviour&, std::string_view)>;
    static void SetMethodInvoker(MethodInvoker invoker);
    // Calls a method by name through the installed invoker; false when it is missing.
    static bool InvokeMethod(Behaviour& target, std::string_view method);
    // The one stored copy of a method name for delayed calls; the reference stays valid for the process.
    static const std::string& MethodName(std::string_view method);

    // --- front-end hooks ---
    // Called at the start of every frame, after time and keys advance and before the fixed steps
    // (messages from the host application are delivered here).
    int AddFrameStartHandler(std::function<void()> handler);
    // Called once per fixed step after FixedUpdate (physics integration and trigger events).
    int AddFixedStepHandler(std::function<void(float)> handler);
    // Called at the render point of the frame.
    int AddRenderHandler(std::function<void()> handler);
    // Called when the application quits, after OnApplicationQuit of every behaviour.
    int AddQuitHandler(std::function<void()> handler);
    void RemoveHandler(int id);

    // --- keyboard and mouse ---
    // Called by the front end (or tests) between frames; applied at the start of the next frame.
    void SetKey(KeyCode key, bool down);
    bool GetKey(KeyCode key) const;
    bool GetKeyDown(KeyCode key) const;
    bool GetKeyUp(KeyCode key) const;
    Vector2 MousePosition() const { return mousePosition_; }
    void SetMousePosition(Vector2 p) { mousePosition_ = p; }
    // Relative mouse motion in pixels (x right, y up), added up by the front end between frames;
    // MouseDelta() is the motion gathered before the current frame (zero in a frame without any).
    void AddMouseDelta(Vector2 d) { pendingMouseDelta_ += d; }
    Vector2 MouseDelta() const { return mouseDelta_; }

    // --- subsystem state ---
    // The World's instance of T (a WorldExtension with a constructor taking World&), made on first use.
    template <typename T>
    T& Extension() {
        auto& slot = extensions_[typeid(T)];
        if (!slot) slot = std::make_unique<T>(*this);
        return static_cast<T&>(*slot);
    }
    // The instance of T if one was made, else null.
    template <typename T>
    T* FindExtension() const {
        auto it = extensions_.find(typeid(T));
        return it == extensions_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    // --- random numbers ---
    std::mt19937& Rng() { return rng_; }

    // Objects destroyed or pending destruction in this frame, for the engine's own checks.
    void DestroyObject(Object* object, float delaySeconds);
    void DestroyObjectImmediate(Object* object);

private:
    friend class GameObject;
    friend class Behaviour;
    friend class Transform;

    struct DelayedCall {
        Ref<Behaviour> target;
        const std::string* method;  // interned (MethodName): calls are made often, names are few
        double due;
        float repeat;  // <= 0: once
        std::uint64_t seq;
    };
    struct KeyState {
        bool held = false;
        int pressedFrame = -1, releasedFrame = -1;
    };

    // Object bookkeeping.
    const std::vector<Behaviour*>& LiveSetOf(int typeId);
    void JoinLiveSets(Behaviour& b);
    void LeaveLiveSets(Behaviour& b);
    GameObject* NewGameObject(std::string name, Scene* scene);
    void RegisterBehaviour(Behaviour* b);
    void OnAttached(Component* c);
    void RunCreationHooks(GameObject& root);                    // Awake/OnEnable for a subtree that just became live
    void RunCreationHooks(std::span<GameObject* const> roots);  // several subtrees, by execution order
    void ActivationChanged(GameObject& root, bool nowActive);
    void CallAwakeEnable(Behaviour& b);
    void CallDisable(Behaviour& b);
    void DestroyGameObjectNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    void ProcessPendingDestroys();
    void ProcessPendingLoad();
    void UnloadScene(Scene* scene);
    void MergeNewBehaviours();
    template <typename F>
    void ForEachRunnable(F&& fn);
    void RunStarts();
    void RunDelayedCalls();
    void RunFixedSteps();
    void ApplyInputEvents();
    bool SceneIsLive(const GameObject& go) const;

    WorldSettings settings_;
    StartupRegistry startup_;
    TimeState time_;

    std::unordered_map<GameObject*, std::unique_ptr<GameObject>> objects_;
    // Destroyed this frame; freed at the end of the frame.
    std::vector<std::unique_ptr<GameObject>> graveyard_;
    std::vector<std::unique_ptr<Component>> componentGraveyard_;
    std::vector<std::unique_ptr<Scene>> sceneGraveyard_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::vector<std::unique_ptr<Scene>> assetScenes_;
    std::unique_ptr<Scene> keepScene_;
    int creationScopeDepth_ = 0;
    std::vector<Ref<GameObject>> deferredObjects_;
    std::vector<Behaviour*> deferredBehaviours_;
    void EndCreationScope();
    Scene* activeScene_ = nullptr;
    int nextSceneHandle_ = 1;
    std::vector<std::string> sceneLoadFailures_;

    std::vector<Behaviour*> behaviours_;  // sorted by (order, creation index); null = removed
    std::vector<Behaviour*> newBehaviours_;
    bool behavioursDirty_ = false;
    std::uint64_t nextCreationIndex_ = 1;

    struct LiveSet {
        int typeId;
        std::vector<Behaviour*> members;
    };
    std::vector<std::unique_ptr<LiveSet>> liveSets_;  // one per type asked for

    std::vector<DelayedCall> delayed_;
    std::uint64_t nextDelayedSeq_ = 1;

    struct PendingDestroy {
        Ref<Object> object;
        double due;
    };
    std::vector<PendingDestroy> pendingDestroys_;
    std::vector<Ref<Object>> dueDestroys_;  // ProcessPendingDestroys' list, kept for its room

    std::vector<BuildListEntry> buildList_;
    SceneLoader sceneLoader_;
    std::optional<int> pendingLoad_;
    HandlerList<Scene&> sceneLoadedHandlers_{"scene loaded handler"};
    HandlerList<float> fixedStepHandlers_{"fixed step handler"};
    HandlerList<> frameStartHandlers_{"frame start handler"};
    HandlerList<> renderHandlers_{"render handler"};
    HandlerList<> quitHandlers_{"quit handler"};
    int nextHandlerId_ = 1;

    std::vector<KeyState> keys_;
    std::vector<std::pair<KeyCode, bool>> keyEvents_;
    Vector2 mousePosition_{0.0f};
    Vector2 pendingMouseDelta_{0.0f};
    Vector2 mouseDelta_{0.0f};

    std::mt19937 rng_;
    std::unordered_map<std::type_index, std::unique_ptr<WorldExtension>> extensions_;
    bool quitRequested_ = false;
    bool quitDone_ = false;
};

}  // namespace engine
