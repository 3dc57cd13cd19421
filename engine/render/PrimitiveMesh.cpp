#include "engine/render/PrimitiveMesh.h"

#include <array>

#include "engine/render/Mesh.h"

namespace Engine {
namespace {

struct Builder {
  std::vector<Vector3> v, n;
  std::vector<Vector2> uv;
  std::vector<uint32_t> t;

  uint32_t Vertex(const Vector3& p, const Vector3& normal, const Vector2& texcoord) {
    v.push_back(p);
    n.push_back(normal);
    uv.push_back(texcoord);
    return static_cast<uint32_t>(v.size() - 1);
  }
  // Keeps the mesh convention (cross(b - a, c - a) along the outside) by checking each triangle
  // against its vertex normals; drops triangles of no area (the poles of a sphere).
  void Triangle(uint32_t a, uint32_t b, uint32_t c) {
    Vector3 face = glm::cross(v[b] - v[a], v[c] - v[a]);
    if (SqrMagnitude(face) < 1e-14f) return;
    if (glm::dot(face, n[a] + n[b] + n[c]) < 0) std::swap(b, c);
    t.insert(t.end(), {a, b, c});
  }
  // A rectangle from corner o along `up` and `right` (seen from the front), uv 0..1 across it.
  void Rect(const Vector3& o, const Vector3& up, const Vector3& right, const Vector3& normal) {
    uint32_t i0 = Vertex(o, normal, {0, 0});
    uint32_t i1 = Vertex(o + up, normal, {0, 1});
    uint32_t i2 = Vertex(o + up + right, normal, {1, 1});
    uint32_t i3 = Vertex(o + right, normal, {1, 0});
    Triangle(i0, i1, i2);
    Triangle(i0, i2, i3);
  }
  // Rings of a round shape around y: rows of (segments + 1) vertices (the seam is doubled for the uvs),
  // joined row to row.
  void JoinRows(uint32_t first, int rows, int segments) {
    const uint32_t stride = static_cast<uint32_t>(segments + 1);
    for (int r = 0; r + 1 < rows; ++r)
      for (int s = 0; s < segments; ++s) {
        uint32_t a = first + r * stride + s, b = a + 1, c = a + stride, d = c + 1;
        Triangle(a, b, d);
        Triangle(a, d, c);
      }
  }
  std::shared_ptr<Mesh> Finish(const char* name) {
    auto mesh = std::make_shared<Mesh>();
    mesh->SetName(name);
    mesh->SetVertices(std::move(v));
    mesh->SetNormals(std::move(n));
    mesh->SetUV(std::move(uv));
    mesh->SetTriangles(std::move(t));
    return mesh;
  }
};

// Viewer's right for a face seen from outside: cross(normal, up) in the left-handed world.
Vector3 RightOf(const Vector3& normal, const Vector3& up) { return glm::cross(normal, up); }

std::shared_ptr<Mesh> Cube() {
  Builder b;
  const std::array<std::pair<Vector3, Vector3>, 6> faces{{{Vec3::right, Vec3::up},
                                                           {Vec3::left, Vec3::up},
                                                           {Vec3::up, Vec3::forward},
                                                           {Vec3::down, Vec3::forward},
                                                           {Vec3::forward, Vec3::up},
                                                           {Vec3::back, Vec3::up}}};
  for (const auto& [normal, up] : faces) {
    Vector3 right = RightOf(normal, up);
    b.Rect(normal * 0.5f - up * 0.5f - right * 0.5f, up, right, normal);
  }
  return b.Finish("Cube");
}

std::shared_ptr<Mesh> Quad() {
  Builder b;
  Vector3 normal = Vec3::back, up = Vec3::up, right = RightOf(normal, up);
  b.Rect(-up * 0.5f - right * 0.5f, up, right, normal);
  return b.Finish("Quad");
}

std::shared_ptr<Mesh> Plane() {
  Builder b;
  constexpr int cells = 10;
  for (int j = 0; j <= cells; ++j)
    for (int i = 0; i <= cells; ++i)
      b.Vertex({-5.0f + i, 0, -5.0f + j}, Vec3::up, {i / float(cells), j / float(cells)});
  b.JoinRows(0, cells + 1, cells);
  return b.Finish("Plane");
}

// Latitude rows from the top; each row's centre height is shifted by `shift(row)` (a capsule's halves).
template <typename Shift>
void RoundRows(Builder& b, int rows, float radius, Shift shift, float totalHeight) {
  const int S = PrimitiveMesh::kSegments;
  for (int r = 0; r < rows; ++r) {
    // The capsule doubles its equator row: map rows back onto the sphere's latitudes.
    auto [theta, dy] = shift(r);
    for (int s = 0; s <= S; ++s) {
      float phi = 2 * Mathf::PI * s / S;
      Vector3 normal(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
      Vector3 p = normal * radius + Vector3(0, dy, 0);
      b.Vertex(p, normal, {s / float(S), p.y / totalHeight + 0.5f});
    }
  }
  b.JoinRows(0, rows, S);
}

std::shared_ptr<Mesh> Sphere() {
  Builder b;
  const int R = PrimitiveMesh::kRings;
  RoundRows(
      b, R + 1, 0.5f, [&](int r) { return std::pair{Mathf::PI * r / R, 0.0f}; }, 1.0f);
  return b.Finish("Sphere");
}

std::shared_ptr<Mesh> Capsule() {
  Builder b;
  const int R = PrimitiveMesh::kRings;  // even: the equator is a row
  const int half = R / 2;
  RoundRows(
      b, R + 2, 0.5f,
      [&](int r) {
        if (r <= half) return std::pair{Mathf::PI * r / R, 0.5f};
        return std::pair{Mathf::PI * (r - 1) / R, -0.5f};
      },
      2.0f);
  return b.Finish("Capsule");
}

std::shared_ptr<Mesh> Cylinder() {
  Builder b;
  const int S = PrimitiveMesh::kSegments;
  const float r = 0.5f;
  for (int row = 0; row < 2; ++row) {
    float y = row == 0 ? 1.0f : -1.0f;
    for (int s = 0; s <= S; ++s) {
      float phi = 2 * Mathf::PI * s / S;
      Vector3 normal(std::cos(phi), 0, std::sin(phi));
      b.Vertex(normal * r + Vector3(0, y, 0), normal, {s / float(S), row == 0 ? 1.0f : 0.0f});
    }
  }
  b.JoinRows(0, 2, S);
  for (float y : {1.0f, -1.0f}) {
    Vector3 normal(0, y, 0);
    uint32_t centre = b.Vertex({0, y, 0}, normal, {0.5f, 0.5f});
    uint32_t first = static_cast<uint32_t>(b.v.size());
    for (int s = 0; s <= S; ++s) {
      float phi = 2 * Mathf::PI * s / S;
      Vector2 c(std::cos(phi), std::sin(phi));
      b.Vertex({c.x * r, y, c.y * r}, normal, c * 0.5f + Vector2(0.5f));
    }
    for (int s = 0; s < S; ++s) b.Triangle(centre, first + s, first + s + 1);
  }
  return b.Finish("Cylinder");
}

}  // namespace

std::shared_ptr<Mesh> PrimitiveMesh::Generate(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Cube: return Cube();
    case PrimitiveType::Sphere: return Sphere();
    case PrimitiveType::Capsule: return Capsule();
    case PrimitiveType::Cylinder: return Cylinder();
    case PrimitiveType::Plane: return Plane();
    case PrimitiveType::Quad: return Quad();
    case PrimitiveType::None: break;
  }
  return nullptr;
}

const std::shared_ptr<Mesh>& PrimitiveMesh::Get(PrimitiveType type) {
  static std::array<std::shared_ptr<Mesh>, 7> cache;
  auto& slot = cache[static_cast<size_t>(type) % cache.size()];
  if (!slot && type != PrimitiveType::None) slot = Generate(type);
  return slot;
}

}  // namespace Engine
