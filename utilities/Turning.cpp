// The components that turn or place their object.
#include "engine/core/Time.h"
#include "utilities/ChangePositionOfObjectFunctionHolder.h"
#include "utilities/SetRotationToCero.h"
#include "utilities/TurnObjectWithLocalEulerAngles.h"

using namespace engine;

void SetRotationToCero::Update() {
    Transform* t = transform();
    // One axis at a time, each read back from the rotation the previous one left.
    if (onX) {
        Vector3 e = t->EulerAngles();
        t->SetEulerAngles({0.0f, e.y, e.z});
    }
    if (onY) {
        Vector3 e = t->EulerAngles();
        t->SetEulerAngles({e.x, 0.0f, e.z});
    }
    if (onZ) {
        Vector3 e = t->EulerAngles();
        t->SetEulerAngles({e.x, e.y, 0.0f});
    }
    if (onX && onY && onZ) t->SetEulerAngles(Vector3(0.0f));
}

void TurnObjectWithLocalEulerAngles::Update() {
    transform()->SetEulerAngles(transform()->EulerAngles() + turnSpeeds * Time::DeltaTime());
}

void ChangePositionOfObjectFunctionHolder::ChangePositionOfTransform(Ref<Transform> newPosTransform) {
    if (newPosTransform) transform()->SetPosition(newPosTransform->Position());
}
