#include "tests/engine/navigation/NavFixtures.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"

namespace Engine::NavFixtures {

NavMeshBuildInput CourseGeometry() {
  NavMeshBuildInput in;
  // Floors: A (with the step, the ramp, the ledge and the space under it) and C across the gap.
  in.AddBox({13, -0.1f, 5}, {26, 0.2f, 10});
  in.AddBox({5, -0.1f, 15.25f}, {10, 0.2f, 5.5f});
  // A wall with a way round at its north end.
  in.AddBox({8.2f, 1, 3.5f}, {0.4f, 2, 7});
  // A 0.3 m step up to a platform.
  in.AddBox({17, 0.15f, 2}, {6, 0.3f, 4});
  // A ramp up to the 2 m ledge, and the ledge block itself.
  in.AddQuad({14, 0, 6}, {20, 2, 6}, {20, 2, 10}, {14, 0, 10});
  in.AddBox({23, 1, 8}, {6, 2, 4});
  return in;
}

std::vector<NavMeshLinkSource> CourseLinks() {
  NavMeshLinkSource jump;
  jump.start = kJumpStart;
  jump.end = kJumpEnd;
  jump.biDirectional = true;
  jump.area = 2;
  jump.kind = OffMeshLinkKind::JumpAcross;
  jump.name = "Jump";
  NavMeshLinkSource drop;
  drop.start = kDropStart;
  drop.end = kDropEnd;
  drop.biDirectional = false;
  drop.area = 2;
  drop.kind = OffMeshLinkKind::DropDown;
  drop.name = "Drop";
  return {jump, drop};
}

NavMeshBuildInput Course() {
  NavMeshBuildInput in = CourseGeometry();
  in.links = CourseLinks();
  return in;
}

NavMeshBuildParams CourseParams() { return NavMeshBuildParams{}; }

void CreateCourseColliders() {
  struct Box {
    const char* name;
    Vector3 center, size;
  };
  const Box boxes[] = {{"FloorA", {13, -0.1f, 5}, {26, 0.2f, 10}}, {"FloorC", {5, -0.1f, 15.25f}, {10, 0.2f, 5.5f}},
                       {"Wall", {8.2f, 1, 3.5f}, {0.4f, 2, 7}},     {"Step", {17, 0.15f, 2}, {6, 0.3f, 4}},
                       {"Ledge", {23, 1, 8}, {6, 2, 4}}};
  for (const Box& b : boxes) {
    SceneObject* o = SceneObject::Create(b.name);
    o->transform()->SetPosition(b.center);
    o->AddComponent<BoxCollider>()->SetSize(b.size);
  }
  SceneObject::Create("Ramp")->AddComponent<MeshCollider>()->SetMesh({{14, 0, 6}, {20, 2, 6}, {20, 2, 10}, {14, 0, 10}},
                                                                     {0, 2, 1, 0, 3, 2});
}

}  // namespace Engine::NavFixtures
