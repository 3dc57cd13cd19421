#pragma once
// The navigation test course, as triangles (NavMeshBuildInput) and as points tests name.
//
//   z
//   18 +-----------+                      floor C (across the gap)
//      |  floor C  |
//   13 +--- jump --+
//   10 +-----------+------+ramp 0..2m+------+
//      |           |      |  (x14..20) | ledge B, 2 m up (x20..26, z6..10)
//    7 |   wall    |      +------------+------+  drop-down from B's south edge
//      |   x8..8.4 |      | step 0.3 m |  floor under the ledge
//    0 +-----------+------+------------+------+  x
//      0           8     14           20     26
#include "engine/core/Math.h"
#include "engine/navigation/NavMeshBuilder.h"

namespace Engine::NavFixtures {

// Points on the course (on the walkable surface).
inline constexpr Vector3 kWestOfWall{4, 0, 2};
inline constexpr Vector3 kEastOfWall{12, 0, 2};
inline constexpr Vector3 kBeforeGap{4, 0, 6};
inline constexpr Vector3 kAcrossGap{4, 0, 16};
inline constexpr Vector3 kJumpStart{4, 0, 9.6f};
inline constexpr Vector3 kJumpEnd{4, 0, 12.9f};
inline constexpr Vector3 kOnStep{17, 0.3f, 2};
inline constexpr Vector3 kOnLedge{24, 2, 8.5f};
inline constexpr Vector3 kBelowLedge{23, 0, 2};
inline constexpr Vector3 kDropStart{23, 2, 6.3f};
inline constexpr Vector3 kDropEnd{23, 0, 4.8f};
inline constexpr float kWallEndZ = 7.0f;
// Tiled navmeshes have no height detail: inside a polygon that joins the floor to the 0.3 m step the
// height is interpolated between its corners, so points there lie within a cell height (0.1 m) of
// the floor rather than on it.
inline constexpr float kHeightTolerance = 0.1f;
inline constexpr float kGapNearZ = 10.0f, kGapFarZ = 12.5f;

/// The course's triangles, without links.
NavMeshBuildInput CourseGeometry();
/// The jump across the gap (both ways, "Jump", JumpAcross) and the drop from the ledge (one way,
/// "Jump", DropDown), in that order.
std::vector<NavMeshLinkSource> CourseLinks();
/// Geometry and links.
NavMeshBuildInput Course();
/// Settings the tests build with (the defaults).
NavMeshBuildParams CourseParams();
/// The course as static colliders in the active scene (what a map scene holds), without links.
void CreateCourseColliders();

}  // namespace Engine::NavFixtures
