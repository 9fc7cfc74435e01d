/*
 * Reaches the stamina store by name through reflection, so callers need no StaminaManager type.
 * Each call first obtains the member descriptors from Resolve, then reads or invokes through them;
 * until they resolve, calls return null, zero or do nothing.
 */
#include "player/StaminaStoreLink.h"

#include "engine/reflect/Type.h"
#include "engine/reflect/Value.h"

using namespace engine;

namespace {
struct Members {
    const TypeInfo* type = nullptr;
    const MemberInfo* instance = nullptr;
    const MemberInfo* left = nullptr;
    const MethodInfo* consume = nullptr;
};

// Looked up on each call until the type is registered complete, then kept: registration
// happens once at start-up, and type descriptors live as long as the program.
const Members* Resolve() {
    static Members m;
    // The four fields are assigned together and only after all lookups succeed, so a set consume
    // vouches for the rest.
    if (m.consume) return &m;
    const TypeInfo* type = TypeRegistry::Find("StaminaManager");
    if (!type) return nullptr;
    const MemberInfo* instance = type->FindMember("Instance");
    const MemberInfo* left = type->FindMember("currentStaminaLeft");
    const MethodInfo* consume = type->FindMethod("ConsumeStaminaPerFrame", 1);
    if (!instance || !instance->IsStatic() || !instance->CanRead() || !left || !consume) return nullptr;
    m = {type, instance, left, consume};
    return &m;
}
}  // namespace

Object* StaminaStoreLink::Find() {
    const Members* m = Resolve();
    if (!m) return nullptr;
    // No object is passed because the member is static, which Resolve has checked.
    return m->instance->GetValue(Instance::None()).AsObject();
}

float StaminaStoreLink::StaminaLeft(Object* store) {
    const Members* m = Resolve();
    // Zero also stands for no store, so a caller must tell the two apart by the result of Find.
    if (!m || !store) return 0.0f;
    return ConvertTo<float>(m->left->GetValue(Instance::Of(store)));
}

void StaminaStoreLink::ConsumeStaminaPerFrame(Object* store, float staminaUseMultiplier) {
    const Members* m = Resolve();
    if (!m || !store) return;
    m->consume->Invoke(Instance::Of(store), Value(staminaUseMultiplier));
}
