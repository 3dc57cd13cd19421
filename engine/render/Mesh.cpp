/*
 * Stores mesh arrays and works out the rest when it is first asked for. Each setter replaces an
 * array and calls Changed(), which marks the derived state stale; normals(), uv(), colors(),
 * bounds(), boundingRadius() and IsValid() then run Prepare(), which checks the arrays, fills
 * missing ones and measures the bounds once per change. Flat setters take the same path, with bad
 * lengths remembered until that check.
 */
#include "engine/render/Mesh.h"

#include "engine/core/Log.h"

namespace Engine {
namespace {

// Expects indices already checked against the vertices, as it reads them without a test.
std::vector<Vector3> SmoothNormals(const std::vector<Vector3>& v, const std::vector<uint32_t>& t) {
  std::vector<Vector3> n(v.size(), Vector3(0));
  for (size_t i = 0; i + 2 < t.size(); i += 3) {
    // The cross product's length is twice the area: larger faces weigh more.
    Vector3 face = glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
    n[t[i]] += face;
    n[t[i + 1]] += face;
    n[t[i + 2]] += face;
  }
  for (auto& x : n) {
    x = SafeNormalize(x);
    // A vertex in no triangle, or whose faces cancel out, has a zero sum; up gives it a unit
    // normal anyway.
    if (x == Vector3(0)) x = Vec3::up;
  }
  return n;
}

}  // namespace

const std::vector<Vector3>& Mesh::normals() const {
  Prepare();
  return m_Normals;
}
const std::vector<Vector2>& Mesh::uv() const {
  Prepare();
  return m_Uv;
}
const std::vector<Color>& Mesh::colors() const {
  Prepare();
  return m_Colors;
}

// The version starts at 1 and a GpuSlot at 0, so a mesh never uploaded differs from its slot just
// as a changed one does.
void Mesh::Changed() {
  m_Prepared = false;
  ++m_Version;
}

void Mesh::SetVertices(std::vector<Vector3> v) {
  m_Vertices = std::move(v);
  Changed();
}
void Mesh::SetNormals(std::vector<Vector3> n) {
  m_Normals = std::move(n);
  Changed();
}
void Mesh::SetUV(std::vector<Vector2> uv) {
  m_Uv = std::move(uv);
  Changed();
}
void Mesh::SetColors(std::vector<Color> c) {
  m_Colors = std::move(c);
  Changed();
}
void Mesh::SetTriangles(std::vector<uint32_t> indices) {
  m_Triangles = std::move(indices);
  Changed();
}

void Mesh::RecalculateNormals() {
  m_Normals.clear();
  Changed();
  Prepare();  // an empty normal array is filled from the triangles
}

const Bounds& Mesh::bounds() const {
  Prepare();
  return m_Bounds;
}

float Mesh::boundingRadius() const {
  Prepare();
  return m_Radius;
}

bool Mesh::IsValid() const {
  Prepare();
  return m_Valid;
}

// A mesh at path Shapes/Desk gives "Resources/Shapes/Desk.json: /m_Uvs"; one without a path is
// told by its name.
std::string Mesh::Where(const char* field) const {
  if (!resourcePath().empty()) return "Resources/" + resourcePath() + ".json: /" + field;
  return "Mesh '" + name() + "': " + field;
}

void Mesh::Prepare() const {
  if (m_Prepared) return;
  // Set before the checks, so a broken mesh is logged once per change and not on every call.
  m_Prepared = true;
  m_Valid = true;
  auto fault = [&](const char* field, const std::string& what) {
    Log::Error("{}: {}", Where(field), what);
    m_Valid = false;
  };
  for (const auto& [field, what] : m_ReadFaults) fault(field, what);
  const size_t n = m_Vertices.size();
  if (n > kMaxVertices) fault("m_Positions", fmt::format("{} vertices; at most {} are drawn", n, kMaxVertices));
  if (!m_Normals.empty() && m_Normals.size() != n)
    fault("m_Normals", fmt::format("{} normals for {} vertices", m_Normals.size(), n));
  if (!m_Uv.empty() && m_Uv.size() != n) fault("m_Uvs", fmt::format("{} uvs for {} vertices", m_Uv.size(), n));
  if (!m_Colors.empty() && m_Colors.size() != n)
    fault("m_Colors", fmt::format("{} colours for {} vertices", m_Colors.size(), n));
  if (m_Triangles.size() % 3 != 0)
    fault("m_Indices", fmt::format("{} indices is not a whole number of triangles", m_Triangles.size()));
  // Stops at the first bad index to log one line; with no vertices, even index 0 is past the end.
  for (size_t i = 0; i < m_Triangles.size(); ++i) {
    if (m_Triangles[i] >= n) {
      fault("m_Indices", fmt::format("index {} (at {}) is past the last of {} vertices", m_Triangles[i], i, n));
      break;
    }
  }
  // A broken mesh keeps its arrays as given, since SmoothNormals would read past the vertices on a
  // bad index.
  if (m_Valid) {
    if (m_Normals.empty()) m_Normals = SmoothNormals(m_Vertices, m_Triangles);
    if (m_Uv.empty()) m_Uv.assign(n, Vector2(0));
    if (m_Colors.empty()) m_Colors.assign(n, Color::White());
  }

  if (n == 0) {
    m_Bounds = Bounds();
    m_Radius = 0;
    return;
  }
  Vector3 mn = m_Vertices[0], mx = m_Vertices[0];
  for (const Vector3& p : m_Vertices) {
    mn = glm::min(mn, p);
    mx = glm::max(mx, p);
  }
  m_Bounds = Bounds::FromMinMax(mn, mx);
  // Measures to the farthest vertex, which can be tighter than the box's corner: the built-in
  // sphere gives about 0.5, not 0.87.
  float r2 = 0;
  for (const Vector3& p : m_Vertices) r2 = std::max(r2, SqrMagnitude(p - m_Bounds.center));
  m_Radius = std::sqrt(r2);
}

namespace {
// Length 6 with N = 3 gives two elements, the second from flat[3] to flat[5]; length 7 leaves the
// output empty and returns false.
template <typename V, int N>
bool Unflatten(const std::vector<float>& flat, std::vector<V>& out) {
  out.clear();
  if (flat.size() % N != 0) return false;
  out.resize(flat.size() / N);
  for (size_t i = 0; i < out.size(); ++i)
    for (int k = 0; k < N; ++k) out[i][k] = flat[i * N + k];
  return true;
}
}  // namespace

void Mesh::SetPositionsFlat(const std::vector<float>& v) {
  if (!Unflatten<Vector3, 3>(v, m_Vertices))
    m_ReadFaults.emplace_back("m_Positions", "the length is not a multiple of 3 (x, y, z)");
  Changed();
}
void Mesh::SetNormalsFlat(const std::vector<float>& v) {
  if (!Unflatten<Vector3, 3>(v, m_Normals))
    m_ReadFaults.emplace_back("m_Normals", "the length is not a multiple of 3 (x, y, z)");
  Changed();
}
void Mesh::SetUvsFlat(const std::vector<float>& v) {
  if (!Unflatten<Vector2, 2>(v, m_Uv)) m_ReadFaults.emplace_back("m_Uvs", "the length is not a multiple of 2 (u, v)");
  Changed();
}
void Mesh::SetColorsFlat(const std::vector<float>& v) {
  // Cleared first, so a bad length leaves no earlier colours behind.
  m_Colors.clear();
  if (v.size() % 4 != 0) {
    m_ReadFaults.emplace_back("m_Colors", "the length is not a multiple of 4 (r, g, b, a)");
  } else {
    for (size_t i = 0; i < v.size(); i += 4) m_Colors.emplace_back(v[i], v[i + 1], v[i + 2], v[i + 3]);
  }
  Changed();
}
void Mesh::SetIndicesFlat(const std::vector<uint32_t>& v) {
  m_Triangles = v;
  Changed();
}

}  // namespace Engine
