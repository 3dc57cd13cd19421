#pragma once
// Position, rotation and scale in a parent-child hierarchy. World values are cached and recomputed
// lazily; every change bumps a version number that physics and rendering use to see what moved.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

class Transform : public Component {
  ENGINE_TYPE(Transform)
 public:
  Transform() = default;

  // Local values, relative to the parent.
  const Vector3& localPosition() const { return m_LocalPosition; }
  const Quaternion& localRotation() const { return m_LocalRotation; }
  const Vector3& localScale() const { return m_LocalScale; }
  void SetLocalPosition(const Vector3& p);
  void SetLocalRotation(const Quaternion& q);
  void SetLocalScale(const Vector3& s);
  Vector3 localEulerAngles() const { return EulerAngles(m_LocalRotation); }
  void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Euler(e)); }

  // World values.
  Vector3 position() const;
  Quaternion rotation() const;
  Vector3 lossyScale() const;
  void SetPosition(const Vector3& p);
  void SetRotation(const Quaternion& q);
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
  Vector3 eulerAngles() const { return EulerAngles(rotation()); }
  void SetEulerAngles(const Vector3& e) { SetRotation(Euler(e)); }

  Vector3 forward() const { return rotation() * Vec3::forward; }
  Vector3 right() const { return rotation() * Vec3::right; }
  Vector3 up() const { return rotation() * Vec3::up; }
  void SetForward(const Vector3& f) { SetRotation(LookRotation(f)); }
  void Translate(const Vector3& worldDelta) { SetPosition(position() + worldDelta); }
  void Rotate(const Vector3& eulerDegrees) { SetLocalRotation(m_LocalRotation * Euler(eulerDegrees)); }
  void LookAt(const Vector3& worldPoint, const Vector3& up = Vec3::up);

  const Matrix4x4& localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const;
  /// Local point to world (with scale), world point to local.
  Vector3 TransformPoint(const Vector3& p) const;
  Vector3 InverseTransformPoint(const Vector3& p) const;
  /// Directions ignore scale and position.
  Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(const Vector3& d) const { return glm::inverse(rotation()) * d; }
  /// Vectors are scaled but not moved.
  Vector3 TransformVector(const Vector3& v) const;
  Vector3 InverseTransformVector(const Vector3& v) const;

  // Hierarchy.
  Transform* parent() const { return m_Parent; }
  /// Re-parents; with worldPositionStays the world pose is kept, else the local values are.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform* root() const;
  int childCount() const { return static_cast<int>(m_Children.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return m_Children; }
  void SetAsFirstSibling();
  void SetAsLastSibling();
  void SetSiblingIndex(int index);
  int GetSiblingIndex() const;
  Transform* Find(std::string_view childName) const;
  bool IsChildOf(const Transform* ancestor) const;

  /// Increases whenever this transform's world pose may have changed (own or an ancestor's change).
  uint64_t Version() const { return m_Version; }

  /// A local pose for SetLocalPoses.
  struct LocalPose {
    Transform* transform = nullptr;  ///< null entries are skipped
    Vector3 position{0, 0, 0};
    Quaternion rotation{1, 0, 0, 0};  ///< normalised when set, as by SetLocalRotation
  };
  /// Sets the local position and rotation of many transforms (a rig's bones) with one invalidation:
  /// every transform whose local pose changes, and everything under it, gets one new version, in a
  /// single walk over what changed (a changed bone under another changed bone is not walked again).
  /// A transform that already holds its pose is left alone (no new version, nothing under it
  /// invalidated). The end state equals SetLocalPosition and SetLocalRotation on each in turn.
  /// Returns how many transforms changed.
  static int SetLocalPoses(std::span<const LocalPose> poses);

  // Rendering marks what it draws so work for unseen objects can be skipped (animator culling)
  // without the engine's lower layers knowing the renderer.
  /// Called by the renderer when it starts a frame's camera views; what it marks from then on is "the
  /// last rendered frame" until the next call.
  static void BeginRenderedFrame() { ++s_RenderedFrame; }
  /// Called by the renderer for the transform of something a camera drew: marks it and its ancestors.
  void MarkRendered();
  /// Whether something at or under this transform was drawn by a camera in the last rendered frame
  /// (always false when nothing has been rendered, as in a headless run).
  bool renderedInLastFrame() const { return s_RenderedFrame > 0 && m_RenderedFrame == s_RenderedFrame; }

 private:
  friend class SceneObject;
  friend class Runtime;
  void Invalidate();
  /// Gives `from` and everything under it `version` and marks their world poses stale.
  static void MarkSubtree(Transform* from, uint64_t version);
  void UpdateWorld() const;

  Vector3 m_LocalPosition{0, 0, 0};
  Quaternion m_LocalRotation{1, 0, 0, 0};
  Vector3 m_LocalScale{1, 1, 1};
  Transform* m_Parent = nullptr;
  std::vector<Transform*> m_Children;
  mutable Matrix4x4 m_World{1.0f};
  mutable Quaternion m_WorldRotation{1, 0, 0, 0};
  mutable bool m_Dirty = true;
  uint64_t m_Version = 1;
  uint32_t m_RenderedFrame = 0;
  static inline uint32_t s_RenderedFrame = 0;
};

}  // namespace Engine
