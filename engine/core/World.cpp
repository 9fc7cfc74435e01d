#include "engine/core/World.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <unordered_set>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/Scratch.h"
#include "engine/core/StartupTimeline.h"
#include "engine/core/TypeName.h"

namespace engine {

namespace {
// Live Worlds in construction order; the last one is the current World.
std::vector<World*>& LiveWorlds() {
    static std::vector<World*> worlds;
    return worlds;
}
// Worlds whose frame (or boot, quit, scene load) is running, innermost last.
std::vector<World*>& RunningWorlds() {
    static std::vector<World*> worlds;
    return worlds;
}
// Frame times are floats: a delay of 0.1 s after five 0.02 s frames must be due.
constexpr double TimeTolerance = 1e-5;

std::unordered_map<std::type_index, int>& OrderTable() {
    static std::unordered_map<std::type_index, int> table;
    return table;
}

World::MethodInvoker& Invoker() {
    static World::MethodInvoker invoker;
    return invoker;
}

std::string TypeName(const std::type_info& t) { return TypeNameOf(t); }

// Runs one hook; a failing hook is logged and the frame carries on, as in any engine.
template <typename F>
void Guard(Behaviour& b, const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Debug::LogException(
            fmt::format("{} in {}.{}: {}", TypeName(typeid(e)), TypeName(typeid(b)), hook, WithCauses(e)));
    } catch (...) {
        Debug::LogException(fmt::format("unknown exception in {}.{}", TypeName(typeid(b)), hook));
    }
}

// Depth-first walk of a subtree, parent first; stops below objects whose own flag is off
// (the root itself is always visited).
template <typename F>
void VisitActiveSubtree(GameObject& root, F&& fn) {
    ScratchList<GameObject*> lease;
    std::vector<GameObject*>& stack = *lease;
    stack.push_back(&root);
    bool isRoot = true;
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        if (!isRoot && !go->activeSelf()) continue;
        isRoot = false;
        fn(*go);
        auto& children = go->transform()->Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back((*it)->gameObject());
    }
}

// The subtree of `root`, parent before children, into `out`.
void Subtree(GameObject& root, std::vector<GameObject*>& out) {
    out.assign(1, &root);
    for (size_t i = 0; i < out.size(); ++i)
        for (Transform* c : out[i]->transform()->Children()) out.push_back(c->gameObject());
}

// The live behaviours of `go` as they are now: hooks run over the list may add or remove some.
void BehavioursOf(GameObject& go, std::vector<Behaviour*>& out) {
    out.clear();
    for (auto& c : go.Components())
        if (c->IsA<Behaviour>() && !c->IsDestroyed()) out.push_back(static_cast<Behaviour*>(c.get()));
}
}  // namespace

namespace detail {
void LogHandlerFailure(const char* kind, std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        Debug::LogException(fmt::format("{} in a {}: {}", TypeName(typeid(e)), kind, WithCauses(e)));
    } catch (...) {
        Debug::LogException(fmt::format("unknown exception in a {}", kind));
    }
}
}  // namespace detail

World::World(WorldSettings settings) : settings_(std::move(settings)), rng_(std::random_device{}()) {
    LiveWorlds().push_back(this);
    keepScene_ = std::unique_ptr<Scene>(new Scene(*this));
    keepScene_->name_ = "DontDestroyOnLoad";
    keepScene_->loaded_ = true;
    keepScene_->handle_ = nextSceneHandle_++;
    keys_.resize(static_cast<size_t>(KeyCode::Count));
    // Room made now for what play adds to: objects kept across loads and delayed calls.
    keepScene_->roots_.reserve(32);
    delayed_.reserve(64);
}

World::~World() {
    {
        // Silent teardown: hooks ran (or not) in Shutdown; here only memory goes.
        CurrentScope current(*this);
        for (auto& [go, owned] : objects_) {
            for (auto& c : go->components_) c->MarkDestroyed();
            go->MarkDestroyed();
        }
        graveyard_.clear();
        componentGraveyard_.clear();
        objects_.clear();
        extensions_.clear();  // after the objects: components may still reach their subsystem as they go
    }
    std::erase(LiveWorlds(), this);
    std::erase(RunningWorlds(), this);  // a World destroyed while a scope of it was open
}

void World::Shutdown() {
    CurrentScope current(*this);
    std::vector<GameObject*> roots;
    for (auto& s : scenes_)
        for (GameObject* r : s->roots_) roots.push_back(r);
    for (GameObject* r : keepScene_->roots_) roots.push_back(r);
    for (GameObject* r : roots)
        if (!r->IsDestroyed()) DestroyGameObjectNow(r);
    graveyard_.clear();
    componentGraveyard_.clear();
}

World& World::Current() {
    World* current = CurrentOrNull();
    if (!current) throw std::logic_error("no engine World exists");
    return *current;
}

World* World::CurrentOrNull() {
    if (const auto& running = RunningWorlds(); !running.empty()) return running.back();
    const auto& worlds = LiveWorlds();
    return worlds.empty() ? nullptr : worlds.back();
}

World::CurrentScope::CurrentScope(World& world) : world_(&world) { RunningWorlds().push_back(world_); }

World::CurrentScope::~CurrentScope() {
    auto& running = RunningWorlds();
    if (auto it = std::find(running.rbegin(), running.rend(), world_); it != running.rend())
        running.erase(std::next(it).base());
}

// ---------------------------------------------------------------- execution order

void World::SetExecutionOrder(std::type_index type, int order) { OrderTable()[type] = order; }

int World::ExecutionOrderOf(std::type_index type) {
    auto& t = OrderTable();
    auto it = t.find(type);
    return it == t.end() ? 0 : it->second;
}

void World::SetMethodInvoker(MethodInvoker invoker) { Invoker() = std::move(invoker); }

const std::string& World::MethodName(std::string_view method) {
    static std::mutex mutex;
    static std::set<std::string, std::less<>> names;
    std::lock_guard lock(mutex);
    auto it = names.find(method);
    if (it == names.end()) it = names.emplace(method).first;
    return *it;
}

bool World::InvokeMethod(Behaviour& target, std::string_view method) {
    auto& inv = Invoker();
    return inv && inv(target, method);
}

// ---------------------------------------------------------------- objects

GameObject* World::NewGameObject(std::string name, Scene* scene) {
    if (!scene) scene = activeScene_ ? activeScene_ : CreateScene("Untitled");
    auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name), scene));
    GameObject* go = owned.get();
    objects_.emplace(go, std::move(owned));
    scene->roots_.push_back(go);
    go->AddComponent<Transform>();
    return go;
}

bool World::SceneIsLive(const GameObject& go) const { return go.scene_ && go.scene_->loaded_; }

void World::OnAttached(Component* c) {
    auto* b = dynamic_cast<Behaviour*>(c);
    if (!b) return;
    b->order_ = ExecutionOrderOf(typeid(*b));
    b->creationIndex_ = nextCreationIndex_++;
    newBehaviours_.push_back(b);
    GameObject& go = *c->gameObject();
    if (creationScopeDepth_ > 0) {
        deferredBehaviours_.push_back(b);
        if (deferredObjects_.empty() || deferredObjects_.back().Get() != &go) deferredObjects_.emplace_back(&go);
        return;
    }
    if (SceneIsLive(go) && go.activeInHierarchy()) CallAwakeEnable(*b);
}

World::CreationScope::CreationScope(World& world) : world_(world) { ++world_.creationScopeDepth_; }

World::CreationScope::~CreationScope() {
    if (--world_.creationScopeDepth_ == 0) world_.EndCreationScope();
}

void World::EndCreationScope() {
    // Leased lists, swapped with the deferred ones so both keep their room: making copies in
    // play allocates nothing here once the lists have grown.
    ScratchList<Ref<GameObject>> objects;
    objects->swap(deferredObjects_);
    deferredBehaviours_.clear();
    ScratchList<GameObject*> made;
    for (auto& r : *objects)
        if (r) made->push_back(r.Get());
    std::sort(made->begin(), made->end());
    // Wake the tops of what was made (objects whose parent was not made inside the scope); already
    // awake ones are skipped.
    ScratchList<GameObject*> tops;
    for (auto& r : *objects) {
        GameObject* go = r.Get();
        if (!go || go->IsDestroyed() || !SceneIsLive(*go)) continue;
        Transform* parent = go->transform()->Parent();
        if (parent && std::binary_search(made->begin(), made->end(), parent->gameObject())) continue;
        if (go->activeInHierarchy()) tops->push_back(go);
    }
    RunCreationHooks(*tops);
}

void World::CallAwakeEnable(Behaviour& b) {
    if (creationScopeDepth_ > 0 &&
        std::find(deferredBehaviours_.begin(), deferredBehaviours_.end(), &b) != deferredBehaviours_.end())
        return;
    if (!b.awoken_) {
        b.awoken_ = true;
        Guard(b, "Awake", [&] { b.Awake(); });
    }
    if (b.IsDestroyed() || b.IsDestroyPending()) return;
    if (b.enabled_ && !b.onEnableCalled_ && b.gameObject()->activeInHierarchy()) {
        b.onEnableCalled_ = true;
        JoinLiveSets(b);  // before the hook, which may disable it again
        Guard(b, "OnEnable", [&] { b.OnEnable(); });
    }
}

void World::CallDisable(Behaviour& b) {
    if (!b.onEnableCalled_) return;
    b.onEnableCalled_ = false;
    LeaveLiveSets(b);
    Guard(b, "OnDisable", [&] { b.OnDisable(); });
}

void World::RunCreationHooks(GameObject& root) {
    GameObject* one = &root;
    RunCreationHooks(std::span<GameObject* const>(&one, 1));
}

void World::RunCreationHooks(std::span<GameObject* const> roots) {
    // Every behaviour of the active subtrees in hierarchy order, then by execution order: a type
    // with a lower order wakes before the others of the whole scene (or copy), not just of its object.
    // The lists are leased scratch (hooks may wake other subtrees meanwhile) and the sort keeps
    // hierarchy order within one execution order by its index, so waking allocates nothing.
    struct Waking {
        int order;
        std::size_t index;
        Behaviour* behaviour;
    };
    ScratchList<Waking> order;
    ScratchList<Behaviour*> ofObject;
    for (GameObject* root : roots) {
        if (!root || root->IsDestroyed()) continue;
        VisitActiveSubtree(*root, [&](GameObject& go) {
            BehavioursOf(go, *ofObject);
            for (Behaviour* b : *ofObject) order->push_back({b->order_, order->size(), b});
        });
    }
    std::sort(order->begin(), order->end(), [](const Waking& a, const Waking& b) {
        return a.order != b.order ? a.order < b.order : a.index < b.index;
    });
    ScratchList<Ref<Behaviour>> refs;
    for (const Waking& w : *order) refs->emplace_back(w.behaviour);
    for (auto& r : *refs) {
        Behaviour* b = r.Get();
        if (!b || b->IsDestroyed() || !b->gameObject()->activeInHierarchy()) continue;
        CallAwakeEnable(*b);
    }
}

void World::ActivationChanged(GameObject& root, bool nowActive) {
    if (!SceneIsLive(root)) return;
    if (nowActive) {
        // Waking follows execution order across the subtree, as when a scene loads.
        RunCreationHooks(root);
        return;
    }
    ScratchList<GameObject*> order;
    ScratchList<Behaviour*> ofObject;
    VisitActiveSubtree(root, [&](GameObject& go) { order->push_back(&go); });
    for (GameObject* go : *order) {
        if (go->IsDestroyed()) continue;
        BehavioursOf(*go, *ofObject);
        for (Behaviour* b : *ofObject) CallDisable(*b);
    }
}

// ---------------------------------------------------------------- live components

const std::vector<Behaviour*>& World::LiveSetOf(int typeId) {
    for (auto& set : liveSets_)
        if (set->typeId == typeId) return set->members;
    auto set = std::make_unique<LiveSet>();
    set->typeId = typeId;
    // Those live already, in hierarchy order: an enabled behaviour whose OnEnable ran.
    ForEachGameObject(
        [&](GameObject& go) {
            for (auto& c : go.Components()) {
                if (!c->IsA(typeId) || c->IsDestroyed()) continue;
                auto* b = static_cast<Behaviour*>(c.get());
                if (b->onEnableCalled_) set->members.push_back(b);
            }
        },
        false);
    // With room to grow: behaviours enabled in play join without allocating.
    set->members.reserve(std::max<std::size_t>(64, 2 * set->members.size()));
    liveSets_.push_back(std::move(set));
    return liveSets_.back()->members;
}

void World::JoinLiveSets(Behaviour& b) {
    for (auto& set : liveSets_)
        if (b.IsA(set->typeId)) set->members.push_back(&b);
}

void World::LeaveLiveSets(Behaviour& b) {
    for (auto& set : liveSets_)
        if (b.IsA(set->typeId)) std::erase(set->members, &b);
}

namespace {
// Walk stacks of ForEachGameObject, one per nesting level (a visitor may walk the world again),
// kept between calls so a walk of a settled world allocates nothing.
struct WalkStacks {
    std::vector<std::unique_ptr<std::vector<GameObject*>>> levels;
    std::size_t depth = 0;
};
thread_local WalkStacks walkStacks;
}  // namespace

void World::ForEachGameObject(FunctionRef<void(GameObject&)> fn, bool includeInactive) const {
    WalkStacks& pool = walkStacks;
    if (pool.levels.size() <= pool.depth) pool.levels.push_back(std::make_unique<std::vector<GameObject*>>());
    std::vector<GameObject*>& stack = *pool.levels[pool.depth];
    struct Level {
        WalkStacks& pool;
        explicit Level(WalkStacks& p) : pool(p) { ++pool.depth; }
        ~Level() { --pool.depth; }
    } level(pool);
    // The roots are taken when the walk of their scene starts (pushed last to first, so they are
    // visited in order): a visitor that adds or removes roots does not disturb the walk.
    auto walk = [&](const Scene& s) {
        stack.clear();
        stack.insert(stack.end(), s.roots_.rbegin(), s.roots_.rend());
        while (!stack.empty()) {
            GameObject* go = stack.back();
            stack.pop_back();
            if (go->IsDestroyed() || (!includeInactive && !go->activeSelf())) continue;
            fn(*go);
            auto& ch = go->transform()->Children();
            for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back((*it)->gameObject());
        }
    };
    for (auto& s : scenes_)
        if (s->loaded_) walk(*s);
    walk(*keepScene_);
}

// ---------------------------------------------------------------- destruction

void World::DestroyObject(Object* object, float delaySeconds) {
    if (!object || object->IsDestroyed()) return;
    if (delaySeconds <= 0.0f) object->destroyPending_ = true;
    pendingDestroys_.push_back({Ref<Object>(object), time_.time + std::max(0.0f, delaySeconds)});
}

void World::DestroyObjectImmediate(Object* object) {
    // A hook of an object being destroyed may ask for its destruction again: that request joins
    // the one under way.
    if (!object || object->IsDestroyed() || object->beingDestroyed_) return;
    if (auto* go = dynamic_cast<GameObject*>(object))
        DestroyGameObjectNow(go);
    else if (auto* c = dynamic_cast<Component*>(object))
        DestroyComponentNow(c);
    else
        object->MarkDestroyed();
}

void World::DestroyGameObjectNow(GameObject* root) {
    ScratchList<GameObject*> lease;
    ScratchList<Behaviour*> ofObject;
    std::vector<GameObject*>& all = *lease;
    Subtree(*root, all);
    // Marked before any hook runs: a hook may destroy these objects again (ignored) but may not
    // move them out of the subtree (Transform refuses), so all that got OnDestroy go below.
    for (GameObject* go : all) {
        go->destroyPending_ = true;
        go->beingDestroyed_ = true;
        for (auto& c : go->components_) c->beingDestroyed_ = true;
    }
    // OnDisable for everything that was enabled, then OnDestroy for everything that woke.
    for (GameObject* go : all) {
        BehavioursOf(*go, *ofObject);
        for (Behaviour* b : *ofObject) CallDisable(*b);
    }
    for (GameObject* go : all) {
        BehavioursOf(*go, *ofObject);
        for (Behaviour* b : *ofObject)
            if (b->awoken_) Guard(*b, "OnDestroy", [&] { b->OnDestroy(); });
    }
    // Hooks above may have created children; take them too.
    Subtree(*root, all);
    root->transform()->DetachFromParent();
    for (GameObject* go : all) {
        for (auto& c : go->components_) {
            if (c->IsA<Behaviour>()) {
                auto* b = static_cast<Behaviour*>(c.get());
                behavioursDirty_ = true;
                newBehaviours_.erase(std::remove(newBehaviours_.begin(), newBehaviours_.end(), b),
                                     newBehaviours_.end());
            }
            c->MarkDestroyed();
        }
        go->MarkDestroyed();
    }
    // Memory goes at the end of the frame: a hook of one of these objects may still be running.
    for (GameObject* go : all) {
        auto it = objects_.find(go);
        if (it != objects_.end()) {
            graveyard_.push_back(std::move(it->second));
            objects_.erase(it);
        }
    }
}

void World::DestroyComponentNow(Component* c) {
    if (dynamic_cast<Transform*>(c)) {
        Debug::LogError("Can't destroy Transform component. Destroy the GameObject instead.");
        return;
    }
    GameObject* go = c->gameObject();
    c->destroyPending_ = true;
    c->beingDestroyed_ = true;
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        CallDisable(*b);
        if (b->awoken_) Guard(*b, "OnDestroy", [&] { b->OnDestroy(); });
        behavioursDirty_ = true;
        newBehaviours_.erase(std::remove(newBehaviours_.begin(), newBehaviours_.end(), b), newBehaviours_.end());
    }
    c->MarkDestroyed();
    auto& list = go->components_;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == c) {
            componentGraveyard_.push_back(std::move(*it));
            list.erase(it);
            break;
        }
}

void World::ProcessPendingDestroys() {
    // The list of due objects keeps its room from frame to frame; it is taken out while in use so
    // that an OnDestroy reaching this again gets a list of its own.
    std::vector<Ref<Object>> due = std::move(dueDestroys_);
    due.clear();
    auto& p = pendingDestroys_;
    for (auto it = p.begin(); it != p.end();) {
        if (!it->object) {
            it = p.erase(it);
        } else if (it->due <= time_.time + TimeTolerance) {
            due.push_back(it->object);
            it = p.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& r : due)
        if (r) DestroyObjectImmediate(r.Get());
    due.clear();
    dueDestroys_ = std::move(due);
}

// ---------------------------------------------------------------- scenes

Scene* World::CreateScene(std::string name) {
    auto s = std::unique_ptr<Scene>(new Scene(*this));
    s->name_ = std::move(name);
    s->loaded_ = true;
    s->handle_ = nextSceneHandle_++;
    Scene* raw = s.get();
    scenes_.push_back(std::move(s));
    if (!activeScene_) activeScene_ = raw;
    return raw;
}

Scene* World::CreateAssetScene(std::string name) {
    auto s = std::unique_ptr<Scene>(new Scene(*this));
    s->name_ = std::move(name);
    s->handle_ = nextSceneHandle_++;
    Scene* raw = s.get();
    assetScenes_.push_back(std::move(s));
    return raw;
}

std::vector<Scene*> World::LoadedScenes() const {
    std::vector<Scene*> out;
    for (auto& s : scenes_)
        if (s->loaded_) out.push_back(s.get());
    return out;
}

int World::BuildIndexOf(std::string_view nameOrPath) const {
    for (size_t i = 0; i < buildList_.size(); ++i)
        if (buildList_[i].name == nameOrPath || buildList_[i].path == nameOrPath) return static_cast<int>(i);
    return -1;
}

void World::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        Debug::LogError(fmt::format("Scene with build index {} couldn't be loaded: the build list has {} scene(s).",
                                    buildIndex, buildList_.size()));
        return;
    }
    pendingLoad_ = buildIndex;
}

void World::LoadScene(std::string_view name) {
    int index = BuildIndexOf(name);
    if (index < 0) {
        Debug::LogError(fmt::format("Scene '{}' couldn't be loaded: it is not in the build list.", name));
        return;
    }
    pendingLoad_ = index;
}

void World::UnloadScene(Scene* scene) {
    std::vector<GameObject*> roots = scene->roots_;
    for (GameObject* r : roots)
        if (!r->IsDestroyed()) DestroyGameObjectNow(r);
    scene->loaded_ = false;
}

void World::LoadSceneNow(int buildIndex) {
    CurrentScope current(*this);
    timeline::Scoped timed("scene load");
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        LoadScene(buildIndex);  // logs the error
        return;
    }
    for (auto& s : scenes_)
        if (s->loaded_) UnloadScene(s.get());
    activeScene_ = nullptr;
    // Old scenes stay allocated until the end of the frame like their objects.
    for (auto& s : scenes_) sceneGraveyard_.push_back(std::move(s));
    scenes_.clear();

    const BuildListEntry& entry = buildList_[buildIndex];
    auto s = std::unique_ptr<Scene>(new Scene(*this));
    s->name_ = entry.name;
    s->path_ = entry.path;
    s->buildIndex_ = buildIndex;
    s->handle_ = nextSceneHandle_++;
    Scene* scene = s.get();
    scenes_.push_back(std::move(s));
    activeScene_ = scene;

    // Build without hooks, then wake the whole scene in hierarchy order.
    try {
        if (entry.build)
            entry.build(*scene);
        else if (sceneLoader_)
            sceneLoader_(entry, *scene);
        else if (!entry.path.empty())
            Debug::LogWarning(fmt::format("No scene reader is installed; '{}' loads empty.", entry.path));
    } catch (const std::exception& e) {
        sceneLoadFailures_.push_back(fmt::format("Scene '{}' failed to load: {}", entry.name, e.what()));
        Debug::LogException(sceneLoadFailures_.back());
    } catch (...) {
        sceneLoadFailures_.push_back(fmt::format("Scene '{}' failed to load", entry.name));
        Debug::LogException(sceneLoadFailures_.back());
    }
    scene->loaded_ = true;
    std::vector<GameObject*> roots;
    for (GameObject* r : scene->roots_)
        if (!r->IsDestroyed() && r->scene_ == scene) roots.push_back(r);
    RunCreationHooks(roots);

    sceneLoadedHandlers_.Dispatch(*scene);
}

int World::AddSceneLoadedHandler(SceneLoadedHandler handler) {
    int id = nextHandlerId_++;
    sceneLoadedHandlers_.Add(id, std::move(handler));
    return id;
}

void World::RemoveSceneLoadedHandler(int id) { sceneLoadedHandlers_.Remove(id); }

void World::ProcessPendingLoad() {
    if (!pendingLoad_) return;
    int index = *pendingLoad_;
    pendingLoad_.reset();
    LoadSceneNow(index);
}

// ---------------------------------------------------------------- handlers

int World::AddFixedStepHandler(std::function<void(float)> handler) {
    int id = nextHandlerId_++;
    fixedStepHandlers_.Add(id, std::move(handler));
    return id;
}

int World::AddFrameStartHandler(std::function<void()> handler) {
    int id = nextHandlerId_++;
    frameStartHandlers_.Add(id, std::move(handler));
    return id;
}

int World::AddRenderHandler(std::function<void()> handler) {
    int id = nextHandlerId_++;
    renderHandlers_.Add(id, std::move(handler));
    return id;
}

int World::AddQuitHandler(std::function<void()> handler) {
    int id = nextHandlerId_++;
    quitHandlers_.Add(id, std::move(handler));
    return id;
}

void World::RemoveHandler(int id) {
    fixedStepHandlers_.Remove(id) || renderHandlers_.Remove(id) || quitHandlers_.Remove(id) ||
        sceneLoadedHandlers_.Remove(id) || frameStartHandlers_.Remove(id);
}

// ---------------------------------------------------------------- input

void World::SetKey(KeyCode key, bool down) { keyEvents_.emplace_back(key, down); }

void World::ApplyInputEvents() {
    mouseDelta_ = pendingMouseDelta_;
    pendingMouseDelta_ = Vector2(0.0f);
    for (auto [key, down] : keyEvents_) {
        auto& k = keys_[static_cast<size_t>(key)];
        if (down && !k.held) {
            k.held = true;
            k.pressedFrame = time_.frameCount;
        } else if (!down && k.held) {
            k.held = false;
            k.releasedFrame = time_.frameCount;
        }
    }
    keyEvents_.clear();
}

bool World::GetKey(KeyCode key) const { return keys_[static_cast<size_t>(key)].held; }
bool World::GetKeyDown(KeyCode key) const { return keys_[static_cast<size_t>(key)].pressedFrame == time_.frameCount; }
bool World::GetKeyUp(KeyCode key) const { return keys_[static_cast<size_t>(key)].releasedFrame == time_.frameCount; }

// ---------------------------------------------------------------- the frame

void World::MergeNewBehaviours() {
    if (newBehaviours_.empty() && !behavioursDirty_) return;
    if (behavioursDirty_)
        behaviours_.erase(
            std::remove_if(behaviours_.begin(), behaviours_.end(), [](Behaviour* b) { return b->IsDestroyed(); }),
            behaviours_.end());
    behavioursDirty_ = false;
    for (Behaviour* b : newBehaviours_) {
        auto pos = std::upper_bound(behaviours_.begin(), behaviours_.end(), b, [](Behaviour* a, Behaviour* c) {
            return a->order_ != c->order_ ? a->order_ < c->order_ : a->creationIndex_ < c->creationIndex_;
        });
        behaviours_.insert(pos, b);
    }
    newBehaviours_.clear();
}

template <typename F>
void World::ForEachRunnable(F&& fn) {
    MergeNewBehaviours();
    const size_t n = behaviours_.size();  // components created meanwhile wait for the next phase
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (!b->IsDestroyed() && b->started_ && b->isActiveAndEnabled() && SceneIsLive(*b->gameObject())) fn(*b);
    }
}

void World::RunStarts() {
    // Components created by a Start start in the same pass, so all are started before Update.
    for (int guard = 0; guard < 64; ++guard) {
        MergeNewBehaviours();
        bool any = false;
        const size_t n = behaviours_.size();
        for (size_t i = 0; i < n; ++i) {
            Behaviour* b = behaviours_[i];
            if (b->IsDestroyed() || b->started_ || !b->isActiveAndEnabled() || !SceneIsLive(*b->gameObject())) continue;
            b->started_ = true;
            any = true;
            Guard(*b, "Start", [&] { b->Start(); });
        }
        if (!any || newBehaviours_.empty()) break;
    }
}

void World::RunFixedSteps() {
    if (time_.timeScale <= 0.0f) return;
    const float step = settings_.fixedDeltaTime;
    time_.fixedAccumulator += time_.deltaTime;
    // A small tolerance keeps frames that are whole multiples of the step from losing one to rounding.
    while (time_.fixedAccumulator >= step - 1e-6f) {
        time_.fixedAccumulator -= step;
        if (time_.fixedAccumulator < 0) time_.fixedAccumulator = 0;
        time_.fixedTime += step;
        time_.inFixedStep = true;
        ForEachRunnable([](Behaviour& b) { Guard(b, "FixedUpdate", [&] { b.FixedUpdate(); }); });
        fixedStepHandlers_.Dispatch(step);
        time_.inFixedStep = false;
    }
}

void World::RunDelayedCalls() {
    if (time_.timeScale <= 0.0f) return;
    delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(), [](auto& c) { return !c.target; }), delayed_.end());
    struct Due {
        double due;
        std::uint64_t seq;
    };
    ScratchList<Due> due;
    for (auto& c : delayed_)
        if (c.due <= time_.time + TimeTolerance) due->push_back({c.due, c.seq});
    if (due->empty()) return;
    std::sort(due->begin(), due->end(),
              [](auto& a, auto& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
    for (const Due& d : *due) {
        // Looked up again for each call: an earlier call of this pass may have cancelled it
        // (its target is then cleared) and calls may have been added meanwhile.
        auto it = std::find_if(delayed_.begin(), delayed_.end(), [&](auto& c) { return c.seq == d.seq; });
        if (it == delayed_.end() || !it->target) continue;
        Behaviour* b = it->target.Get();
        const std::string& method = *it->method;  // interned: stays valid after the erase below
        // A one-shot call leaves the list before it runs, so it may schedule itself again;
        // a repeating one moves to its next time.
        if (it->repeat <= 0.0f)
            delayed_.erase(it);
        else
            it->due += it->repeat;
        bool ok = false;
        if (auto& inv = Invoker()) Guard(*b, method.c_str(), [&] { ok = inv(*b, method); });
        if (!ok)
            Debug::LogError(
                fmt::format("Trying to Invoke method: {}.{} couldn't be called.", TypeName(typeid(*b)), method));
    }
}

void World::Step(float realDeltaSeconds) {
    CurrentScope current(*this);
    if (realDeltaSeconds < 0) realDeltaSeconds = 0;
    // 1. frame counter and time
    time_.frameCount++;
    time_.unscaledDeltaTime = realDeltaSeconds;
    time_.deltaTime = std::min(realDeltaSeconds, settings_.maximumDeltaTime) * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.unscaledTime += realDeltaSeconds;
    time_.realtimeSinceStartup += realDeltaSeconds;
    ApplyInputEvents();
    frameStartHandlers_.Dispatch();
    // 2. fixed steps
    RunFixedSteps();
    // 3. Start
    RunStarts();
    // 4. Update
    ForEachRunnable([](Behaviour& b) { Guard(b, "Update", [&] { b.Update(); }); });
    // 5. delayed calls
    RunDelayedCalls();
    // 6. LateUpdate
    ForEachRunnable([](Behaviour& b) { Guard(b, "LateUpdate", [&] { b.LateUpdate(); }); });
    // 7. rendering
    renderHandlers_.Dispatch();
    // 8. end of frame
    ProcessPendingDestroys();
    ProcessPendingLoad();
    MergeNewBehaviours();
    graveyard_.clear();
    componentGraveyard_.clear();
    sceneGraveyard_.clear();
}

void World::Boot() {
    CurrentScope current(*this);
    startup_.Run(StartupPhase::SubsystemRegistration);
    startup_.Run(StartupPhase::BeforeSceneLoad);
    if (!buildList_.empty()) LoadSceneNow(0);
    startup_.Run(StartupPhase::AfterSceneLoad);
}

void World::Quit() {
    if (quitDone_) return;
    CurrentScope current(*this);
    quitDone_ = true;
    quitRequested_ = true;
    MergeNewBehaviours();
    std::vector<Behaviour*> all = behaviours_;
    for (Behaviour* b : all)
        if (!b->IsDestroyed() && b->awoken_) Guard(*b, "OnApplicationQuit", [&] { b->OnApplicationQuit(); });
    quitHandlers_.Dispatch();
}

}  // namespace engine
