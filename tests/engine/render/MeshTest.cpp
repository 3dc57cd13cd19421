// Built-in shapes and authored mesh assets.
#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/PrimitiveMesh.h"
#include "tests/engine/render/RenderTestWorld.h"

namespace Engine::RenderTests {
namespace {

class MeshTest : public RenderTest {};

// Walks one table of shapes and checks counts, extents, normals, uv range and winding for each.
// The expected counts are written in terms of kSegments and kRings, so changing the tessellation
// constants needs no edit here.
TEST_F(MeshTest, PrimitivesHaveTheirSizeUnitNormalsAndOutwardWinding) {
  const int S = PrimitiveMesh::kSegments, R = PrimitiveMesh::kRings;
  struct Case {
    PrimitiveType type;
    int vertices;
    int triangles;
    Vector3 extents;
  };
  // The sphere's counts fit a grid of R + 1 rows by S + 1 columns, with 2 * S triangles taken off
  // because each pole band has one triangle per segment, not two. The capsule has one more row and
  // one more band. The cylinder adds two caps of S + 2 vertices and S triangles each to its side.
  // The plane's 121 and 200 are 11 x 11 vertices and 2 x 10 x 10 triangles.
  const Case cases[] = {
      {PrimitiveType::Cube, 24, 12, {0.5f, 0.5f, 0.5f}},
      {PrimitiveType::Sphere, (R + 1) * (S + 1), 2 * S * R - 2 * S, {0.5f, 0.5f, 0.5f}},
      {PrimitiveType::Capsule, (R + 2) * (S + 1), 2 * S * (R + 1) - 2 * S, {0.5f, 1, 0.5f}},
      {PrimitiveType::Cylinder, 2 * (S + 1) + 2 * (S + 2), 2 * S + 2 * S, {0.5f, 1, 0.5f}},
      {PrimitiveType::Plane, 121, 200, {5, 0, 5}},
      {PrimitiveType::Quad, 4, 2, {0.5f, 0.5f, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    const std::shared_ptr<Mesh>& mesh = PrimitiveMesh::Get(c.type);
    // Must stop the test on failure, since the checks below dereference the mesh.
    ASSERT_TRUE(mesh && mesh->IsValid());
    EXPECT_EQ(PrimitiveMesh::Get(c.type), mesh) << "made once and shared";
    EXPECT_EQ(mesh->vertexCount(), c.vertices);
    EXPECT_EQ(mesh->triangleCount(), c.triangles);
    EXPECT_NEAR(mesh->bounds().extents.x, c.extents.x, 1e-4f);
    EXPECT_NEAR(mesh->bounds().extents.y, c.extents.y, 1e-4f);
    EXPECT_NEAR(mesh->bounds().extents.z, c.extents.z, 1e-4f);
    EXPECT_NEAR(glm::length(mesh->bounds().center), 0, 1e-4f);
    for (const Vector3& n : mesh->normals()) ASSERT_NEAR(glm::length(n), 1, 1e-4f);
    // The small slack lets rounding at the seams pass without admitting a uv that really leaves
    // 0..1.
    for (const Vector2& uv : mesh->uv()) {
      ASSERT_GE(uv.x, -1e-5f);
      ASSERT_LE(uv.x, 1 + 1e-5f);
      ASSERT_GE(uv.y, -1e-5f);
      ASSERT_LE(uv.y, 1 + 1e-5f);
    }
    // cross(b - a, c - a) points the way the vertex normals do: the front faces outward.
    const auto& v = mesh->vertices();
    const auto& n = mesh->normals();
    const auto& t = mesh->triangles();
    // Comparing with the sum of the three corner normals judges curved shapes by their average
    // direction. The test is strictly greater than zero, so a triangle without area, whose cross
    // product is zero, fails as well.
    for (size_t i = 0; i < t.size(); i += 3) {
      Vector3 face = glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
      ASSERT_GT(glm::dot(face, n[t[i]] + n[t[i + 1]] + n[t[i + 2]]), 0) << "triangle " << i / 3;
    }
  }
  EXPECT_EQ(PrimitiveMesh::Get(PrimitiveType::None), nullptr);
  // The sphere's vertices sit on its radius; the plane faces up; the quad faces -z.
  for (const Vector3& p : PrimitiveMesh::Get(PrimitiveType::Sphere)->vertices()) ASSERT_NEAR(glm::length(p), 0.5f, 1e-5f);
  EXPECT_EQ(PrimitiveMesh::Get(PrimitiveType::Plane)->normals()[0], Vec3::up);
  EXPECT_EQ(PrimitiveMesh::Get(PrimitiveType::Quad)->normals()[0], Vec3::back);
}

TEST_F(MeshTest, AuthoredMeshLoadsAndGetsNormalsFromItsTriangles) {
  auto wedge = Resources::Load<Mesh>("Meshes/Wedge");
  ASSERT_TRUE(wedge);
  ASSERT_TRUE(wedge->IsValid());
  EXPECT_EQ(wedge->vertexCount(), 3);
  EXPECT_EQ(wedge->triangleCount(), 1);
  for (const Vector3& n : wedge->normals()) EXPECT_EQ(n, Vec3::up);
  EXPECT_EQ(wedge->uv()[1], Vector2(0, 1));
  EXPECT_EQ(wedge->colors()[2], Color::White());
  // The bounds run from 0 to 1 in x and z with no height. The radius below is the distance from
  // this centre to a corner of the box: sqrt(0.25 + 0.25).
  EXPECT_EQ(wedge->bounds().center, Vector3(0.5f, 0, 0.5f));
  EXPECT_NEAR(wedge->boundingRadius(), std::sqrt(0.5f), 1e-5f);
}

// A broken mesh still loads as a non-null object; only IsValid() tells it from a good one, so
// callers have to ask.
TEST_F(MeshTest, BrokenMeshesAreLoggedWithTheirFileAndNotDrawn) {
  struct Case {
    const char* path;
    const char* message;
  };
  const Case cases[] = {
      {"Meshes/BadIndex", "Resources/Meshes/BadIndex.json: /m_Indices: index 3 (at 2) is past the last of 3 vertices"},
      {"Meshes/Ragged", "Resources/Meshes/Ragged.json: /m_Positions: the length is not a multiple of 3"},
      {"Meshes/FewNormals", "Resources/Meshes/FewNormals.json: /m_Normals: 1 normals for 3 vertices"},
  };
  for (const Case& c : cases) {
    // Opened inside the loop and before the load, so each case sees only its own errors.
    LogCapture capture;
    auto mesh = Resources::Load<Mesh>(c.path);
    ASSERT_TRUE(mesh) << c.path;
    EXPECT_FALSE(mesh->IsValid()) << c.path;
    EXPECT_TRUE(capture.Contains(LogLevel::Error, c.message)) << c.path;
    // Checked once per change, not once per frame.
    const int logged = capture.Count(LogLevel::Error);
    mesh->IsValid();
    mesh->bounds();
    EXPECT_EQ(capture.Count(LogLevel::Error), logged) << c.path;
  }
  // A renderer with a broken mesh draws nothing and has no bounds to cull.
  LogCapture capture;
  MeshRenderer* r = MakeShape(PrimitiveType::None, {0, 0, 0});
  r->GetComponent<MeshFilter>()->SetSharedMesh(Resources::Load<Mesh>("Meshes/BadIndex"));
  Vector3 c;
  float radius;
  // False means there is no sphere to use, so neither output is read afterwards.
  EXPECT_FALSE(r->GetWorldSphere(c, radius));
  EXPECT_EQ(r->mesh(), nullptr);
}

TEST_F(MeshTest, ChangingAMeshBumpsItsVersionAndRecomputesBounds) {
  Mesh mesh;
  mesh.SetVertices({{0, 0, 0}, {0, 2, 0}, {2, 0, 0}});
  mesh.SetTriangles({0, 1, 2});
  // Taken after both setters, so the comparison below measures the second SetVertices alone.
  const uint64_t v = mesh.version();
  // Reading the bounds here matters: if they were kept and not refreshed, the later check would
  // still see (2, 2, 0).
  EXPECT_EQ(mesh.bounds().size(), Vector3(2, 2, 0));
  mesh.SetVertices({{0, 0, 0}, {0, 4, 0}, {4, 0, 0}});
  EXPECT_GT(mesh.version(), v);
  EXPECT_EQ(mesh.bounds().size(), Vector3(4, 4, 0));
  // cross((0,4,0), (4,0,0)) is -z: the computed normals follow the winding.
  EXPECT_EQ(mesh.normals()[0], Vec3::back);
}

}  // namespace
}  // namespace Engine::RenderTests
