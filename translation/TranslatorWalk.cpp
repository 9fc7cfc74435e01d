// The token path walk of TranslatorUtils.
#include <fmt/format.h>

#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "translation/TranslateAttribute.h"
#include "translation/TranslatorConfig.h"
#include "translation/TranslatorManager.h"
#include "translation/TranslatorUtils.h"

namespace ZoZaraderezu {

namespace {

// A walked object: where it lives, and the boxed copy or reference that keeps it alive.
struct Node {
    engine::Instance inst;
    engine::Value hold;
    bool IsNull() const { return inst.IsNull(); }
};

// Gives at least one segment, even for an empty path, so callers may use the first one untested.
// Empty pieces are kept: "a..b" gives "a", "" and "b".
std::vector<std::string> Split(std::string_view path) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        std::size_t dot = path.find('.', start);
        out.emplace_back(path.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return out;
}

Node FromValue(engine::Value v) {
    Node n;
    // An engine object is referred to directly and nothing is held. A null object leaves the node
    // null, which ends that branch in PathWalk::Next.
    if (v.Kind() == engine::ValueKind::Object) {
        if (engine::Object* o = v.AsObject()) n.inst = engine::Instance::Of(o);
        return n;
    }
    n.hold = std::move(v);
    // Taken from the node's own value, because the parameter ends with this call.
    n.inst = engine::Instance::Of(n.hold);
    return n;
}

// The object a member of `node` holds, reached in place where its storage can be.
Node Descend(const Node& node, const engine::MemberInfo* m) {
    const engine::TypeInfo* dt = m->DeclaredType();
    // Lists, maps and structs stored in a field are entered through their address, so that writes
    // further down the path change the original and not a boxed copy.
    if (dt && m->IsField() && !dt->IsObjectType() &&
        (dt->IsList() || dt->IsMap() || dt->Kind() == engine::TypeKind::Struct)) {
        if (void* addr = m->Address(node.inst)) return Node{engine::Instance{addr, dt, nullptr}, {}};
    }
    // Properties, engine object references and fields without an address are read through the
    // accessor instead.
    GSContainer c(node.inst, m);
    return FromValue(c.GetValue());
}

// Elements of these types are walked through their address, so writes reach the container.
bool HeldInPlace(const engine::TypeInfo* et) {
    return et && !et->IsObjectType() &&
           (et->Kind() == engine::TypeKind::Class || et->Kind() == engine::TypeKind::Struct || et->IsList() ||
            et->IsMap());
}

// An element of a list (in place when it can be).
Node Element(const engine::Instance& list, const engine::ContainerOps& ops, std::size_t i) {
    const engine::TypeInfo* et = list.type->ElementType();
    if (HeldInPlace(et) && ops.at) return Node{engine::Instance{ops.at(list.ptr, i), et, nullptr}, {}};
    return FromValue(ops.get(list.ptr, i));
}

// The value of a map under a key (in place when it can be).
Node MapValue(const engine::Instance& map, const engine::ContainerOps& ops, const std::string& key) {
    const engine::TypeInfo* et = map.type->ElementType();
    if (HeldInPlace(et) && ops.atKey)
        if (void* addr = ops.atKey(map.ptr, key)) return Node{engine::Instance{addr, et, nullptr}, {}};
    return FromValue(ops.getKey(map.ptr, key));
}

const engine::TypeInfo* TextType() { return engine::TypeOf<std::string>(); }

// A step still to be done: the object reached and the index of the segment to apply to it.
struct Frame {
    Node node;
    std::size_t index;
};

// Walks one token path with an explicit stack, so Next can stop at a place and go on from there.
// For "m_Options.m_Options.[].m_Text" the two members are entered in turn, "[]" pushes every
// element with index 3, and each element then yields its m_Text. Frames are taken from the back,
// so three elements come out as 2, 1, 0.
class PathWalk {
public:
    PathWalk(Node root, std::string_view path) : split_(Split(path)) { stack_.push_back({std::move(root), 0}); }

    std::unique_ptr<GSContainer> Next() {
        while (true) {
            // A final "[]" or "{}" hands out its places one per call through `pending_`; the
            // frames left on the stack wait until it returns null.
            if (pending_) {
                if (auto c = pending_()) return c;
                pending_ = nullptr;
            }
            if (stack_.empty()) return nullptr;
            Frame f = std::move(stack_.back());
            stack_.pop_back();
            // A null object on the way drops its branch and the walk goes on with the next frame.
            if (f.node.IsNull()) continue;
            const std::string& segment = split_[f.index];
            // Frames are pushed with index + 1 only when the segment was not the last, so the
            // index stays within split_.
            bool isLast = f.index + 1 == split_.size();
            if (segment == TranslatorManager::IterToken) {
                PackIter(f, isLast);
            } else if (segment == TranslatorManager::KVToken) {
                PackKVPair(f, isLast);
            } else if (isLast) {
                auto c = std::make_unique<GSContainer>(f.node.inst, segment);
                // The place is used after this frame is gone, so it takes over whatever keeps the
                // object alive.
                c->Hold = f.node.hold;
                return c;
            } else {
                // Built only to look up the member; Descend decides how its value is reached.
                GSContainer probe(f.node.inst, segment);
                stack_.push_back({Descend(f.node, probe.Info), f.index + 1});
            }
        }
    }

private:
    static const engine::ContainerOps* Ops(const Node& n) {
        if (!n.inst.ptr || !n.inst.type) return nullptr;
        return n.inst.type->Container();
    }

    void PackIter(const Frame& f, bool isLast) {
        const engine::ContainerOps* ops = Ops(f.node);
        if (!ops || !f.node.inst.type->IsList()) return;
        if (isLast) {
            // A final "[]" yields places only for a list of texts; other lists yield nothing.
            if (f.node.inst.type->ElementType() != TextType()) return;
            Node list = f.node;
            // The counter is shared because the lambda cannot change its own captures and copies
            // of it must continue at the same position.
            auto i = std::make_shared<std::size_t>(0);
            pending_ = [list, ops, i]() -> std::unique_ptr<GSContainer> {
                // The size is asked again on each call, so a list that shrinks during the walk
                // ends it early. These places come first to last, unlike the elements pushed on
                // the stack below.
                if (*i >= ops->count(list.inst.ptr)) return nullptr;
                std::size_t at = (*i)++;
                auto c = std::make_unique<GSContainer>(
                    list.inst, [ops, at](const engine::Instance& s) { return ops->get(s.ptr, at); },
                    [ops, at](const engine::Instance& s, const engine::Value& v) { ops->set(s.ptr, at, v); });
                c->Hold = list.hold;
                return c;
            };
            return;
        }
        // All elements are collected at once, and those held in place by address, so the list must
        // not be resized until the walk is through with them.
        std::size_t n = ops->count(f.node.inst.ptr);
        for (std::size_t i = 0; i < n; ++i) {
            Node e = Element(f.node.inst, *ops, i);
            if (e.hold.IsEmpty()) e.hold = f.node.hold;  // in place: keep the list's owner alive
            stack_.push_back({std::move(e), f.index + 1});
        }
    }

    void PackKVPair(const Frame& f, bool isLast) {
        const engine::ContainerOps* ops = Ops(f.node);
        if (!ops || !f.node.inst.type->IsMap()) return;
        if (isLast) {
            Node map = f.node;
            // The keys are copied when the segment is reached, so a key added later is not
            // visited. The value type is not tested here, so a place may hold something other than
            // a text.
            auto keys = std::make_shared<std::vector<std::string>>(ops->keys(map.inst.ptr));
            auto i = std::make_shared<std::size_t>(0);
            pending_ = [map, ops, keys, i]() -> std::unique_ptr<GSContainer> {
                if (*i >= keys->size()) return nullptr;
                std::string key = (*keys)[(*i)++];
                auto c = std::make_unique<GSContainer>(
                    map.inst, [ops, key](const engine::Instance& s) { return ops->getKey(s.ptr, key); },
                    [ops, key](const engine::Instance& s, const engine::Value& v) { ops->setKey(s.ptr, key, v); });
                c->Hold = map.hold;
                return c;
            };
            return;
        }
        for (const std::string& key : ops->keys(f.node.inst.ptr)) {
            Node v = MapValue(f.node.inst, *ops, key);
            if (v.hold.IsEmpty()) v.hold = f.node.hold;  // in place: keep the map's owner alive
            stack_.push_back({std::move(v), f.index + 1});
        }
    }

    std::vector<std::string> split_;
    // The last frame is the next one to be visited.
    std::vector<Frame> stack_;
    std::function<std::unique_ptr<GSContainer>()> pending_;
};

GSWalk WalkFrom(Node root, std::string_view path) {
    // The state sits behind a shared pointer, so copies of the lambda advance the same walk. Up to
    // the first Next only the path has been split; no member has been read.
    auto walk = std::make_shared<PathWalk>(std::move(root), path);
    return GSWalk([walk] { return walk->Next(); });
}

}  // namespace

GSWalk TranslatorUtils::PackObject(const engine::Instance& obj, std::string_view tokenPath) {
    // The root holds nothing, so the caller has to keep the object alive while the walk and its
    // places are in use.
    return WalkFrom(Node{obj, {}}, tokenPath);
}

GSWalk TranslatorUtils::PackType(const engine::TypeInfo* type, std::string_view tokenPath) {
    std::vector<std::string> split = Split(tokenPath);
    // The first segment names the static member and the others are joined again for the walk:
    // "Table.[].Name" gives "Table" and "[].Name". The member's value is read during this call,
    // not at the first Next.
    GSContainer first(type, split.front());
    std::string rest;
    for (std::size_t i = 1; i < split.size(); ++i) rest += (i > 1 ? "." : "") + split[i];
    Node root = Descend(Node{}, first.Info);
    if (split.size() == 1) return GSWalk();
    return WalkFrom(std::move(root), rest);
}

GSWalk TranslatorUtils::PackAttribute() {
    std::vector<const engine::TypeInfo*> classes;
    for (const engine::TypeInfo* t : engine::TypeRegistry::All())
        if (t->ModuleName() == TranslatorConfig::GameModule) classes.push_back(t);
    return PackAttribute(std::move(classes));
}

GSWalk TranslatorUtils::PackAttribute(std::vector<const engine::TypeInfo*> classes) {
    // Shared by the copies of the lambda below: the marked members, the position of the next one,
    // and the walk within the current one.
    struct State {
        std::vector<const engine::MemberInfo*> members;
        std::size_t next = 0;
        GSWalk inner;
    };
    auto state = std::make_shared<State>();
    // Members come in the order of the classes and then of their declared members. Only those with
    // a mark are collected, which is why the lambda can use `mark` without testing it.
    for (const engine::TypeInfo* t : classes)
        for (const auto& m : t->DeclaredMembers())
            if (m->IsStatic() && TranslateAttribute::Of(*m)) state->members.push_back(m.get());
    return GSWalk([state]() -> std::unique_ptr<GSContainer> {
        while (true) {
            // The current member's walk is finished before the next member is taken. A member
            // whose path reaches no place is passed over by the loop.
            if (auto c = state->inner.Next()) return c;
            if (state->next >= state->members.size()) return nullptr;
            const engine::MemberInfo* m = state->members[state->next++];
            std::optional<TranslateAttribute> mark = TranslateAttribute::Of(*m);
            auto accessor = std::make_unique<GSContainer>(m);
            // A mark without a path makes the member itself the place, and the accessor is handed
            // out directly.
            if (!mark->HasToken()) {
                state->inner = GSWalk();
                return accessor;
            }
            // The member's value is read when its turn comes, so it is the value at that moment
            // and not the one when PackAttribute was called.
            state->inner = WalkFrom(Descend(Node{}, m), *mark->TokenPath);
        }
    });
}

}  // namespace ZoZaraderezu
