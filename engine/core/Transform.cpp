/*
 * Computes world position, rotation and scale by recursing up the parent chain, and edits the tree
 * those values hang on. World values are not cached, so a moved ancestor shows in the next read,
 * and world setters convert into the parent's space before storing. An object sits in its parent's
 * children_ or, without a parent, in its scene's roots_; the sibling methods, DetachFromParent and
 * SetParent work on whichever list applies. SetParent also tells the World when the move changes
 * whether the object is active.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {

Transform* Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return children_[index];
}

// Starts at this, so a transform counts as a child of itself; SetParent relies on that to refuse
// itself as parent.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (parent_) {
        auto& c = parent_->children_;
        return static_cast<int>(std::find(c.begin(), c.end(), this) - c.begin());
    }
    Scene* s = gameObject()->scene();
    if (!s) return 0;
    auto& r = s->roots_;
    return static_cast<int>(std::find(r.begin(), r.end(), gameObject()) - r.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto move = [index](auto& list, auto* item) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it == list.end()) return;
        list.erase(it);
        // The index counts positions with the item already taken out: moving A to 1 in [A, B, C]
        // leaves [B, C], then gives [B, A, C]. Clamping turns too large an index into the last
        // place.
        int i = std::clamp(index, 0, static_cast<int>(list.size()));
        list.insert(list.begin() + i, item);
    };
    if (parent_)
        move(parent_->children_, this);
    else if (Scene* s = gameObject()->scene())
        move(s->roots_, gameObject());
}

void Transform::SetAsLastSibling() {
    // The count still includes this object, so it is one past the end after removal and gets
    // clamped to the end.
    int n = parent_ ? parent_->ChildCount() : (gameObject()->scene() ? gameObject()->scene()->RootCount() : 0);
    SetSiblingIndex(n);
}

Transform* Transform::Find(std::string_view pathName) const {
    const Transform* t = this;
    while (!pathName.empty() && t) {
        auto slash = pathName.find('/');
        std::string_view part = pathName.substr(0, slash);
        const Transform* next = nullptr;
        // The first child with a matching name wins, in sibling order.
        for (Transform* c : t->children_)
            if (c->gameObject()->Name() == part) {
                next = c;
                break;
            }
        t = next;
        pathName = slash == std::string_view::npos ? std::string_view() : pathName.substr(slash + 1);
    }
    // An empty path leaves t at this and yields null, as a missing name does.
    return const_cast<Transform*>(t == this ? nullptr : t);
}

void Transform::DetachFromParent() {
    if (parent_) {
        auto& c = parent_->children_;
        c.erase(std::remove(c.begin(), c.end(), this), c.end());
        parent_ = nullptr;
    } else if (Scene* s = gameObject()->scene()) {
        auto& r = s->roots_;
        r.erase(std::remove(r.begin(), r.end(), gameObject()), r.end());
    }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (gameObject()->IsBeingDestroyed()) {
        // Its OnDestroy has run or is running: it goes with the rest of the destroyed subtree.
        Debug::LogError(
            fmt::format("Cannot move '{}' to another parent while it is being destroyed.", gameObject()->Name()));
        return;
    }
    if (parent && &parent->gameObject()->world() != &gameObject()->world()) {
        // Each World owns and steps its own objects: a tree may not span two of them.
        Debug::LogError(fmt::format("Cannot make '{}' a child of '{}', an object of another World.",
                                    gameObject()->Name(), parent->gameObject()->Name()));
        return;
    }
    if (parent && parent->IsChildOf(this)) {
        Debug::LogError(fmt::format("Cannot make '{}' a child of its own descendant '{}'.", gameObject()->Name(),
                                    parent->gameObject()->Name()));
        return;
    }
    // The world pose and active state must be read before detaching, since both depend on the old
    // parent.
    Vector3 wp = Position();
    Quaternion wr = Rotation();
    Vector3 ws = LossyScale();
    bool wasActive = gameObject()->activeInHierarchy();

    DetachFromParent();
    parent_ = parent;
    if (parent) {
        parent->children_.push_back(this);
        if (parent->gameObject()->scene() != gameObject()->scene())
            gameObject()->SetScene(parent->gameObject()->scene());
    } else if (Scene* s = gameObject()->scene()) {
        s->roots_.push_back(gameObject());
    }

    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        // Dividing by the parent's world scale keeps the object's size: world scale 6 under a
        // parent of 2 gives local 3. A zero parent axis cannot be divided by, so the world value
        // is stored there.
        Vector3 ps = parent ? parent->LossyScale() : Vector3(1.0f);
        localScale_ =
            Vector3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z);
    }
    bool nowActive = gameObject()->activeInHierarchy();
    // Runs last, so hooks woken or disabled by the move see the new parent and pose.
    if (wasActive != nowActive) gameObject()->world().ActivationChanged(*gameObject(), nowActive);
}

Vector3 Transform::Position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Transform::SetPosition(const Vector3& world) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
}

Quaternion Transform::Rotation() const {
    return parent_ ? glm::normalize(parent_->Rotation() * localRotation_) : localRotation_;
}

void Transform::SetRotation(const Quaternion& world) {
    Quaternion q = glm::normalize(world);
    // Removes the parent's rotation from the left, the inverse of the product in Rotation();
    // normalizing keeps rounding from building up.
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->Rotation()) * q) : q;
}

Vector3 Transform::LossyScale() const { return parent_ ? parent_->LossyScale() * localScale_ : localScale_; }

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

Matrix4x4 Transform::LocalToWorldMatrix() const {
    Matrix4x4 local = glm::translate(Matrix4x4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(Matrix4x4(1.0f), localScale_);
    return parent_ ? parent_->LocalToWorldMatrix() * local : local;
}

Matrix4x4 Transform::WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

Vector3 Transform::TransformPoint(const Vector3& local) const {
    Vector3 p = localPosition_ + localRotation_ * (localScale_ * local);
    return parent_ ? parent_->TransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    // Undoes TransformPoint in reverse: ancestors first, then this object's translation, rotation
    // and scale. An axis with zero scale is left undivided.
    Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    Vector3 r = glm::inverse(localRotation_) * (p - localPosition_);
    return {localScale_.x != 0 ? r.x / localScale_.x : r.x, localScale_.y != 0 ? r.y / localScale_.y : r.y,
            localScale_.z != 0 ? r.z / localScale_.z : r.z};
}

Vector3 Transform::InverseTransformDirection(const Vector3& world) const { return glm::inverse(Rotation()) * world; }

void Transform::Translate(const Vector3& delta, bool local) {
    // A local delta is turned by the rotation but not scaled, so its length stays in world units.
    SetPosition(Position() + (local ? Rotation() * delta : delta));
}

void Transform::Rotate(const Vector3& eulerDegrees, bool world) {
    Quaternion r = math::Euler(eulerDegrees);
    if (world)
        SetRotation(r * Rotation());
    else
        localRotation_ = glm::normalize(localRotation_ * r);
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& up) {
    Vector3 d = worldPoint - Position();
    // A target within about 1e-6 units gives no usable direction, so the rotation stays as it was.
    if (glm::dot(d, d) < 1e-12f) return;
    SetRotation(math::LookRotation(d, up));
}

}  // namespace engine
