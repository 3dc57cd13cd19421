/*
 * Treats the local position, rotation and scale as the source of truth and derives the world pose
 * from them on demand. Setters write local values and call Invalidate, which marks the transform
 * and its descendants dirty; world getters go through UpdateWorld, which recomputes and stores the
 * result. A global counter gives each change a fresh version, which also lets the marking walk
 * skip subtrees it has already covered. SetParent and SetSiblingIndex keep child lists and the
 * scene's root list in step.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace Engine {
namespace {
uint64_t g_TransformVersion = 1;
}

void Transform::Invalidate() {
  uint64_t version = ++g_TransformVersion;
  if (m_Children.empty()) {  // the common case: a leaf moved
    m_Version = version;
    m_Dirty = true;
    return;
  }
  // Descendants are invalidated too: their world pose depends on ours.
  MarkSubtree(this, version);
}

void Transform::MarkSubtree(Transform* from, uint64_t version) {
  // The walk's stack is reused so a moving hierarchy costs no allocation per change (the walk never
  // re-enters itself). A transform already carrying `version` has had its subtree marked: skipped.
  static std::vector<Transform*> stack;
  stack.clear();
  stack.push_back(from);
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    t->m_Version = version;
    t->m_Dirty = true;
    for (Transform* c : t->m_Children)
      if (c->m_Version != version) stack.push_back(c);
  }
}

// Writes all poses first and marks afterwards. If a parent and its child both changed, marking the
// parent reaches the child, whose own turn is then skipped; with the child listed first, the
// parent's walk skips it instead. Returns how many entries changed something.
int Transform::SetLocalPoses(std::span<const LocalPose> poses) {
  static std::vector<Transform*> changed;  // reused: a rig posed every frame allocates nothing
  changed.clear();
  for (const LocalPose& pose : poses) {
    Transform* t = pose.transform;
    if (!t) continue;
    // Normalized before the comparison because the stored rotation is; otherwise an unscaled
    // repeat of the same rotation would count as a change.
    const Quaternion q = glm::normalize(pose.rotation);
    if (t->m_LocalPosition == pose.position && t->m_LocalRotation == q) continue;
    t->m_LocalPosition = pose.position;
    t->m_LocalRotation = q;
    changed.push_back(t);
  }
  if (changed.empty()) return 0;
  // One version for the whole batch. A transform that already carries it was reached by an earlier
  // walk of this batch, and so was everything under it: its subtree is skipped.
  const uint64_t version = ++g_TransformVersion;
  for (Transform* from : changed)
    if (from->m_Version != version) MarkSubtree(from, version);
  return static_cast<int>(changed.size());
}

void Transform::MarkRendered() {
  // Ancestors up to the first one already marked this frame (it has marked its own ancestors).
  for (Transform* t = this; t && t->m_RenderedFrame != s_RenderedFrame; t = t->m_Parent) t->m_RenderedFrame = s_RenderedFrame;
}

void Transform::UpdateWorld() const {
  if (!m_Dirty) return;
  // Applies scale first, then rotation, then translation: with position (1,0,0), no rotation and
  // scale 2, the local point (1,0,0) lands at (3,0,0).
  Matrix4x4 local = glm::translate(Matrix4x4(1.0f), m_LocalPosition) * glm::mat4_cast(m_LocalRotation) *
                    glm::scale(Matrix4x4(1.0f), m_LocalScale);
  if (m_Parent) {
    // The parent's getter updates the parent first, so the recursion climbs until it meets a
    // transform that is not dirty.
    m_World = m_Parent->localToWorldMatrix() * local;
    // Tracked apart from the matrix, whose axes also carry scale.
    m_WorldRotation = glm::normalize(m_Parent->rotation() * m_LocalRotation);
  } else {
    m_World = local;
    m_WorldRotation = m_LocalRotation;
  }
  m_Dirty = false;
}

void Transform::SetLocalPosition(const Vector3& p) {
  m_LocalPosition = p;
  Invalidate();
}
void Transform::SetLocalRotation(const Quaternion& q) {
  m_LocalRotation = glm::normalize(q);
  Invalidate();
}
void Transform::SetLocalScale(const Vector3& s) {
  m_LocalScale = s;
  Invalidate();
}

const Matrix4x4& Transform::localToWorldMatrix() const {
  UpdateWorld();
  return m_World;
}
// Computed anew on each call. A scale of zero on any axis, here or in a parent, leaves no inverse.
Matrix4x4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vector3 Transform::position() const {
  UpdateWorld();
  // The fourth column of the matrix holds the translation.
  return Vector3(m_World[3]);
}
Quaternion Transform::rotation() const {
  UpdateWorld();
  return m_WorldRotation;
}
// Multiplies the scales axis by axis and ignores rotation, so it is only approximate below a
// rotated parent with uneven scale.
Vector3 Transform::lossyScale() const {
  Vector3 s = m_LocalScale;
  for (Transform* p = m_Parent; p; p = p->m_Parent) s *= p->m_LocalScale;
  return s;
}

void Transform::SetPosition(const Vector3& p) {
  m_LocalPosition = m_Parent ? m_Parent->InverseTransformPoint(p) : p;
  Invalidate();
}
void Transform::SetRotation(const Quaternion& q) {
  // World rotation is parent times local, so the local part is the parent's inverse times the
  // world rotation.
  m_LocalRotation = glm::normalize(m_Parent ? glm::inverse(m_Parent->rotation()) * q : q);
  Invalidate();
}
// Same result as the two separate setters, with one invalidation instead of two.
void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
  m_LocalPosition = m_Parent ? m_Parent->InverseTransformPoint(p) : p;
  m_LocalRotation = glm::normalize(m_Parent ? glm::inverse(m_Parent->rotation()) * q : q);
  Invalidate();
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& up) {
  Vector3 d = worldPoint - position();
  // Within about 1e-6 units of the point there is no usable direction, so the rotation is kept.
  if (SqrMagnitude(d) > 1e-12f) SetRotation(LookRotation(d, up));
}

Vector3 Transform::TransformPoint(const Vector3& p) const { return Vector3(localToWorldMatrix() * Vector4(p, 1)); }
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
  return Vector3(worldToLocalMatrix() * Vector4(p, 1));
}
// The fourth component 0 drops the translation; points use 1 to include it. Rotation and scale
// apply to both.
Vector3 Transform::TransformVector(const Vector3& v) const { return Vector3(localToWorldMatrix() * Vector4(v, 0)); }
Vector3 Transform::InverseTransformVector(const Vector3& v) const {
  return Vector3(worldToLocalMatrix() * Vector4(v, 0));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == m_Parent) return;
  // Starts at the new parent itself, so parenting to oneself is refused as well. A cycle would
  // keep the loops that climb the parents from ending.
  for (Transform* p = parent; p; p = p->m_Parent) {
    if (p == this) {
      Log::Error("Cannot make '{}' a child of its own descendant '{}'", name(), parent->name());
      return;
    }
  }
  Vector3 worldPos(0);
  Quaternion worldRot(1, 0, 0, 0);
  Vector3 worldScale(1);
  // Must be read while the old parent is still linked. Without worldPositionStays the local values
  // are kept, and the object takes its place relative to the new parent.
  if (worldPositionStays) {
    worldPos = position();
    worldRot = rotation();
    worldScale = lossyScale();
  }
  SceneObject* self = gameObject();
  if (m_Parent) {
    std::erase(m_Parent->m_Children, this);
  } else if (self && self->m_Scene) {
    // Uses the old scene, since m_Scene changes only further down.
    self->m_Scene->RemoveRoot(self);
  }
  m_Parent = parent;
  // An object that loses its parent stays in its current scene and becomes a root there.
  Scene* newScene = parent ? parent->gameObject()->m_Scene : (self ? self->m_Scene : nullptr);
  if (parent) {
    parent->m_Children.push_back(this);
  } else if (self && self->m_Scene) {
    self->m_Scene->AddRoot(self);
  }
  // Ownership follows the hierarchy across scenes.
  if (self && newScene && newScene != self->m_Scene) {
    std::vector<SceneObject*> moving;
    self->VisitHierarchy(true, [&](const SceneObject* o) {
      moving.push_back(const_cast<SceneObject*>(o));
      return true;
    });
    for (SceneObject* o : moving) {
      newScene->AddOwned(o->m_Scene->TakeOwned(o));
      o->m_Scene = newScene;
    }
  }
  if (worldPositionStays) {
    m_LocalPosition = m_Parent ? m_Parent->InverseTransformPoint(worldPos) : worldPos;
    m_LocalRotation = glm::normalize(m_Parent ? glm::inverse(m_Parent->rotation()) * worldRot : worldRot);
    Vector3 ps = m_Parent ? m_Parent->lossyScale() : Vector3(1);
    // A world scale of 6 under a parent scale of 3 gives a local 2. Where the parent's scale is
    // zero, the world value is used to avoid dividing by zero.
    m_LocalScale = Vector3(ps.x != 0 ? worldScale.x / ps.x : worldScale.x, ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                           ps.z != 0 ? worldScale.z / ps.z : worldScale.z);
  }
  Invalidate();
  // Comes last because it can run component handlers, which should find the links, ownership and
  // pose already updated.
  if (self) self->RefreshActive(parent ? parent->gameObject()->activeInHierarchy() : true);
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->m_Parent) t = t->m_Parent;
  return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) {
    Log::Error("Transform child index {} out of range on '{}'", index, name());
    return nullptr;
  }
  return m_Children[static_cast<size_t>(index)];
}

// The index counts positions after the transform has been taken out: moving A to 1 in A, B, C
// leaves B, C and then gives B, A, C. For a root, the siblings are the scene's other roots.
void Transform::SetSiblingIndex(int index) {
  std::vector<Transform*>* list = nullptr;
  if (m_Parent) {
    list = &m_Parent->m_Children;
  } else if (gameObject() && gameObject()->m_Scene) {
    Scene* s = gameObject()->m_Scene;
    s->RemoveRoot(gameObject());
    auto& roots = s->m_Roots;
    index = std::clamp(index, 0, static_cast<int>(roots.size()));
    roots.insert(roots.begin() + index, gameObject());
    return;
  }
  if (!list) return;
  std::erase(*list, this);
  index = std::clamp(index, 0, static_cast<int>(list->size()));
  list->insert(list->begin() + index, this);
}

void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }
// A deliberately large index that the clamp turns into the end of the list.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

int Transform::GetSiblingIndex() const {
  if (m_Parent) {
    auto it = std::find(m_Parent->m_Children.begin(), m_Parent->m_Children.end(), this);
    return static_cast<int>(it - m_Parent->m_Children.begin());
  }
  if (gameObject() && gameObject()->m_Scene) {
    auto& roots = gameObject()->m_Scene->m_Roots;
    auto it = std::find(roots.begin(), roots.end(), gameObject());
    return static_cast<int>(it - roots.begin());
  }
  return 0;
}

// Looks only at direct children at each step and takes the first match without trying later ones
// of the same name. An empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
  // Accepts "Child" or "Child/Grandchild".
  const Transform* t = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : t->m_Children)
      if (c->name() == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    t = next;
    // For "Arm/Hand" the first pass matches "Arm" and leaves "Hand"; the second finds no slash, so
    // the path becomes empty and the loop ends.
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(t);
}

// A transform counts as a child of itself here; a null ancestor gives false.
bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->m_Parent)
    if (t == ancestor) return true;
  return false;
}

}  // namespace Engine
