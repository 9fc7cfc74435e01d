/*
 * Builds game objects from JSON in steps: the text is parsed, a Validator walks the whole document
 * and throws at the first malformed place, and only then does a Builder make anything. The Builder
 * first creates objects and components while noting ids and field blocks, then fills the fields
 * once the id table is complete. It relies on the shapes already checked, so a rule loosened in
 * the Validator needs a matching change in the Builder. The functions at the end connect this to a
 * World, as its scene loader and its list of scenes.
 */
#include "engine/data/SceneFile.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/DataTypes.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// A root has depth 0, so depth 64 still passes and 65 is refused. This also bounds the recursion
// of Validator::Object and Builder::BuildObject, which go one call deeper for each level of
// children.
constexpr int kMaxObjectDepth = 64;  // nesting of children inside children

// Callers go straight on to use the value they have just checked, so this must keep throwing on
// every path. A message reads like "Boot.scene: objects[0].layer: must be an integer".
[[noreturn]] void Fail(const std::string& source, const std::string& where, const std::string& what) {
    throw SceneFormatError(fmt::format("{}: {}: {}", source, where, what));
}

// Gives ids one text form for the duplicate check, the id table and references. The integer 7 and
// the string "7" both become the text 7, so they clash as ids and either form can refer to the
// other.
std::string IdText(const Json& id) {
    if (id.is_string()) return id.get<std::string>();
    return id.dump();
}

// Accepts the two lengths a and b; passing the same number twice asks for one exact length. A
// position passes 3 and 3, a rotation 3 and 4.
void CheckVector(const Json& node, const std::string& source, const std::string& where, std::size_t a, std::size_t b) {
    if (!node.is_array() || (node.size() != a && node.size() != b))
        Fail(source, where,
             b == a ? fmt::format("must be an array of {} numbers", a)
                    : fmt::format("must be an array of {} or {} numbers", a, b));
    for (const Json& n : node)
        if (!n.is_number()) Fail(source, where, "must hold numbers only");
}

// Holds what has been seen so far in one document, across all levels of nesting. The source string
// is held by reference and has to outlive the validator.
struct Validator {
    const std::string& source;
    std::unordered_set<std::string> ids;
    std::unordered_set<std::string> warned;  // "what:key" of every unknown key reported

    // A misspelt key would otherwise drop what it holds without a word ("transfrom": the object
    // stays at the origin). Each unknown key is reported once per file, at its first place.
    void KnownKeys(const Json& node, std::initializer_list<std::string_view> known, const char* what,
                   const std::string& where) {
        for (auto it = node.begin(); it != node.end(); ++it) {
            if (std::find(known.begin(), known.end(), it.key()) != known.end()) continue;
            // The key is remembered together with the kind of entry, so the same misspelling in an
            // object entry and in a component entry gives two warnings, while a repeat within one
            // kind stays quiet.
            if (!warned.insert(std::string(what) + ":" + it.key()).second) continue;
            Debug::LogWarning(fmt::format("{}: {}.{}: '{}' is not a key of {}; it is ignored", source, where, it.key(),
                                          it.key(), what));
        }
    }

    // An id is optional. Objects and components share one set, because Builder::ids_ is a single
    // table in which a second use would replace the first target.
    void Id(const Json& node, const std::string& where) {
        auto it = node.find("id");
        if (it == node.end()) return;
        if (!it->is_string() && !it->is_number_integer() && !it->is_number_unsigned())
            Fail(source, where + ".id", "must be a string or an integer");
        if (!ids.insert(IdText(*it)).second)
            Fail(source, where + ".id", fmt::format("the id '{}' is used twice", IdText(*it)));
    }

    // The test is a pointer to a Json member such as &Json::is_string, called on the value found.
    // A missing key passes, but an explicit null fails, since null is neither a string, a boolean
    // nor an object.
    void OptionalType(const Json& node, const char* key, bool (Json::*test)() const, const char* what,
                      const std::string& where) {
        auto it = node.find(key);
        if (it != node.end() && !((*it).*test)()) Fail(source, where + "." + key, std::string("must be ") + what);
    }

    // Checks one entry and then calls itself for its children. The where text grows into the full
    // path on the way down, as in objects[0].children[2].components[1].type.
    void Object(const Json& node, const std::string& where, int depth) {
        if (depth > kMaxObjectDepth)
            Fail(source, where, fmt::format("objects are nested more than {} deep", kMaxObjectDepth));
        if (!node.is_object()) Fail(source, where, "an object entry must be a JSON object");
        KnownKeys(node, {"id", "name", "tag", "active", "template", "layer", "transform", "components", "children"},
                  "an object entry", where);
        Id(node, where);
        OptionalType(node, "name", &Json::is_string, "a string", where);
        OptionalType(node, "tag", &Json::is_string, "a string", where);
        OptionalType(node, "active", &Json::is_boolean, "true or false", where);
        OptionalType(node, "template", &Json::is_string, "a resource path", where);
        if (auto it = node.find("layer"); it != node.end()) {
            if (!it->is_number_integer() && !it->is_number_unsigned())
                Fail(source, where + ".layer", "must be an integer");
            // Read as 64 bits so the range test sees the real number; cut to 32 bits, 4294967296
            // would turn into 0 and pass. An unsigned value too large for 64 signed bits comes out
            // negative and is refused as well.
            auto layer = it->get<std::int64_t>();
            if (layer < 0 || layer > 31) Fail(source, where + ".layer", "must be between 0 and 31");
        }
        if (auto it = node.find("transform"); it != node.end()) {
            if (!it->is_object()) Fail(source, where + ".transform", "must be a JSON object");
            KnownKeys(*it, {"position", "rotation", "scale"}, "a transform", where + ".transform");
            if (auto p = it->find("position"); p != it->end())
                CheckVector(*p, source, where + ".transform.position", 3, 3);
            if (auto r = it->find("rotation"); r != it->end())
                CheckVector(*r, source, where + ".transform.rotation", 3, 4);
            if (auto s = it->find("scale"); s != it->end()) CheckVector(*s, source, where + ".transform.scale", 3, 3);
        }
        if (auto it = node.find("components"); it != node.end()) {
            if (!it->is_array()) Fail(source, where + ".components", "must be an array");
            for (std::size_t i = 0; i < it->size(); ++i) {
                const Json& c = (*it)[i];
                std::string at = fmt::format("{}.components[{}]", where, i);
                if (!c.is_object()) Fail(source, at, "a component entry must be a JSON object");
                KnownKeys(c, {"type", "id", "enabled", "fields"}, "a component entry", at);
                auto type = c.find("type");
                // The order of the tests matters: get<std::string>() on a value that is not a
                // string throws the JSON library's own exception instead of a SceneFormatError.
                // Whether the type is registered is left to Builder::AddComponent, which logs and
                // skips.
                if (type == c.end() || !type->is_string() || type->get<std::string>().empty())
                    Fail(source, at + ".type", "must name the component type");
                Id(c, at);
                OptionalType(c, "enabled", &Json::is_boolean, "true or false", at);
                // The keys inside are not checked here, since they depend on the component's type;
                // unknown ones are reported through refs_.unknownField while the fields are set.
                OptionalType(c, "fields", &Json::is_object, "a JSON object", at);
            }
        }
        if (auto it = node.find("children"); it != node.end()) {
            if (!it->is_array()) Fail(source, where + ".children", "must be an array");
            for (std::size_t i = 0; i < it->size(); ++i)
                Object((*it)[i], fmt::format("{}.children[{}]", where, i), depth + 1);
        }
    }
};

// A null type and Object itself accept any target. An object whose own type is not registered
// matches nothing narrower.
bool IsOfType(Object* o, const TypeInfo* type) {
    if (!type || type == TypeOf<Object>()) return true;
    const TypeInfo* t = TypeRegistry::TypeOfObject(o);
    return t && t->IsA(type);
}

// Serves a single document: the id table and the lists fill up during the first pass and are not
// cleared. The callbacks in refs_ capture this, so a builder must not be copied or moved.
class Builder {
public:
    Builder(Scene& scene, const std::string& source) : scene_(scene), source_(source) {
        refs_.read = [this](const Json& node, const TypeInfo* declared) { return ReadRef(node, declared); };
        refs_.unknownField = [this](const std::string& where, const std::string& key, const TypeInfo* type) {
            // Counted by type and key, so the same unknown field on fifty components of one type
            // gives one warning.
            if (!warnedFields_.insert(type->FullName() + "." + key).second) return;
            Debug::LogWarning(fmt::format("{}: {}: '{}' is not a stored field of {}; it is ignored", source_, where,
                                          key, type->FullName()));
        };
    }

    // A load that fails half way (an object template that cannot be read, all the way out)
    // leaves nothing of the document behind.
    std::vector<GameObject*> Build(const Json& doc) {
        try {
            return BuildAll(doc);
        } catch (...) {
            // Uses the member roots_ because the local list in BuildAll is already gone when the
            // exception arrives here, and because roots_ also holds a root whose components or
            // children were still being built.
            for (GameObject* go : roots_)
                if (!go->IsDestroyed()) Object::DestroyImmediate(go);
            throw;
        }
    }

private:
    // Works in three steps: make the whole tree, set the fields, then switch objects off. A field
    // in objects[0] can thus refer to a component in objects[5].
    std::vector<GameObject*> BuildAll(const Json& doc) {
        std::vector<GameObject*> roots;
        const Json& objects = doc.at("objects");
        for (std::size_t i = 0; i < objects.size(); ++i)
            if (GameObject* go = BuildObject(objects[i], nullptr, fmt::format("objects[{}]", i))) roots.push_back(go);
        // Fields last: every object and component exists, so references resolve in any order.
        for (const Pending& p : pending_) {
            if (p.fields) {
                JsonToFields(*p.fields, Instance::Of(p.component), refs_, p.where, [&](const std::string& message) {
                    Debug::LogError(fmt::format("{}: {}", source_, message));
                });
            }
            // Comes after the fields of the same component. A component that is not a Behaviour is
            // left as it is, whatever "enabled" says.
            if (auto* b = dynamic_cast<Behaviour*>(p.component); b && p.disable) b->SetEnabled(false);
        }
        for (GameObject* go : inactive_) go->SetActive(false);
        return roots;
    }

    // The fields pointer leads into the document passed to Build and is null when the entry has no
    // "fields". The document must stay alive and unchanged until the second pass is over.
    struct Pending {
        Component* component;
        const Json* fields;
        bool disable;
        std::string where;
    };

    // Called for things that were really made. A skipped component never enters the table, so a
    // reference to its id fails in ReadRef.
    void Register(const Json& node, Object* object) {
        if (auto it = node.find("id"); it != node.end()) ids_[IdText(*it)] = object;
    }

    // Changes only the parts the entry gives; a template copy keeps its own values for the others.
    // Indexing without checks relies on the lengths tested in Validator::Object.
    static void ApplyTransform(const Json& node, Transform& t) {
        auto it = node.find("transform");
        if (it == node.end()) return;
        auto vec3 = [](const Json& a) { return Vector3(a[0].get<float>(), a[1].get<float>(), a[2].get<float>()); };
        if (auto p = it->find("position"); p != it->end()) t.SetLocalPosition(vec3(*p));
        if (auto r = it->find("rotation"); r != it->end()) {
            // Three numbers are Euler angles, four a quaternion. The constructor takes the file's
            // fourth number first, so [0, 0, 0, 1] is passed as Quaternion(1, 0, 0, 0).
            if (r->size() == 3)
                t.SetLocalEulerAngles(vec3(*r));
            else
                t.SetLocalRotation(
                    Quaternion((*r)[3].get<float>(), (*r)[0].get<float>(), (*r)[1].get<float>(), (*r)[2].get<float>()));
        }
        if (auto s = it->find("scale"); s != it->end()) t.SetLocalScale(vec3(*s));
    }

    GameObject* BuildObject(const Json& node, Transform* parent, const std::string& where) {
        GameObject* go = nullptr;
        if (auto tpl = node.find("template"); tpl != node.end()) {
            std::string path = tpl->get<std::string>();
            GameObject* original = Resources::Load<GameObject>(path);
            // A missing template does not drop the entry: go stays null, a plain object is created
            // below, and the entry's id, components and children still load onto it.
            if (!original) {
                // A template that exists but could not be read has had its reason logged.
                if (!Resources::HasFile(path))
                    Debug::LogError(
                        fmt::format("{}: {}: the object template '{}' was not found", source_, where, path));
            } else {
                go = InstantiateIn(original, scene_, parent);
                // The copy goes by the template's name, whatever InstantiateIn called it, unless
                // the entry gives a name of its own further down.
                go->SetName(original->Name());
            }
        }
        if (!go) {
            go = GameObject::Create(node.value("name", std::string("GameObject")), &scene_);
            if (parent) go->transform()->SetParent(parent, false);
        } else if (auto n = node.find("name"); n != node.end()) {
            go->SetName(n->get<std::string>());
        }
        // Listed before components and children are added, so that a failure in either still lets
        // Build remove this root. Children are not listed, as they hang below a root.
        if (!parent) roots_.push_back(go);
        Register(node, go);
        if (auto t = node.find("tag"); t != node.end()) go->SetTag(t->get<std::string>());
        if (auto l = node.find("layer"); l != node.end()) go->SetLayer(l->get<int>());
        // Only noted here; BuildAll calls SetActive(false) after all fields are set.
        if (!node.value("active", true)) inactive_.push_back(go);
        ApplyTransform(node, *go->transform());

        if (auto cs = node.find("components"); cs != node.end()) {
            for (std::size_t i = 0; i < cs->size(); ++i) {
                const Json& c = (*cs)[i];
                std::string at = fmt::format("{}.components[{}]", where, i);
                Component* comp = AddComponent(*go, c, at);
                if (!comp) continue;
                Register(c, comp);
                auto f = c.find("fields");
                // Listed even without fields: the entry may still disable the component, and its
                // place in pending_ marks the component as taken for AddComponent.
                pending_.push_back({comp, f != c.end() ? &*f : nullptr, !c.value("enabled", true), at});
            }
        }
        if (auto ch = node.find("children"); ch != node.end())
            for (std::size_t i = 0; i < ch->size(); ++i)
                BuildObject((*ch)[i], go->transform(), fmt::format("{}.children[{}]", where, i));
        return go;
    }

    // Finds or makes the component for one entry: the object's own Transform, else an unclaimed
    // component of exactly this type, else a new one. Null means the reason was logged and the
    // caller skips the entry.
    Component* AddComponent(GameObject& go, const Json& node, const std::string& where) {
        std::string typeName = node.at("type").get<std::string>();
        const TypeInfo* type = TypeRegistry::Find(typeName);
        if (!type || !type->IsA(TypeOf<Component>())) {
            Debug::LogError(fmt::format("{}: {}: '{}' is not a registered component type; the component is skipped",
                                        source_, where, typeName));
            return nullptr;
        }
        if (type == TypeOf<Transform>()) return go.transform();
        // A template copy already carries its components: the entry then sets fields.
        for (auto& existing : go.Components())
            if (!existing->IsDestroyed() && TypeRegistry::TypeOfObject(existing.get()) == type) {
                // Anything in pending_ was taken by an earlier entry. If a template has one
                // component of a type and the entry lists two, the first sets the template's and
                // the second gets a new one; without this check both would write to the same
                // component.
                bool claimed = false;
                for (const Pending& p : pending_) claimed = claimed || p.component == existing.get();
                if (!claimed) return existing.get();
            }
        std::unique_ptr<Object> made = type->CanCreate() ? type->CreateObject() : nullptr;
        auto* comp = dynamic_cast<Component*>(made.get());
        if (!comp) {
            Debug::LogError(
                fmt::format("{}: {}: '{}' cannot be created; the component is skipped", source_, where, typeName));
            return nullptr;
        }
        // Ownership moves from a pointer to Object to one to Component, so the old owner must let
        // go first or the component would be deleted twice. When the cast fails, made still owns
        // the object and frees it on return.
        made.release();
        return go.AddComponent(std::unique_ptr<Component>(comp));
    }

    // Resolves a reference met while fields are set, which is why it must not run before ids_ is
    // complete. "ref" is tried before "asset", and a node with neither gives null.
    Object* ReadRef(const Json& node, const TypeInfo* declared) {
        if (auto r = node.find("ref"); r != node.end()) {
            std::string id = IdText(*r);
            auto it = ids_.find(id);
            if (it == ids_.end()) throw Error(fmt::format("no object or component has the id '{}'", id));
            Object* target = it->second;
            // {"ref": ID, "path": "Child/Grandchild"}: an object below the one with the id, found
            // by names, such as a part of a placed template that the file cannot give an id.
            if (auto p = node.find("path"); p != node.end()) {
                if (!p->is_string() || p->get<std::string>().empty())
                    throw Error("a reference's path must name the objects below it, joined by '/'");
                const std::string path = p->get<std::string>();
                // The path starts at a game object, so the id of a component stands for the object
                // it sits on.
                GameObject* go = dynamic_cast<GameObject*>(target);
                if (!go)
                    if (auto* c = dynamic_cast<Component*>(target)) go = c->gameObject();
                Transform* below = go ? go->transform()->Find(path) : nullptr;
                if (!below) throw Error(fmt::format("the object '{}' has nothing at '{}' below it", id, path));
                target = below->gameObject();
                // Lets the errors from Adapt name the full place: id 7 with path "Arm/Hand" reads
                // as 7/Arm/Hand.
                id += "/" + path;
            }
            return Adapt(target, declared, id);
        }
        if (auto a = node.find("asset"); a != node.end()) {
            if (!a->is_string()) throw Error("an asset reference needs a resource path");
            // The field's declared type guides the lookup unless the reference names a type
            // itself.
            const TypeInfo* type = declared;
            if (auto t = node.find("type"); t != node.end() && t->is_string()) {
                type = TypeRegistry::Find(t->get<std::string>());
                if (!type) throw Error(fmt::format("'{}' is not a registered type", t->get<std::string>()));
            }
            Object* asset = Resources::Load(a->get<std::string>(), type);
            if (!asset)
                throw Error(fmt::format("the asset '{}'{} was not found", a->get<std::string>(),
                                        type ? " of type " + type->FullName() : std::string()));
            return asset;
        }
        return nullptr;
    }

    // Fits a target to the field's type. A matching target is returned as it is; otherwise the
    // search goes through its game object, so an object's id can fill a component field and a
    // component's id can fill a GameObject field or one for a neighbouring component. The first
    // living match in component order wins.
    static Object* Adapt(Object* target, const TypeInfo* declared, const std::string& id) {
        if (IsOfType(target, declared)) return target;
        GameObject* go = dynamic_cast<GameObject*>(target);
        if (!go)
            if (auto* c = dynamic_cast<Component*>(target)) go = c->gameObject();
        // A null declared type cannot get this far, because IsOfType accepts every target for it.
        if (go && declared->IsA(TypeOf<GameObject>())) return go;
        if (go && declared->IsA(TypeOf<Component>())) {
            for (auto& c : go->Components())
                if (!c->IsDestroyed() && IsOfType(c.get(), declared)) return c.get();
            throw Error(fmt::format("the object '{}' has no {}", id, declared->FullName()));
        }
        throw Error(fmt::format("'{}' is not a {}", id, declared->FullName()));
    }

    Scene& scene_;
    std::string source_;
    JsonRefs refs_;
    // Keyed by IdText; the pointers do not own their objects.
    std::unordered_map<std::string, Object*> ids_;
    std::vector<Pending> pending_;
    std::vector<GameObject*> inactive_;
    std::vector<GameObject*> roots_;                // every root object made so far
    std::unordered_set<std::string> warnedFields_;  // "Type.field" of every unknown field reported
};

}  // namespace

Json SceneReader::Parse(std::string_view text, const std::string& source) {
    try {
        return ParseJsonText(text, source);
    } catch (const SceneFormatError&) {
        // SceneFormatError is itself an Error, so without this clause the handler below would
        // catch it and build a new one from its text.
        throw;
    } catch (const Error& e) {
        throw SceneFormatError(e.what());
    }
}

void SceneReader::Validate(const Json& document, const std::string& source) {
    if (!document.is_object()) Fail(source, "document", "must be a JSON object with an \"objects\" array");
    auto objects = document.find("objects");
    if (objects == document.end() || !objects->is_array()) Fail(source, "objects", "must be an array of objects");
    // One validator covers all roots, which makes ids unique across the document and limits each
    // unknown-key warning to one per document.
    Validator v{source, {}, {}};
    v.KnownKeys(document, {"objects"}, "a scene document", "document");
    for (std::size_t i = 0; i < objects->size(); ++i) v.Object((*objects)[i], fmt::format("objects[{}]", i), 0);
}

std::vector<GameObject*> SceneReader::Read(const Json& document, Scene& scene, const std::string& source) {
    // Has to come before the build, which looks component types up by name in the TypeRegistry.
    RegisterDataTypes();
    Validate(document, source);
    // Declared ahead of the builder so that it stays open for the whole build, including the
    // clean-up after a failure.
    World::CreationScope scope(scene.world());
    Builder builder(scene, source);
    return builder.Build(document);
}

std::vector<GameObject*> SceneReader::ReadText(std::string_view text, Scene& scene, const std::string& source) {
    return Read(Parse(text, source), scene, source);
}

std::vector<GameObject*> SceneReader::ReadFile(const fs::path& file, Scene& scene) {
    // Binary mode hands the parser the file's bytes without line-end conversion.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw IOError(fmt::format("The scene file '{}' cannot be opened.", file.string()));
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return ReadText(text, scene, file.filename().string());
}

// The loader keeps a pointer to the World and reads assetsPath at each load, so a path changed
// after installation still takes effect.
void InstallSceneReader(World& world) {
    World* w = &world;
    world.SetSceneLoader([w](const BuildListEntry& entry, Scene& scene) {
        fs::path file;
        std::string_view p = entry.path;
        // "Assets/" is 7 characters long, so "Assets/Scenes/Boot.scene" becomes Scenes/Boot.scene
        // below assetsPath. For any other path only the entry's name counts: "Boot" gives
        // Scenes/Boot.scene.
        if (p.rfind("Assets/", 0) == 0)
            file = w->Settings().assetsPath / fs::path(std::string(p.substr(7)));
        else
            file = w->Settings().assetsPath / "Scenes" / (entry.name + ".scene");
        SceneReader::ReadFile(file, scene);
    });
}

bool ReadBuildList(World& world) {
    fs::path file = world.Settings().assetsPath / "Scenes" / "BuildList.json";
    std::ifstream in(file);
    if (!in) {
        Debug::LogError(fmt::format("The build list '{}' is missing.", file.string()));
        return false;
    }
    try {
        auto j = nlohmann::json::parse(in);
        // Entries are gathered here first, so a bad element half way through throws before the
        // World's list is touched.
        std::vector<BuildListEntry> entries;
        for (auto& p : j.at("scenes")) {
            std::string path = p.get<std::string>();
            // The scene's name is the file name without its extension: "Assets/Scenes/Boot.scene"
            // is listed as "Boot".
            entries.push_back({fs::path(path).stem().string(), path, {}});
        }
        // Adds to the entries already in the list; it does not replace them.
        for (auto& e : entries) world.BuildList().push_back(std::move(e));
        return true;
    } catch (const std::exception& e) {
        Debug::LogError(fmt::format("The build list '{}' cannot be read: {}", file.string(), e.what()));
        return false;
    }
}

// A build list that fails to load does not stop the set-up: ReadBuildList logs it, and the types
// and the loader stay in place.
void InstallEngineData(World& world) {
    RegisterDataTypes();
    InstallSceneReader(world);
    ReadBuildList(world);
}

}  // namespace engine
