/*
 * Keeps one descriptor per C++ type and answers questions about it: look-up by name, member
 * access, method calls, creation, copying and casts. TypeBuilderBase fills the descriptors, and
 * MarkRegistered makes them visible to searches by name and to All(). At run time an Instance
 * pairs a pointer with its TypeInfo; Resolve turns it into a pointer to the declaring type, which
 * the stored accessors cast back without a check. Slots, the registration list and the look-up
 * caches share one RegistryState. Names must be set before MarkRegistered, since it files the type
 * under them.
 */
#include "engine/reflect/Type.h"

#include <fmt/format.h>
#include <utf8.h>

#include <algorithm>
#include <charconv>
#include <mutex>
#include <typeindex>
#include <unordered_map>

#include "engine/core/Errors.h"
#include "engine/core/Object.h"
#include "engine/reflect/Registration.h"

namespace engine {

namespace {

// The slots own the descriptors; the other containers hold plain pointers into them. Each TypeInfo
// sits behind a unique_ptr, so its address survives a rehash and may be kept by callers.
struct RegistryState {
    std::unordered_map<std::type_index, std::unique_ptr<TypeInfo>> slots;
    std::vector<const TypeInfo*> registered;
    // Unregistered object classes resolved to their nearest registered ancestor; cleared
    // whenever a type registers, since the answer may change.
    std::unordered_map<std::type_index, const TypeInfo*> nearest;
    // Look-ups by name; the first registration of a name wins. Found by a view of the name, so
    // an event call naming its type does not copy the name.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, const TypeInfo*, NameHash, std::equal_to<>> byFullName, bySimpleName;
};

RegistryState& State() {
    // Built on first use, so a registration that runs during static initialisation of another
    // source file still finds it ready.
    static RegistryState state;
    return state;
}

// A filter needs a bit from both pairs. InstanceMembers alone matches nothing, because neither
// visibility bit is set; InstanceMembers | PublicMembers matches the public instance members.
bool MatchesScope(const MemberInfo& m, std::uint32_t filter) {
    bool scope = m.IsStatic() ? (filter & StaticMembers) : (filter & InstanceMembers);
    bool vis = m.IsPublic() ? (filter & PublicMembers) : (filter & NonPublicMembers);
    return scope && vis;
}

// The C++ pointer of `instance` as the type `declaring` (the type that declares a member).
void* Resolve(const Instance& instance, const TypeInfo* declaring, std::string_view memberName) {
    // An engine object goes through FromObject, a dynamic_cast, and not through CastTo:
    // Instance::Of stores the Object pointer in ptr, which need not be the address of the
    // registered type's part. The cast also works when the object's own class is unregistered.
    if (instance.object) {
        if (void* p = declaring->FromObject(instance.object)) return p;
    } else if (instance.ptr && instance.type) {
        if (void* p = instance.type->CastTo(instance.ptr, declaring)) return p;
    }
    // Two different failures: no instance was given at all, or one was given whose type does not
    // lead to the declaring type.
    if (instance.IsNull())
        throw Error(fmt::format("Member '{}' of {} needs an instance", memberName, declaring->FullName()));
    std::string actual = instance.type ? instance.type->FullName() : std::string("an unregistered type");
    throw Error(fmt::format("Member '{}' of {} cannot be used on an instance of {}", memberName, declaring->FullName(),
                            actual));
}

}  // namespace

// ---- registry ----

namespace detail {
// A slot may exist for a type that was never registered, so callers that need a registered type
// must test IsRegistered() as TypeOfObject does.
const TypeInfo* FindTypeOf(const std::type_info& cppType) {
    auto& slots = State().slots;
    auto it = slots.find(std::type_index(cppType));
    return it == slots.end() ? nullptr : it->second.get();
}
void RegisterTypeOf(const std::type_info&, const TypeInfo*) {}
}  // namespace detail

TypeInfo* TypeRegistry::Slot(const std::type_info& cppType, const std::function<void(TypeInfo&)>& init) {
    auto& slots = State().slots;
    auto key = std::type_index(cppType);
    auto it = slots.find(key);
    if (it != slots.end()) return it->second.get();
    auto owned = std::make_unique<TypeInfo>();
    // The raw pointer is kept because init may add slots and rehash the map, which would
    // invalidate an iterator. A type that asks for itself during init gets this same, partly
    // filled slot instead of recursing.
    TypeInfo* t = owned.get();
    slots.emplace(key, std::move(owned));
    // Initialised after insertion: a container's element type may ask for further slots.
    if (init) init(*t);
    return t;
}

const std::vector<const TypeInfo*>& TypeRegistry::All() { return State().registered; }

// The full name goes first, then the simple one. "engine.Object" is found by its full name and
// "Object" by its simple name, unless some type is registered with "Object" as its whole name.
const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto& st = State();
    if (auto it = st.byFullName.find(name); it != st.byFullName.end()) return it->second;
    if (auto it = st.bySimpleName.find(name); it != st.bySimpleName.end()) return it->second;
    return nullptr;
}

// Scans the list because Module() is applied after MarkRegistered; an index filled there would
// hold the default module.
const TypeInfo* TypeRegistry::Find(std::string_view moduleName, std::string_view fullName) {
    for (const TypeInfo* t : State().registered)
        if (t->ModuleName() == moduleName && t->FullName() == fullName) return t;
    return nullptr;
}

// Lists each module once, in the order its first type was registered.
std::vector<std::string> TypeRegistry::Modules() {
    std::vector<std::string> out;
    for (const TypeInfo* t : State().registered)
        if (std::find(out.begin(), out.end(), t->ModuleName()) == out.end()) out.push_back(t->ModuleName());
    return out;
}

// The result includes base itself when it is registered, since IsA is true for the type itself.
// Interfaces work as base too, and a null base gives an empty list.
std::vector<const TypeInfo*> TypeRegistry::DerivedOf(const TypeInfo* base, bool concreteOnly) {
    std::vector<const TypeInfo*> out;
    if (!base) return out;
    for (const TypeInfo* t : State().registered) {
        if (!t->IsA(base)) continue;
        if (concreteOnly && t->IsAbstract()) continue;
        out.push_back(t);
    }
    return out;
}

const TypeInfo* TypeRegistry::TypeOfObject(const Object* object) {
    if (!object) return nullptr;
    if (const TypeInfo* t = detail::FindTypeOf(typeid(*object)); t && t->IsRegistered()) return t;
    // An unregistered subclass: take the most derived registered object type it converts to.
    auto& nearest = State().nearest;
    std::type_index key(typeid(*object));
    if (auto it = nearest.find(key); it != nearest.end()) return it->second;
    // Each candidate replaces the best one only if it derives from it, so registration order does
    // not matter along a chain. For an unregistered subclass of Behaviour, best goes from Object
    // to Component to Behaviour, while GameObject and Transform fail the cast. A null result is
    // cached as well.
    const TypeInfo* best = nullptr;
    Object* o = const_cast<Object*>(object);
    for (const TypeInfo* t : State().registered) {
        if (!t->IsObjectType() || !t->FromObject(o)) continue;
        if (!best || t->IsA(best)) best = t;
    }
    nearest.emplace(key, best);
    return best;
}

// The separator keeps pairs apart: ("ab", "c") hashes "ab|c" and ("a", "bc") hashes "a|bc". The
// arithmetic is unsigned and wraps at 32 bits; results from 2^31 up come out negative. The code
// depends on both names, so renaming a type or moving it to another module changes it.
std::int32_t TypeCode(std::string_view moduleName, std::string_view typeName) {
    std::string text = std::string(moduleName) + "|" + std::string(typeName);
    // FNV-1a over the UTF-16 code units; bytes that are not UTF-8 count as U+FFFD.
    std::uint32_t h = 2166136261u;
    for (char16_t unit : utf8::utf8to16(utf8::replace_invalid(text))) {
        h ^= unit;
        h *= 16777619u;
    }
    return static_cast<std::int32_t>(h);
}

// ---- Instance ----

Instance Instance::Of(Object* object) {
    Instance i;
    i.object = object;
    i.ptr = object;
    i.type = TypeRegistry::TypeOfObject(object);
    return i;
}

// Works on the boxed object in place, so writes through the Instance reach it. The pointer does
// not share ownership, so the box must outlive the Instance. A Value that is neither a box nor an
// object gives an empty Instance.
Instance Instance::Of(Value& boxed) {
    Instance i;
    if (const detail::BoxedValue* b = boxed.Boxed()) {
        i.ptr = b->instance.get();
        i.type = b->type ? b->type : detail::FindTypeOf(*b->cppType);
    } else if (boxed.Kind() == ValueKind::Object) {
        return Of(boxed.AsObject());
    }
    return i;
}

// ---- MemberInfo ----

bool MarksHave(const std::vector<std::string>& marks, std::string_view mark) {
    return MarksArgument(marks, mark).has_value();
}

// A bare mark gives an empty string, and a missing one gives nullopt, so callers can tell them
// apart. For "Translate", the mark "Translate=text" has '=' at index 9 and yields "text";
// "Translated" has 'd' there and is passed over. The first match wins.
std::optional<std::string> MarksArgument(const std::vector<std::string>& marks, std::string_view mark) {
    for (const std::string& m : marks) {
        if (m == mark) return std::string();
        if (m.size() > mark.size() && m.compare(0, mark.size(), mark) == 0 && m[mark.size()] == '=')
            return m.substr(mark.size() + 1);
    }
    return std::nullopt;
}

bool MemberInfo::HasMark(std::string_view mark) const { return MarksHave(marks_, mark); }
std::optional<std::string> MemberInfo::MarkArgument(std::string_view mark) const { return MarksArgument(marks_, mark); }

// Properties, statics and constants are left out, and "NonSerialized" beats both public visibility
// and "SerializeField".
bool MemberInfo::IsSerialized() const {
    if (kind_ != MemberKind::Field || static_ || constant_ || !get_ || !set_) return false;
    if (HasMark("NonSerialized")) return false;
    return public_ || HasMark("SerializeField");
}

bool MemberInfo::Matches(std::uint32_t filter) const { return MatchesScope(*this, filter); }

// For a static member the instance is ignored and the getter receives null.
Value MemberInfo::GetValue(const Instance& instance) const {
    if (!get_) throw Error(fmt::format("Member '{}' of {} cannot be read", name_, declaringType_->FullName()));
    return get_(static_ ? nullptr : Resolve(instance, declaringType_, name_));
}

void MemberInfo::SetValue(const Instance& instance, const Value& value) const {
    if (!set_) throw Error(fmt::format("Member '{}' of {} cannot be written", name_, declaringType_->FullName()));
    void* p = static_ ? nullptr : Resolve(instance, declaringType_, name_);
    // Adds the member's path to a conversion error, as in "Door.speed: cannot convert ...". Other
    // exceptions pass through unchanged.
    try {
        set_(p, value);
    } catch (const ValueTypeError& e) {
        throw ValueTypeError(fmt::format("{}.{}: {}", declaringType_->Name(), name_, e.what()));
    }
}

// Null means the member has no storage to point at, as with properties and constants. That is
// decided before the instance is looked at, so a wrong instance raises no error there.
void* MemberInfo::Address(const Instance& instance) const {
    if (!address_) return nullptr;
    return address_(static_ ? nullptr : Resolve(instance, declaringType_, name_));
}

// ---- MethodInfo ----

Value MethodInfo::Invoke(const Instance& instance, const Value& argument) const {
    // The argument is handed on as it is; the stored function converts it to the parameter types,
    // reading a list when there are several.
    void* p = static_ ? nullptr : Resolve(instance, declaringType_, name_);
    return invoke_(p, argument);
}

// ---- TypeInfo ----

bool TypeInfo::HasMark(std::string_view mark) const { return MarksHave(marks_, mark); }

bool TypeInfo::HasMarkInherited(std::string_view mark) const {
    for (const TypeInfo* t = this; t; t = t->base_)
        if (t->HasMark(mark)) return true;
    return false;
}

// True for the type itself, its bases, and the interfaces declared at each level together with
// what those derive from.
bool TypeInfo::IsA(const TypeInfo* other) const {
    if (!other) return false;
    for (const TypeInfo* t = this; t; t = t->base_) {
        if (t == other) return true;
        for (const TypeInfo* i : t->interfaceTypes_)
            if (i->IsA(other)) return true;
    }
    return false;
}

// Returns matches from the most derived type upwards, so a derived member comes before a base
// member of the same name. DeclaredOnly ends the walk after this type.
std::vector<const MemberInfo*> TypeInfo::FindMembers(std::string_view name, std::uint32_t filter) const {
    std::vector<const MemberInfo*> out;
    for (const TypeInfo* t = this; t; t = (filter & DeclaredOnly) ? nullptr : t->base_)
        for (const auto& m : t->members_)
            if (m->Name() == name && m->Matches(filter)) out.push_back(m.get());
    return out;
}

// The filter is applied before a match is accepted, so a derived member it excludes does not hide
// a base member of the same name.
const MemberInfo* TypeInfo::FindMember(std::string_view name, std::uint32_t filter) const {
    for (const TypeInfo* t = this; t; t = t->base_)
        for (const auto& m : t->members_)
            if (m->Name() == name && m->Matches(filter)) return m.get();
    return nullptr;
}

const MemberInfo* TypeInfo::FindField(std::string_view name, std::uint32_t filter) const {
    for (const TypeInfo* t = this; t; t = t->base_)
        for (const auto& m : t->members_)
            if (m->IsField() && m->Name() == name && m->Matches(filter)) return m.get();
    return nullptr;
}

const MemberInfo* TypeInfo::FindProperty(std::string_view name, std::uint32_t filter) const {
    for (const TypeInfo* t = this; t; t = t->base_)
        for (const auto& m : t->members_)
            if (m->IsProperty() && m->Name() == name && m->Matches(filter)) return m.get();
    return nullptr;
}

// Collects the chain first and walks it backwards, so base members come before derived ones, each
// type in declaration order. A name declared at two levels appears twice.
std::vector<const MemberInfo*> TypeInfo::AllMembersOf(std::uint32_t filter) const {
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* t = this; t; t = t->base_) chain.push_back(t);
    std::vector<const MemberInfo*> out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const auto& m : (*it)->members_)
            if (m->Matches(filter)) out.push_back(m.get());
    return out;
}

// The cached list is rebuilt when the member count along the base chain changes. For Transform as
// registered by RegisterEngineTypes that count is 9 own + 3 from Component + 1 from Object = 13. A
// rebuild refills the same vector, so a reference kept from before sees the change and its
// iterators become invalid.
const std::vector<const MemberInfo*>& TypeInfo::SerializedFields() const {
    static std::mutex building;
    std::lock_guard lock(building);
    std::size_t members = 0;
    for (const TypeInfo* t = this; t; t = t->base_) members += t->members_.size();
    if (members != serializedFieldsOf_) {
        serializedFields_.clear();
        for (const MemberInfo* m : AllMembersOf(AllMembers))
            if (m->IsSerialized()) serializedFields_.push_back(m);
        serializedFieldsOf_ = members;
    }
    return serializedFields_;
}

// A negative parameterCount accepts any count. The nearest type wins, then the earliest
// declaration.
const MethodInfo* TypeInfo::FindMethod(std::string_view name, int parameterCount) const {
    for (const TypeInfo* t = this; t; t = t->base_)
        for (const auto& m : t->methods_)
            if (m->Name() == name && (parameterCount < 0 || m->ParameterCount() == parameterCount)) return m.get();
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view name, const TypeInfo* argumentType) const {
    for (const TypeInfo* t = this; t; t = t->base_)
        for (const auto& m : t->methods_) {
            if (m->Name() != name) continue;
            // A null argumentType asks for a parameterless method. Otherwise the parameter type
            // must be equal, or a base type when both are engine objects. The first fit is
            // returned, not the closest, so declaration order decides between overloads.
            if (!argumentType && m->ParameterCount() == 0) return m.get();
            if (argumentType && m->ParameterType() &&
                (m->ParameterType() == argumentType ||
                 (argumentType->IsObjectType() && m->ParameterType()->IsObjectType() &&
                  argumentType->IsA(m->ParameterType()))))
                return m.get();
        }
    return nullptr;
}

// When several constants share a value, the one declared first gives the name; out is untouched if
// none matches.
bool TypeInfo::EnumName(std::int64_t value, std::string& out) const {
    for (const auto& e : enumEntries_) {
        if (e.value == value) {
            out = e.name;
            return true;
        }
    }
    return false;
}

bool TypeInfo::TryParseEnum(std::string_view text, std::int64_t& out) const {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (text.empty()) return false;
    for (const auto& e : enumEntries_) {
        if (e.name == text) {
            out = e.value;
            return true;
        }
    }
    // Names are tried before numbers. A number need not belong to a declared constant: "7" parses
    // even if no entry has that value. from_chars takes no leading '+', so it is dropped first,
    // and the end pointer check rejects text such as "5x". Overflow also fails, leaving out
    // unchanged.
    char c = text.front();
    if ((c >= '0' && c <= '9') || c == '-' || c == '+') {
        std::string_view digits = text;
        if (c == '+') digits.remove_prefix(1);
        std::int64_t v = 0;
        auto res = std::from_chars(digits.data(), digits.data() + digits.size(), v);
        if (res.ec == std::errc() && res.ptr == digits.data() + digits.size()) {
            out = v;
            return true;
        }
    }
    return false;
}

std::int64_t TypeInfo::ParseEnum(std::string_view text) const {
    std::int64_t v = 0;
    if (!TryParseEnum(text, v)) throw ArgumentError(fmt::format("Requested value '{}' was not found.", text), "value");
    return v;
}

Value TypeInfo::MakeEnum(std::int64_t value) const {
    EnumValue e;
    e.type = this;
    e.cppType = cppType_;
    e.value = value;
    return Value(e);
}

bool TypeInfo::CanCreate() const {
    if (IsAbstract()) return false;
    return makeObject_ != nullptr || makeShared_ != nullptr;
}

Value TypeInfo::CreateValue() const {
    // Engine objects have no shared factory, so they end up here too; they are made through
    // CreateObject.
    if (!makeShared_ || IsAbstract()) throw Error(fmt::format("{} has no parameterless constructor", fullName_));
    detail::BoxedValue b;
    b.instance = makeShared_();
    b.cppType = cppType_;
    b.type = this;
    // Just a struct's box carries the clone function, matching its value semantics; CloneBoxed
    // follows the same rule.
    if (kind_ == TypeKind::Struct) b.clone = clone_;
    return Value::FromBoxed(std::move(b));
}

Value TypeInfo::CloneBoxed(const Value& boxed) const {
    // A value that holds no instance is returned as it is. The box's own type is preferred over
    // this one, so the copy uses the clone function of the type actually recorded in the box.
    const detail::BoxedValue* b = boxed.Boxed();
    if (!b || !b->instance) return boxed;
    const TypeInfo* t = b->type ? b->type : this;
    if (!t->clone_) throw Error(fmt::format("{} cannot be copied", t->FullName()));
    detail::BoxedValue copy = *b;
    copy.instance = t->clone_(b->instance.get());
    copy.clone = t->kind_ == TypeKind::Struct ? t->clone_ : nullptr;
    return Value::FromBoxed(std::move(copy));
}

// The caller owns the result. Unlike CreateShared, which throws, this returns null when the type
// cannot be created.
std::unique_ptr<Object> TypeInfo::CreateObject() const {
    if (!makeObject_ || IsAbstract()) return nullptr;
    return std::unique_ptr<Object>(makeObject_());
}

std::shared_ptr<void> TypeInfo::CreateShared() const {
    if (!makeShared_ || IsAbstract()) throw Error(fmt::format("{} has no parameterless constructor", fullName_));
    return makeShared_();
}

// Each step goes through a stored conversion because a base or interface part may lie at another
// address than the whole object. ptr must point to this exact type, since the conversions cast it
// unchecked. Interfaces are tried before the base, and null means no path was found.
void* TypeInfo::CastTo(void* ptr, const TypeInfo* target) const {
    if (!ptr || !target) return nullptr;
    if (target == this) return ptr;
    for (std::size_t i = 0; i < interfaceTypes_.size(); ++i)
        if (void* p = interfaceTypes_[i]->CastTo(toInterface_[i](ptr), target)) return p;
    if (base_ && toBase_) return base_->CastTo(toBase_(ptr), target);
    return nullptr;
}

// Runs the hook of the nearest type that has one and stops. The hook calls a virtual method, so
// the most derived override runs anyway, and going on to the bases would run it again. The pointer
// is first converted to the type whose hook it is.
void TypeInfo::BeforeSerialize(void* instance) const {
    for (const TypeInfo* t = this; t; t = t->base_)
        if (t->beforeSerialize_) {
            t->beforeSerialize_(t == this ? instance : CastTo(instance, t));
            return;
        }
}

void TypeInfo::AfterDeserialize(void* instance) const {
    for (const TypeInfo* t = this; t; t = t->base_)
        if (t->afterDeserialize_) {
            t->afterDeserialize_(t == this ? instance : CastTo(instance, t));
            return;
        }
}

// ---- builders ----

namespace detail {

// Splits at the last dot: "Fix.AssetCompressor.MeshCompressor" gives "Fix.AssetCompressor" and
// "MeshCompressor", and "Door" gives an empty namespace.
void SplitTypeName(std::string_view name, std::string& ns, std::string& simple) {
    auto dot = name.rfind('.');
    if (dot == std::string_view::npos) {
        ns.clear();
        simple = std::string(name);
    } else {
        ns = std::string(name.substr(0, dot));
        simple = std::string(name.substr(dot + 1));
    }
}

void ThrowCannotConvert(const Value& v, const TypeInfo* target) {
    std::string have = v.IsEmpty() ? std::string("an empty value") : v.TypeName();
    throw ValueTypeError(fmt::format("cannot convert {} to {}", have, target ? target->FullName() : std::string("?")));
}

void ThrowIndex(std::size_t index, std::size_t count) {
    throw IndexError(fmt::format("Index {} is outside the {} elements of the list.", index, count));
}

void AssignFields(const Instance& instance, const ValueMap& fields) {
    if (!instance.type) throw ValueTypeError("cannot assign fields of an unregistered type");
    for (const auto& [name, value] : fields) {
        // Fields come before properties of the same name. Names that are unknown or read-only are
        // skipped, so stored data may hold more than the type does. A failed conversion throws and
        // leaves the earlier entries assigned.
        const MemberInfo* m = instance.type->FindField(name, InstanceMembers | PublicMembers | NonPublicMembers);
        if (!m) m = instance.type->FindProperty(name, InstanceMembers | PublicMembers | NonPublicMembers);
        if (!m || !m->CanWrite()) continue;
        m->SetValue(instance, value);
    }
    // Written from stored data: let the type rebuild what it derives from its fields.
    if (instance.ptr && !instance.object) instance.type->AfterDeserialize(instance.ptr);
}

void ReadComponents(const Value& v, ValueKind kind, float* out, int count, const TypeInfo* target) {
    // Strings and characters are refused even though they count as convertible primitives. The
    // error names the whole value, not the element that failed.
    auto number = [&](const Value& e) -> float {
        if (e.Kind() == ValueKind::Float) return e.As<float>();
        if (IsPrimitiveConvertible(e.Kind()) && e.Kind() != ValueKind::String && e.Kind() != ValueKind::Char)
            return static_cast<float>(e.ToDouble());
        ThrowCannotConvert(v, target);
    };
    // A list must have exactly count elements, while a map may leave some out: with count 3, a map
    // holding just "y" writes out[1] and keeps out[0] and out[2]. The caller must therefore fill
    // out beforehand. The key strings have four letters, so count may be at most 4.
    if (v.Kind() == ValueKind::List) {
        const ValueList& l = v.AsList();
        if (static_cast<int>(l.size()) != count) ThrowCannotConvert(v, target);
        for (int i = 0; i < count; ++i) out[i] = number(l[static_cast<std::size_t>(i)]);
        return;
    }
    if (v.Kind() == ValueKind::Map) {
        const char* names = kind == ValueKind::Color ? "rgba" : "xyzw";
        for (int i = 0; i < count; ++i) {
            char key[2] = {names[i], 0};
            if (const Value* e = v.AsMap().Find(key)) out[i] = number(*e);
        }
        return;
    }
    ThrowCannotConvert(v, target);
}

}  // namespace detail

void TypeBuilderBase::InitPrimitive(TypeInfo& t, const char* name, const char* ns, ValueKind kind) {
    t.kind_ = TypeKind::Primitive;
    t.primitiveKind_ = kind;
    t.name_ = name;
    t.namespace_ = ns;
    t.fullName_ = std::string(ns) + "." + name;
    t.module_ = (std::string_view(ns) == "System") ? "System" : "engine";
}

// For a list of engine.Object the full name becomes
// "System.Collections.Generic.List<engine.Object>". A dictionary's name shows just its element
// type.
void TypeBuilderBase::InitContainer(TypeInfo& t, TypeKind kind, const TypeInfo* element) {
    t.kind_ = kind;
    t.element_ = element;
    t.namespace_ = "System.Collections.Generic";
    t.module_ = "System";
    t.name_ = kind == TypeKind::List ? "List" : "Dictionary";
    t.fullName_ = fmt::format("{}.{}<{}>", t.namespace_, t.name_, element ? element->FullName() : "?");
}

// The name comes from the compiler's type_info, so its spelling differs between compilers and
// should not be stored.
void TypeBuilderBase::InitUnknown(TypeInfo& t, const std::type_info& cpp) {
    t.kind_ = TypeKind::Unknown;
    t.cppType_ = &cpp;
    t.name_ = cpp.name();
    t.fullName_ = cpp.name();
}

// Members are held by unique_ptr, so pointers from FindMember and the cached field list stay valid
// while the vector grows.
MemberInfo& TypeBuilderBase::AddMember(TypeInfo& t) {
    t.members_.push_back(std::make_unique<MemberInfo>());
    return *t.members_.back();
}

MethodInfo& TypeBuilderBase::AddMethod(TypeInfo& t) {
    t.methods_.push_back(std::make_unique<MethodInfo>());
    return *t.methods_.back();
}

void TypeBuilderBase::MarkRegistered(TypeInfo& t) {
    if (t.registered_) return;
    t.registered_ = true;
    State().registered.push_back(&t);
    State().nearest.clear();
    // emplace leaves an existing entry alone, which is how the first type to claim a name keeps
    // it. The later type still appears in All().
    State().byFullName.emplace(t.fullName_, &t);
    State().bySimpleName.emplace(t.name_, &t);
}

void TypeBuilderBase::SetNames(TypeInfo& t, std::string_view name, TypeKind kind) {
    detail::SplitTypeName(name, t.namespace_, t.name_);
    t.fullName_ = std::string(name);
    t.kind_ = kind;
    // Replaces just an empty module or the "System" one; a slot already set to "engine" keeps it.
    // Module() can still override this afterwards.
    if (t.module_.empty() || t.module_ == "System") t.module_ = "Game";
}

void TypeBuilderBase::SetModule(TypeInfo& t, std::string module) { t.module_ = std::move(module); }
void TypeBuilderBase::SetObjectHooks(TypeInfo& t, void* (*fromObject)(Object*)) {
    t.fromObject_ = fromObject;
    t.isObject_ = true;
}
void TypeBuilderBase::SetMakeObject(TypeInfo& t, Object* (*make)()) { t.makeObject_ = make; }
void TypeBuilderBase::SetMakeShared(TypeInfo& t, std::shared_ptr<void> (*make)()) { t.makeShared_ = make; }
void TypeBuilderBase::SetClone(TypeInfo& t, std::shared_ptr<void> (*clone)(const void*)) { t.clone_ = clone; }
void TypeBuilderBase::SetAbstract(TypeInfo& t) { t.abstract_ = true; }
void TypeBuilderBase::SetCallbacks(TypeInfo& t, void (*before)(void*), void (*after)(void*)) {
    t.beforeSerialize_ = before;
    t.afterDeserialize_ = after;
}
void TypeBuilderBase::SetBase(TypeInfo& t, const TypeInfo* base, void* (*toBase)(void*)) {
    t.base_ = base;
    t.toBase_ = toBase;
}
// The two vectors run in parallel, and CastTo uses one index for both, so they must grow together.
void TypeBuilderBase::AddInterface(TypeInfo& t, const TypeInfo* iface, void* (*toInterface)(void*)) {
    t.interfaceTypes_.push_back(iface);
    t.toInterface_.push_back(toInterface);
}
void TypeBuilderBase::AddTypeMark(TypeInfo& t, std::string mark) { t.marks_.push_back(std::move(mark)); }
void TypeBuilderBase::SetOrder(TypeInfo& t, int order) { t.executionOrder_ = order; }
void TypeBuilderBase::AddEnumEntry(TypeInfo& t, std::string name, std::int64_t value, std::vector<std::string> marks) {
    t.enumEntries_.push_back({std::move(name), value, std::move(marks)});
}

MemberInfo& TypeBuilderBase::InitMember(MemberInfo& m, std::string name, MemberKind kind, bool isStatic, bool isPublic,
                                        const std::vector<std::string>& marks, const TypeInfo* declared,
                                        const TypeInfo* declaring) {
    m.name_ = std::move(name);
    m.kind_ = kind;
    m.static_ = isStatic;
    m.public_ = isPublic;
    m.marks_ = marks;
    m.declaredType_ = declared;
    // This is the type being registered, even for a field that a C++ base class declares. Resolve
    // produces a pointer to this type, and the accessors cast to exactly that.
    m.declaringType_ = declaring;
    return m;
}

MethodInfo& TypeBuilderBase::InitMethod(MethodInfo& m, std::string name, bool isStatic, bool isPublic,
                                        const std::vector<std::string>& marks, const TypeInfo* param,
                                        const TypeInfo* ret, const TypeInfo* declaring) {
    m.name_ = std::move(name);
    m.static_ = isStatic;
    m.public_ = isPublic;
    m.marks_ = marks;
    m.parameterTypes_.clear();
    // A null param means none here; for instance methods the builder then replaces the list
    // through SetParameterTypes.
    if (param) m.parameterTypes_.push_back(param);
    m.returnType_ = ret;
    m.declaringType_ = declaring;
    return m;
}

// An empty function is meaningful: without set the member is read-only and not serialised, and
// without address Address() returns null.
void TypeBuilderBase::SetAccess(MemberInfo& m, std::function<Value(void*)> get,
                                std::function<void(void*, const Value&)> set, std::function<void*(void*)> address) {
    m.get_ = std::move(get);
    m.set_ = std::move(set);
    m.address_ = std::move(address);
}

void TypeBuilderBase::SetConstant(MemberInfo& m) { m.constant_ = true; }
void TypeBuilderBase::SetParameterTypes(MethodInfo& m, std::vector<const TypeInfo*> types) {
    m.parameterTypes_ = std::move(types);
}

void TypeBuilderBase::SetInvoke(MethodInfo& m, std::function<Value(void*, const Value&)> invoke) {
    m.invoke_ = std::move(invoke);
}

}  // namespace engine
