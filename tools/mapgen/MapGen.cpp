// Writes the floor maps beside the Office: their scenes (assets/Scenes/<Map>.json), their materials
// (assets/Resources/Materials/<Map>/) and their map data (assets/Resources/Maps/<Map>.json). Each map
// is laid out here in code — floors with holes cut out, walls, raised levels, ramps, stairs, ledges,
// navmesh links, props from primitive shapes, markers and the elevator — so a change is one edit and
// a rerun, followed by `navbake --scene <Map>`.
//
//   lift_mapgen <assets folder>
//
// Conventions of every map: floor top at y = 0 unless a level says otherwise, +z is north, the
// elevator stands against the north wall facing south, geometry is unit cubes scaled to their box
// colliders (collider and drawing share the object's scale), a catch floor with RespawnCollider lies
// 8 m below everything.
//
// Sections: JSON helpers · shapes (solids, props, ramps, stairs, floors with holes) · the elevator ·
// markers and links · the three maps · main.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using json = nlohmann::ordered_json;
constexpr double kPi = 3.14159265358979323846;

struct V3 {
  double x = 0, y = 0, z = 0;
};
V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 operator*(V3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }

/// Rounded to a tenth of a millimetre, so the files read well and every run writes the same bytes.
double R(double v) {
  const double r = std::round(v * 10000.0) / 10000.0;
  return r == 0 ? 0.0 : r;
}
json J(V3 v) { return json::array({R(v.x), R(v.y), R(v.z)}); }

// ---- Shapes ---------------------------------------------------------------------------------------

/// The map being written: its name (also the material folder) and its material files.
struct Map {
  std::string name;
  json materials = json::object();  // file name -> material asset

  std::string Material(const std::string& material) const { return "Materials/" + name + "/" + material; }
  void AddMaterial(const std::string& material, const std::string& color, bool lit = true,
                   const char* renderMode = nullptr) {
    json m = {{"$type", "Material"}, {"m_Color", color}};
    if (renderMode) m["m_RenderMode"] = renderMode;
    if (!lit) m["m_Lit"] = false;
    materials[material] = m;
  }
};

json Renderer(const Map& map, const std::string& material, bool castShadows = true) {
  json r = {{"$type", "MeshRenderer"}, {"m_Material", map.Material(material)}};
  if (!castShadows) r["m_CastShadows"] = false;
  return r;
}

/// A solid box: a unit cube scaled to `size` at `center`, with its collider.
json Solid(const Map& map, const std::string& name, V3 center, V3 size, const std::string& material, V3 euler = {}) {
  json node = {{"name", name}, {"position", J(center)}};
  if (euler.x != 0 || euler.y != 0 || euler.z != 0) node["rotation"] = J(euler);
  node["scale"] = J(size);
  node["components"] = json::array({{{"$type", "BoxCollider"}},
                                     {{"$type", "MeshFilter"}, {"m_Primitive", "Cube"}},
                                     Renderer(map, material)});
  return node;
}

/// A solid box given by its corners.
json SolidBetween(const Map& map, const std::string& name, V3 min, V3 max, const std::string& material) {
  return Solid(map, name, (min + max) * 0.5, max - min, material);
}

/// A shape without a collider (props, trims, lamps).
json Prop(const Map& map, const std::string& name, const char* primitive, V3 position, V3 scale,
          const std::string& material, V3 euler = {}, bool castShadows = true) {
  json node = {{"name", name}, {"position", J(position)}};
  if (euler.x != 0 || euler.y != 0 || euler.z != 0) node["rotation"] = J(euler);
  node["scale"] = J(scale);
  node["components"] =
      json::array({{{"$type", "MeshFilter"}, {"m_Primitive", primitive}}, Renderer(map, material, castShadows)});
  return node;
}

/// A flat or thin shape that casts no shadow and blocks nothing: floor lines, wall bands, trims,
/// lamp panels, screens.
json Trim(const Map& map, const std::string& name, V3 position, V3 scale, const std::string& material,
          const char* primitive = "Cube") {
  return Prop(map, name, primitive, position, scale, material, {}, false);
}

/// A prop that blocks characters with a capsule inside its shape (barrels, gas cylinders, poles, tanks).
json SolidProp(const Map& map, const std::string& name, const char* primitive, V3 position, V3 scale,
               const std::string& material) {
  json node = Prop(map, name, primitive, position, scale, material);
  node["components"].push_back({{"$type", "CapsuleCollider"}, {"m_Radius", 0.5}, {"m_Height", 2}});
  return node;
}

/// A box collider of `size` centred at `center` in the object's own space (a prop group that blocks
/// as one box).
json BoxCollider(V3 center, V3 size) {
  return {{"$type", "BoxCollider"}, {"m_Center", J(center)}, {"m_Size", J(size)}};
}

json Group(const std::string& name, json children, V3 position = {}) {
  json node = {{"name", name}};
  if (position.x != 0 || position.y != 0 || position.z != 0) node["position"] = J(position);
  node["children"] = std::move(children);
  return node;
}

/// A ramp slab of `width` whose top runs straight from `bottom` to `top` (the middles of its low and
/// high edges); walkable when the slope stays under the navmesh's 45 degrees.
json Ramp(const Map& map, const std::string& name, V3 bottom, V3 top, double width, const std::string& material,
          double thickness = 0.3) {
  const V3 d = top - bottom;
  const double run = std::sqrt(d.x * d.x + d.z * d.z);
  const double length = std::sqrt(run * run + d.y * d.y);
  const double yaw = std::atan2(d.x, d.z) * 180 / kPi;
  const double pitch = std::atan2(d.y, run);
  // The slab's up after the pitch about its x axis and the turn about y.
  const double yawRad = yaw * kPi / 180;
  const V3 normal{-std::sin(pitch) * std::sin(yawRad), std::cos(pitch), -std::sin(pitch) * std::cos(yawRad)};
  const V3 center = (bottom + top) * 0.5 - normal * (thickness / 2);
  return Solid(map, name, center, {width, thickness, length}, material, {-pitch * 180 / kPi, yaw, 0});
}

/// Stairs rising `rise` over `count` steps of `run` from `foot` (the middle of the first step's
/// front edge, at floor height) along the axis `direction` ('x', '-x', 'z' or '-z').
json Stairs(const Map& map, const std::string& name, V3 foot, const std::string& direction, double width, int count,
            double rise, double run, const std::string& material) {
  json steps = json::array();
  const double sign = direction[0] == '-' ? -1 : 1;
  const bool alongX = direction.back() == 'x';
  for (int i = 1; i <= count; ++i) {
    const double top = foot.y + rise * i / count;
    const double along = sign * (run * (i - 1) + run / 2);
    V3 center = foot;
    V3 size{width, top - foot.y, width};
    if (alongX) {
      center.x += along;
      size.x = run;
    } else {
      center.z += along;
      size.z = run;
    }
    center.y = (foot.y + top) / 2;
    steps.push_back(Solid(map, name + "_" + std::to_string(i), center, size, material));
  }
  return Group(name, steps);
}

struct Rect {
  double x0, z0, x1, z1;
  bool Contains(double x, double z) const { return x > x0 && x < x1 && z > z0 && z < z1; }
};

/// A floor slab over `outer` with `holes` cut out: the area is cut into a grid along every hole edge,
/// and the cells outside the holes are merged row by row into slabs.
json FloorWithHoles(const Map& map, const std::string& name, Rect outer, const std::vector<Rect>& holes, double top,
                    double thickness, const std::string& material) {
  std::vector<double> xs{outer.x0, outer.x1}, zs{outer.z0, outer.z1};
  for (const Rect& h : holes) {
    xs.insert(xs.end(), {h.x0, h.x1});
    zs.insert(zs.end(), {h.z0, h.z1});
  }
  std::sort(xs.begin(), xs.end());
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
  std::sort(zs.begin(), zs.end());
  zs.erase(std::unique(zs.begin(), zs.end()), zs.end());
  json slabs = json::array();
  int n = 0;
  for (size_t j = 0; j + 1 < zs.size(); ++j) {
    const double zMid = (zs[j] + zs[j + 1]) / 2;
    size_t i = 0;
    while (i + 1 < xs.size()) {
      auto solid = [&](size_t k) {
        const double xMid = (xs[k] + xs[k + 1]) / 2;
        return std::none_of(holes.begin(), holes.end(), [&](const Rect& h) { return h.Contains(xMid, zMid); });
      };
      if (!solid(i)) {
        ++i;
        continue;
      }
      size_t k = i;
      while (k + 1 < xs.size() - 1 && solid(k + 1)) ++k;
      slabs.push_back(SolidBetween(map, name + "_" + std::to_string(++n), {xs[i], top - thickness, zs[j]},
                                   {xs[k + 1], top, zs[j + 1]}, material));
      i = k + 1;
    }
  }
  return Group(name, slabs);
}

/// The four outer walls of a `width` × `depth` room centred on the origin, `height` tall.
json Walls(const Map& map, double width, double depth, double height, const std::string& material) {
  const double t = 0.5, hx = width / 2, hz = depth / 2;
  return Group("Walls", json::array({Solid(map, "Wall_North", {0, height / 2, hz + t / 2}, {width + 2 * t, height, t}, material),
                                     Solid(map, "Wall_South", {0, height / 2, -hz - t / 2}, {width + 2 * t, height, t}, material),
                                     Solid(map, "Wall_East", {hx + t / 2, height / 2, 0}, {t, height, depth + 2 * t}, material),
                                     Solid(map, "Wall_West", {-hx - t / 2, height / 2, 0}, {t, height, depth + 2 * t}, material)}));
}

// ---- The elevator -----------------------------------------------------------------------------------

/// The elevator against the north wall (inner face at z = northZ), centred on x, facing south: its
/// trigger volume and bot await point, side walls, the front frame with the door strip and two sliding
/// doors on kinematic bodies, and the lamp over the doorway. Local ids 10, 11, 12, 40, 41, 42. Its
/// walls are 4.6 m: a jump (1.7 m) and a hang (2.5 m above the feet) reach 4.2 m, so nobody climbs it.
json Elevator(const Map& map, double x, double northZ) {
  constexpr double h = 4.6;
  const auto part = [&](const std::string& name, V3 p, V3 s, const std::string& material, bool solid) {
    return solid ? Solid(map, name, p, s, material) : Prop(map, name, "Cube", p, s, material);
  };
  json doors = {
      {"name", "Lift_Doors"},
      {"components",
       json::array({{{"$type", "BoxCollider"}, {"m_IsTrigger", true}, {"m_Center", J({0, 1.5, -1.69})}, {"m_Size", J({3.9, 3, 0.28})}},
                    {{"$type", "LiftDoors"},
                     {"m_LeftDoor", {{"$ref", 40}}},
                     {"m_RightDoor", {{"$ref", 41}}},
                     {"m_OpenDistance", 1.96},
                     {"m_Duration", 0.9},
                     {"m_Lamp", {{"$ref", 42}}}}})},
      {"children", json::array()}};
  for (int side = 0; side < 2; ++side) {
    json door = {{"id", 40 + side},
                 {"name", side == 0 ? "Lift_LeftDoor" : "Lift_RightDoor"},
                 {"position", J({side == 0 ? -1.0 : 1.0, 1.5, -1.69})},
                 {"scale", J({2.0, 3.0, 0.08})},
                 {"components", json::array({{{"$type", "BoxCollider"}},
                                             {{"$type", "Rigidbody"}, {"m_IsKinematic", true}, {"m_UseGravity", false}},
                                             {{"$type", "MeshFilter"}, {"m_Primitive", "Cube"}},
                                             Renderer(map, "LiftDoor")})}};
    doors["children"].push_back(door);
  }
  json lamp = Trim(map, "Lift_Lamp", {0, 3.45, -2.06}, {0.5, 0.18, 0.02}, "LiftLamp");
  lamp["components"][1]["id"] = 42;
  return {{"id", 10},
          {"name", "Lift"},
          {"position", J({x, 0, northZ - 1.75})},
          {"components",
           json::array({{{"$type", "LiftObject"},
                         {"id", 11},
                         {"m_LiftOpenTime", 3},
                         {"m_LiftCloseTime", 15},
                         {"m_BotAwaitPoint", {{"$ref", 12}}},
                         {"m_IndicatorPrefab", "Templates/UI/ElevatorIndicator"}},
                        {{"$type", "BoxCollider"}, {"m_IsTrigger", true}, {"m_Center", J({0, 1, 0})}, {"m_Size", J({3.5, 2, 3})}}})},
          {"children", json::array({{{"id", 12}, {"name", "BotAwaitPoint"}, {"position", J({0, 0, 0})}},
                                    part("Lift_LeftWall", {-2.25, h / 2, 0}, {0.5, h, 3.5}, "Lift", true),
                                    part("Lift_RightWall", {2.25, h / 2, 0}, {0.5, h, 3.5}, "Lift", true),
                                    part("Lift_Ceiling", {0, h + 0.1, 0}, {5, 0.2, 3.5}, "Lift", false),
                                    part("Lift_FloorPlate", {0, 0.01, 0}, {4, 0.02, 3.5}, "LiftFloor", false),
                                    part("Lift_FrontLeft", {-3.25, h / 2, -1.9}, {2.5, h, 0.3}, "LiftFrame", true),
                                    part("Lift_FrontRight", {3.25, h / 2, -1.9}, {2.5, h, 0.3}, "LiftFrame", true),
                                    part("Lift_Header", {0, (3 + h) / 2, -1.9}, {4.0, h - 3, 0.3}, "LiftFrame", false), doors,
                                    lamp})}};
}

// ---- Markers and links ----------------------------------------------------------------------------

json Markers(const std::string& name, int id, const std::string& prefix, const std::string& type,
             const std::vector<V3>& points, const std::vector<double>& yaws = {}) {
  json children = json::array();
  for (size_t i = 0; i < points.size(); ++i) {
    json component = {{"$type", type}};
    if (type == "TaskSpawnPoint") component["m_Prefab"] = "Templates/Machine";
    json node = {{"name", prefix + std::to_string(i + 1)}, {"position", J(points[i])}};
    if (i < yaws.size() && yaws[i] != 0) node["rotation"] = J({0, yaws[i], 0});
    node["components"] = json::array({component});
    children.push_back(node);
  }
  return {{"id", id}, {"name", name}, {"children", children}};
}

/// The player's spawn point and the others, half a metre over the floor they stand on.
json SpawnPoints(V3 player, const std::vector<V3>& others) {
  json group = Markers("SpawnPoints", 2, "Spawn_", "SpawnPoint", others);
  group["children"].insert(group["children"].begin(),
                           json{{"name", "PlayerSpawn"}, {"position", J(player)},
                                {"components", json::array({{{"$type", "PlayerSpawnPoint"}}})}});
  return group;
}

/// A navmesh link between two world points (the link's object stays at the origin). A jump across is
/// in the "Jump" area (walkers take it only when there is no other way); a drop is walked off, so it
/// is in the "Walkable" area and one way.
json Link(const std::string& name, V3 start, V3 end, const char* kind, bool biDirectional) {
  json link = {{"$type", "OffMeshLink"}, {"m_StartPoint", J(start)}, {"m_EndPoint", J(end)},
               {"m_BiDirectional", biDirectional}, {"m_Kind", kind}};
  if (std::string(kind) == "DropDown") link["m_Area"] = 0;
  return {{"name", name}, {"components", json::array({link})}};
}

/// The map's sun with the Office's kind of shadows: soft (filtered) edges over the 20 m round the
/// camera where they matter, so the shadow map's texels stay small. Hard shadows stretched over 45-50 m
/// drew jagged, blocky edges.
json Sun(V3 euler, const std::string& color, double intensity, V3 ambient) {
  constexpr double kShadowDistance = 20;
  return {{"name", "Sun"},
          {"rotation", J(euler)},
          {"components", json::array({{{"$type", "Light"}, {"m_Color", color}, {"m_Intensity", intensity}, {"m_Shadows", "Soft"}},
                                      {{"$type", "SceneLighting"}, {"m_AmbientLight", J(ambient)}, {"m_ShadowDistance", kShadowDistance}}})}};
}

json CatchFloor(const Map& map, double width, double depth) {
  json node = Solid(map, "CatchFloor", {0, -8.25, 0}, {width + 20, 0.5, depth + 20}, "Catch");
  node["components"].push_back({{"$type", "RespawnCollider"}});
  return node;
}

/// The scene: the root with the navmesh surface and the map component, then its parts.
json Scene(const std::string& name, json children) {
  return {{"objects", json::array({{{"id", 1},
                                     {"name", name},
                                     {"components", json::array({{{"$type", "NavMeshSurface"}},
                                                                 {{"$type", "LiftMap"},
                                                                  {"m_SpawnPointParent", {{"$ref", 2}}},
                                                                  {"m_LiftObject", {{"$ref", 11}}},
                                                                  {"m_TasksParent", {{"$ref", 3}}},
                                                                  {"m_EnemySpawnPointsParent", {{"$ref", 4}}},
                                                                  {"m_WaypointsParent", {{"$ref", 5}}}}})},
                                     {"children", std::move(children)}}})}};
}

void ElevatorMaterials(Map& map, const std::string& frame, const std::string& cab) {
  map.AddMaterial("Lift", cab);
  map.AddMaterial("LiftDoor", "#C7CCD0");
  map.AddMaterial("LiftFrame", frame);
  map.AddMaterial("LiftFloor", "#5F6368");
  map.AddMaterial("LiftLamp", "#E0453A", false);
  map.AddMaterial("Catch", "#1E2226");
}

// ---- Props ---------------------------------------------------------------------------------------

/// A pallet with a stack of `layers` cartons, `height` of each carton; no collider of its own (the
/// caller adds one over the whole when it should block).
json PalletStack(const Map& map, const std::string& name, V3 at, int layers, double yaw = 0) {
  json parts = json::array({Prop(map, "Pallet", "Cube", {0, 0.07, 0}, {1.2, 0.14, 1.0}, "Pallet")});
  for (int l = 0; l < layers; ++l)
    for (int i = 0; i < 2; ++i)
      parts.push_back(Prop(map, "Carton_" + std::to_string(l) + std::to_string(i), "Cube",
                           {i == 0 ? -0.29 : 0.29, 0.14 + 0.25 + l * 0.5, 0}, {0.56, 0.48, 0.94},
                           (l + i) % 2 == 0 ? "Carton" : "CartonDark"));
  json g = Group(name, parts, at);
  if (yaw != 0) g["rotation"] = J({0, yaw, 0});
  return g;
}

json Barrel(const Map& map, const std::string& name, V3 at, const std::string& material) {
  return SolidProp(map, name, "Cylinder", at + V3{0, 0.45, 0}, {0.6, 0.45, 0.6}, material);
}

/// Four wheels of `diameter` and `width` ("Tyre"), their axles across x, at ±`halfTrack` across and
/// ±`halfBase` along z, standing on the ground: front left, front right, back left, back right.
void AddWheels(const Map& map, json& parts, double halfTrack, double halfBase, double diameter, double width) {
  for (int i = 0; i < 4; ++i)
    parts.push_back(Prop(map, "Wheel_" + std::to_string(i + 1), "Cylinder",
                         {i % 2 == 0 ? -halfTrack : halfTrack, diameter / 2, i < 2 ? halfBase : -halfBase},
                         {diameter, width, diameter}, "Tyre", {0, 0, 90}));
}

/// A car of `color` parked along z (or x when `yaw` is 90): a solid body, a cabin and four wheels.
json Car(const Map& map, const std::string& name, V3 at, double yaw, const std::string& color) {
  json parts = json::array({Prop(map, "Body", "Cube", {0, 0.6, 0}, {1.8, 0.7, 4.2}, color),
                            Prop(map, "Cabin", "Cube", {0, 1.2, -0.2}, {1.6, 0.55, 2.2}, "CarGlass"),
                            Prop(map, "Roof", "Cube", {0, 1.49, -0.2}, {1.62, 0.04, 2.0}, color)});
  AddWheels(map, parts, 0.85, 1.35, 0.66, 0.12);
  json g = Group(name, parts, at);
  if (yaw != 0) g["rotation"] = J({0, yaw, 0});
  g["components"] = json::array({BoxCollider({0, 0.75, 0}, {1.8, 1.5, 4.2})});
  return g;
}

// ---- Warehouse ------------------------------------------------------------------------------------
//
// 40 × 40 m, 6 m walls. West: a 3 m mezzanine in two parts with a 1.5 m gap between them (jumped
// across), a ramp up to the south part along the south wall and stairs up to the north part; its
// east face is a 3 m ledge and the north part has a drop link down to the floor. Middle: four
// shelving racks 2.2 m tall with aisles between them. South-east: a 1.8 m loading dock with stairs;
// east: a 2.2 m wall of crates to climb.
// Elevator on the north wall at x = 6.

struct Floor {
  json scene;
  json data;
};

Floor Warehouse(Map& map) {
  map.AddMaterial("Floor", "#8C8A84");
  map.AddMaterial("FloorLine", "#E2B62A", false);
  map.AddMaterial("Wall", "#5D6B66");
  map.AddMaterial("WallBand", "#3E4744");
  map.AddMaterial("Mezzanine", "#7A838A");
  map.AddMaterial("SafetyEdge", "#E2B62A");
  map.AddMaterial("Ramp", "#6C7378");
  map.AddMaterial("Steps", "#6C7378");
  map.AddMaterial("RackUpright", "#2C5C91");
  map.AddMaterial("RackBeam", "#D9701F");
  map.AddMaterial("RackShelf", "#9AA0A4");
  map.AddMaterial("Carton", "#B58A52");
  map.AddMaterial("CartonDark", "#8E6A3E");
  map.AddMaterial("Pallet", "#A8844F");
  map.AddMaterial("BarrelBlue", "#2F6FA6");
  map.AddMaterial("BarrelRed", "#B5392F");
  map.AddMaterial("Dock", "#7E7466");
  map.AddMaterial("Forklift", "#E8B21F");
  map.AddMaterial("ForkliftDark", "#2A2C2E");
  map.AddMaterial("Tyre", "#1C1C1C");
  map.AddMaterial("Lamp", "#FFF1CF", false);
  ElevatorMaterials(map, "#454C52", "#8E969B");

  const double W = 40, D = 40, top = 3.0;
  json geometry = json::array();
  geometry.push_back(SolidBetween(map, "Floor", {-W / 2, -0.5, -D / 2}, {W / 2, 0, D / 2}, "Floor"));
  geometry.push_back(Walls(map, W, D, 6, "Wall"));
  // Mezzanine: south part z -18..-1.5, north part z 0..14, both x -20..-11 and 3 m high.
  geometry.push_back(SolidBetween(map, "Mezzanine_South", {-20, 0, -18}, {-11, top, -1.5}, "Mezzanine"));
  geometry.push_back(SolidBetween(map, "Mezzanine_North", {-20, 0, 0}, {-11, top, 14}, "Mezzanine"));
  geometry.push_back(Ramp(map, "Ramp_Mezzanine", {-2.5, 0, -16.5}, {-11, top, -16.5}, 3, "Ramp"));
  geometry.push_back(Stairs(map, "Stairs_Mezzanine", {-4.0, 0, 11.5}, "-x", 3, 10, top, 0.7, "Steps"));
  // Shelving racks: solid 1.2 m × 14 m blocks 2.2 m tall, drawn as uprights, beams and shelves.
  const double rackX[] = {-4, 2, 8, 14};
  json racks = json::array();
  for (int r = 0; r < 4; ++r) {
    json rack = json::array();
    for (int u = 0; u <= 4; ++u)
      rack.push_back(Prop(map, "Upright_" + std::to_string(u), "Cube", {0, 1.1, -7 + u * 3.5}, {1.2, 2.2, 0.1}, "RackUpright"));
    for (int s = 0; s < 3; ++s) {
      const double y = 0.15 + s * 0.95;
      rack.push_back(Prop(map, "Shelf_" + std::to_string(s), "Cube", {0, y, 0}, {1.1, 0.06, 14}, "RackShelf"));
      rack.push_back(Prop(map, "BeamE_" + std::to_string(s), "Cube", {0.58, y + 0.06, 0}, {0.06, 0.12, 14}, "RackBeam"));
      rack.push_back(Prop(map, "BeamW_" + std::to_string(s), "Cube", {-0.58, y + 0.06, 0}, {0.06, 0.12, 14}, "RackBeam"));
      for (int b = 0; b < 6; ++b)
        if ((b + s + r) % 3 != 0)
          rack.push_back(Prop(map, "Box_" + std::to_string(s) + "_" + std::to_string(b), "Cube",
                              {0, y + 0.33, -5.8 + b * 2.3}, {0.9, 0.55, 1.3}, (b + s) % 2 ? "Carton" : "CartonDark"));
    }
    rack.push_back(Prop(map, "Top", "Cube", {0, 2.17, 0}, {1.2, 0.06, 14}, "RackShelf"));
    json g = Group("Rack_" + std::to_string(r + 1), rack, {rackX[r], 0, -5});
    g["components"] = json::array({BoxCollider({0, 1.1, 0}, {1.2, 2.2, 14})});
    racks.push_back(g);
  }
  geometry.push_back(Group("Racks", racks));
  // Loading dock: 1.8 m, x 16..20, z -18..-8, with stairs down to the north.
  geometry.push_back(SolidBetween(map, "Dock", {16, 0, -18}, {20, 1.8, -8}, "Dock"));
  geometry.push_back(Stairs(map, "Stairs_Dock", {18, 0, -4.4}, "-z", 4, 6, 1.8, 0.6, "Steps"));
  // A wall of stacked crates 2.2 m high by the east wall (a ledge to climb, nothing on top).
  geometry.push_back(SolidBetween(map, "CrateWall", {18, 0, 4}, {20, 2.2, 12}, "CartonDark"));

  json props = json::array();
  // Safety edges along the mezzanine's open faces, painted lines on the floor, lamps under the roof.
  props.push_back(Prop(map, "Edge_South", "Cube", {-11.05, top - 0.05, -9.75}, {0.1, 0.1, 16.5}, "SafetyEdge"));
  props.push_back(Prop(map, "Edge_North", "Cube", {-11.05, top - 0.05, 7}, {0.1, 0.1, 14}, "SafetyEdge"));
  props.push_back(Prop(map, "Edge_Dock", "Cube", {16, 1.75, -13}, {0.1, 0.1, 10}, "SafetyEdge"));
  for (int i = 0; i < 5; ++i) {
    const double x = -7 + i * 6;
    props.push_back(Trim(map, "Line_" + std::to_string(i + 1), {x, 0.005, -5}, {0.12, 0.01, 15}, "FloorLine"));
  }
  props.push_back(Trim(map, "Line_Cross_South", {4, 0.005, -12.8}, {22, 0.01, 0.12}, "FloorLine"));
  props.push_back(Trim(map, "Line_Cross_North", {4, 0.005, 2.8}, {22, 0.01, 0.12}, "FloorLine"));
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 3; ++j)
      props.push_back(Trim(map, "Lamp_" + std::to_string(i) + std::to_string(j), {-12 + i * 9.0, 5.6, -12 + j * 12.0}, {1.6, 0.12, 0.4}, "Lamp"));
  props.push_back(Trim(map, "WallBand_North", {0, 1.0, 19.97}, {40, 0.4, 0.06}, "WallBand"));
  props.push_back(Trim(map, "WallBand_South", {0, 1.0, -19.97}, {40, 0.4, 0.06}, "WallBand"));
  props.push_back(Trim(map, "WallBand_East", {19.97, 1.0, 0}, {0.06, 0.4, 40}, "WallBand"));
  // Pallets, barrels and a forklift on the open floor; each stack blocks like a box.
  const struct {
    V3 at;
    int layers;
    double yaw;
  } stacks[] = {{{-4.5, 0, 17.5}, 2, 0}, {{-1, 0, 17.5}, 1, 90}, {{13, 0, 17}, 2, 0}, {{-7, 0, -13.5}, 2, 20},
                {{10, 0, -17.5}, 1, 0}, {{-16, top, -4}, 1, 0}, {{-18.5, top, 11}, 2, 90}};
  int n = 0;
  for (const auto& s : stacks) {
    json stack = PalletStack(map, "Pallet_" + std::to_string(++n), s.at, s.layers, s.yaw);
    const double height = 0.14 + 0.5 * s.layers;
    stack["components"] = json::array({BoxCollider({0, height / 2, 0}, {1.2, height, 1.0})});
    props.push_back(stack);
  }
  for (int i = 0; i < 4; ++i) {
    props.push_back(Barrel(map, "Barrel_" + std::to_string(i + 1), {17 + (i % 2) * 0.7, 0, -1.5 + (i / 2) * 0.7},
                           i % 3 == 0 ? "BarrelRed" : "BarrelBlue"));
  }
  json forklift = Group("Forklift",
                        json::array({Prop(map, "Chassis", "Cube", {0, 0.55, 0}, {1.2, 0.7, 2.0}, "Forklift"),
                                     Prop(map, "Cage", "Cube", {0, 1.45, -0.2}, {1.1, 1.1, 1.1}, "ForkliftDark"),
                                     Prop(map, "Mast", "Cube", {0, 1.2, 1.1}, {1.0, 2.4, 0.12}, "ForkliftDark"),
                                     Prop(map, "Forks", "Cube", {0, 0.12, 1.7}, {0.8, 0.06, 1.1}, "ForkliftDark")}),
                        {12.5, 0, -10.5});
  AddWheels(map, forklift["children"], 0.62, 0.6, 0.6, 0.1);
  forklift["rotation"] = J({0, 90, 0});
  forklift["components"] = json::array({BoxCollider({0, 1.1, 0.4}, {1.3, 2.2, 2.8})});
  props.push_back(forklift);
  geometry.push_back(Group("Props", props));

  json children = json::array({Sun({58, -35, 0}, "#FFE3BF", 1.0, {0.47, 0.45, 0.42}), Group("Geometry", geometry),
                               CatchFloor(map, W, D), Elevator(map, 6, D / 2)});
  children.push_back(Group(
      "NavLinks",
      json::array({Link("Jump_MezzanineGap", {-15.5, top, -1.8}, {-15.5, top, 0.3}, "JumpAcross", true),
                   Link("Drop_Mezzanine", {-11.2, top, 5}, {-9.9, 0, 5}, "DropDown", false),
                   Link("Drop_Dock", {15.8, 1.8, -14}, {14.6, 0, -14}, "DropDown", false)})));
  children.push_back(SpawnPoints({6, 0.5, -16},
                                 {{2, 0.5, -16}, {10, 0.5, -15}, {-1, 0.5, -14}, {5, 0.5, -13}, {-7, 0.5, 7},
                                  {11, 0.5, 8}, {17, 0.5, 15}, {-16, top + 0.5, -12}}));
  children.push_back(Markers("TaskSpawnPoints", 3, "TaskSpawn_", "TaskSpawnPoint",
                             {{-1, 0, -9}, {11, 0, -3}, {-16, top, -9}, {-15.5, top, 7}, {-8, 0, 17},
                              {16, 0, 17}, {5, 0, 7}, {17.5, 1.8, -15}, {-7, 0, -2}}));
  children.push_back(Markers("EnemySpawnPoints", 4, "EnemySpawn_", "EnemySpawnPoint",
                             {{16, 0.5, 8}, {-7, 0.5, -10}, {-15, top + 0.5, 10}}, {225, 45, 180}));
  children.push_back(Markers("Waypoints", 5, "Waypoint_", "Waypoint",
                             {{-7, 0, 15.5}, {4, 0, 13}, {17, 0, 1}, {11, 0, -14}, {-1, 0, -17}, {-1, 0, -3},
                              {11, 0, -8}, {-16, top, -14}, {-16, top, 10}, {5, 0, 4}}));
  return {Scene(map.name, children),
          {{"$type", "LiftMapData"}, {"m_Title", "Warehouse"}, {"m_SceneName", map.name},
           {"m_MapMusic", "Audio/WarehouseMusic"}, {"m_TaskCount", 3}, {"m_EnemyCount", 2}}};
}

// ---- Laboratory -----------------------------------------------------------------------------------
//
// 44 × 36 m, 4.5 m walls. Middle: a 12 × 12 m pit 2.4 m deep (its walls are ledges to climb out by),
// stairs down in its south-west corner and a drop link from its north rim. East: a 1.6 m trench
// through the floor over the catch floor, jumped across at z = 0 and walked round at its ends. Glass
// partitions close off a clean room in the north-west; a 2.3 m cryo plinth stands in the south-east.
// Elevator on the north wall at x = -4.

Floor Laboratory(Map& map) {
  map.AddMaterial("Floor", "#D3DADF");
  map.AddMaterial("FloorTile", "#BFC8CE");
  map.AddMaterial("Wall", "#ECF0F2");
  map.AddMaterial("WallAccent", "#1FA3A3");
  map.AddMaterial("Glass", "#9FD8E85A", true, "Transparent");
  map.AddMaterial("GlassFrame", "#6E7C85");
  map.AddMaterial("PitFloor", "#34444F");
  map.AddMaterial("PitWall", "#7C8E9A");
  map.AddMaterial("Hazard", "#E6C229", false);
  map.AddMaterial("Steps", "#8798A3");
  map.AddMaterial("Bench", "#F5F7F8");
  map.AddMaterial("BenchBase", "#55626C");
  map.AddMaterial("Tank", "#B9C5CD");
  map.AddMaterial("TankCap", "#1F8A8A");
  map.AddMaterial("Screen", "#3FE3C9", false);
  map.AddMaterial("Lamp", "#EAFBFF", false);
  map.AddMaterial("Plinth", "#5E7180");
  map.AddMaterial("Flask", "#7FE08A", false);
  ElevatorMaterials(map, "#56646E", "#C4CCD2");

  const double W = 44, D = 36, pitDepth = 2.4;
  const Rect pit{-6, -7, 6, 5}, trench{14, -10, 15.6, 8};
  json geometry = json::array();
  geometry.push_back(FloorWithHoles(map, "Floor", {-W / 2, -D / 2, W / 2, D / 2}, {pit, trench}, 0, 3.0, "Floor"));
  geometry.push_back(SolidBetween(map, "Pit_Floor", {pit.x0, -pitDepth - 0.5, pit.z0}, {pit.x1, -pitDepth, pit.z1}, "PitFloor"));
  geometry.push_back(Stairs(map, "Stairs_Pit", {-1.2, -pitDepth, -6}, "-x", 2, 8, pitDepth, 0.6, "Steps"));
  geometry.push_back(Walls(map, W, D, 4.5, "Wall"));
  // Glass partitions of the clean room (x -22..-10, z 6..18) with a doorway in each.
  geometry.push_back(Group("Glass", json::array({Solid(map, "Glass_South_1", {-19, 1.3, 6}, {6, 2.6, 0.1}, "Glass"),
                                                 Solid(map, "Glass_South_2", {-11.5, 1.3, 6}, {3, 2.6, 0.1}, "Glass"),
                                                 Solid(map, "Glass_East_1", {-10, 1.3, 9}, {0.1, 2.6, 6}, "Glass"),
                                                 Solid(map, "Glass_East_2", {-10, 1.3, 16.25}, {0.1, 2.6, 3.5}, "Glass"),
                                                 Solid(map, "Glass_Lab_1", {8, 1.3, 10.5}, {0.1, 2.6, 7}, "Glass"),
                                                 Solid(map, "Glass_Lab_2", {-15, 1.3, -10}, {0.1, 2.6, 8}, "Glass")})));
  // The cryo plinth: 2.3 m, a ledge with tanks on top.
  geometry.push_back(SolidBetween(map, "Cryo_Plinth", {16.5, 0, -18}, {22, 2.3, -12}, "Plinth"));
  // Lab benches (0.95 m) along walls and in rows.
  const struct {
    V3 at;
    V3 size;
  } benches[] = {{{-21, 0, -3}, {1.2, 0.95, 8}},  {{-4, 0, 8}, {6, 0.95, 1.2}},  {{-4, 0, 11}, {6, 0.95, 1.2}},
                 {{20.5, 0, 3}, {1.6, 0.95, 7}}, {{-9, 0, -15}, {5, 0.95, 1.2}}, {{5, 0, -15}, {5, 0.95, 1.2}}};
  json benchNodes = json::array();
  int n = 0;
  for (const auto& b : benches) {
    const std::string name = "Bench_" + std::to_string(++n);
    json bench = Group(name,
                       json::array({Prop(map, "Top", "Cube", {0, b.size.y - 0.04, 0}, {b.size.x, 0.08, b.size.z}, "Bench"),
                                    Prop(map, "Base", "Cube", {0, (b.size.y - 0.08) / 2, 0},
                                         {b.size.x - 0.1, b.size.y - 0.08, b.size.z - 0.1}, "BenchBase")}),
                       b.at);
    bench["components"] = json::array({BoxCollider({0, b.size.y / 2, 0}, b.size)});
    for (int f = 0; f < 3; ++f) {
      const bool alongX = b.size.x > b.size.z;
      const double offset = (f - 1) * (alongX ? b.size.x : b.size.z) / 3.5;
      bench["children"].push_back(Prop(map, "Flask_" + std::to_string(f + 1), "Cylinder",
                                       {alongX ? offset : 0, b.size.y + 0.14, alongX ? 0 : offset}, {0.14, 0.14, 0.14},
                                       f == 1 ? "Screen" : "Flask"));
    }
    benchNodes.push_back(bench);
  }
  geometry.push_back(Group("Benches", benchNodes));

  json props = json::array();
  // Hazard stripes round the pit rim and along the trench, ceiling panels, accents, tanks and screens.
  props.push_back(Trim(map, "Hazard_North", {0, 0.005, pit.z1 + 0.15}, {12.6, 0.01, 0.3}, "Hazard"));
  props.push_back(Trim(map, "Hazard_South", {1.5, 0.005, pit.z0 - 0.15}, {9.6, 0.01, 0.3}, "Hazard"));
  props.push_back(Trim(map, "Hazard_East", {pit.x1 + 0.15, 0.005, -1}, {0.3, 0.01, 12}, "Hazard"));
  props.push_back(Trim(map, "Hazard_West", {pit.x0 - 0.15, 0.005, -1}, {0.3, 0.01, 12}, "Hazard"));
  props.push_back(Trim(map, "Hazard_TrenchW", {trench.x0 - 0.15, 0.005, -1}, {0.3, 0.01, 18}, "Hazard"));
  props.push_back(Trim(map, "Hazard_TrenchE", {trench.x1 + 0.15, 0.005, -1}, {0.3, 0.01, 18}, "Hazard"));
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 3; ++j)
      props.push_back(Trim(map, "Panel_" + std::to_string(i) + std::to_string(j), {-16 + i * 8.0, 4.45, -10 + j * 10.0}, {2.4, 0.05, 1.2}, "Lamp"));
  props.push_back(Trim(map, "Accent_North", {0, 3.2, 17.97}, {44, 0.25, 0.06}, "WallAccent"));
  props.push_back(Trim(map, "Accent_South", {0, 3.2, -17.97}, {44, 0.25, 0.06}, "WallAccent"));
  props.push_back(Trim(map, "Accent_East", {21.97, 3.2, 0}, {0.06, 0.25, 36}, "WallAccent"));
  props.push_back(Trim(map, "Accent_West", {-21.97, 3.2, 0}, {0.06, 0.25, 36}, "WallAccent"));
  for (int i = 0; i < 3; ++i) {
    props.push_back(Prop(map, "CryoTank_" + std::to_string(i + 1), "Cylinder", {17.8 + i * 1.8, 2.3 + 1.0, -16.5},
                         {1.2, 1.0, 1.2}, "Tank"));
    props.push_back(Prop(map, "CryoCap_" + std::to_string(i + 1), "Sphere", {17.8 + i * 1.8, 4.25, -16.5},
                         {1.2, 0.5, 1.2}, "TankCap"));
  }
  for (int i = 0; i < 4; ++i)
    props.push_back(Trim(map, "Screen_" + std::to_string(i + 1), {-18 + i * 2.6, 1.9, 17.95}, {2.0, 1.1, 0.05}, "Screen"));
  // Gas cylinders in the pit and by the clean room: solid, 1.5 m.
  const V3 cylinders[] = {{-5.2, -pitDepth, 4.2}, {-4.4, -pitDepth, 4.2}, {5.2, -pitDepth, 4.2}, {-20.8, 0, 16.5}, {-20.8, 0, 15.6}};
  n = 0;
  for (V3 c : cylinders)
    props.push_back(SolidProp(map, "GasCylinder_" + std::to_string(++n), "Cylinder", c + V3{0, 0.75, 0}, {0.5, 0.75, 0.5},
                              "TankCap"));
  geometry.push_back(Group("Props", props));

  json children = json::array({Sun({68, 25, 0}, "#EEF6FF", 0.95, {0.56, 0.6, 0.64}), Group("Geometry", geometry),
                               CatchFloor(map, W, D), Elevator(map, -4, D / 2)});
  children.push_back(Group("NavLinks",
                           json::array({Link("Jump_Trench", {13.7, 0, 0}, {15.9, 0, 0}, "JumpAcross", true),
                                        Link("Drop_Pit", {0, 0, pit.z1 + 0.3}, {0, -pitDepth, pit.z1 - 1.0}, "DropDown", false),
                                        Link("Drop_Plinth", {16.2, 2.3, -13}, {15.0, 0, -13}, "DropDown", false)})));
  children.push_back(SpawnPoints({-4, 0.5, 9.5},
                                 {{-7, 0.5, 12.9}, {2, 0.5, 13}, {3, 0.5, 10}, {-13, 0.5, 3}, {10, 0.5, 2},
                                  {18, 0.5, 12}, {-17, 0.5, -14}, {1, 0.5 - pitDepth, -1}}));
  children.push_back(Markers("TaskSpawnPoints", 3, "TaskSpawn_", "TaskSpawnPoint",
                             {{2, -pitDepth, 0}, {-3, -pitDepth, 1}, {-16, 0, 12}, {11, 0, -8}, {19, 0, -4},
                              {-18, 0, -6}, {3, 0, -11}, {11, 0, 14}, {-9, 0, -3}}));
  children.push_back(Markers("EnemySpawnPoints", 4, "EnemySpawn_", "EnemySpawnPoint",
                             {{18, 0.5, 14}, {-18, 0.5, -15}, {2, 0.5 - pitDepth, 2}}, {225, 45, 0}));
  children.push_back(Markers("Waypoints", 5, "Waypoint_", "Waypoint",
                             {{-17, 0, 14}, {3, 0, 15}, {11, 0, 16}, {19, 0, 10}, {18, 0, -9}, {10, 0, -16},
                              {-4, 0, -11}, {-18, 0, -14}, {-12, 0, 2}, {0, -pitDepth, -1}, {9, 0, 0}}));
  return {Scene(map.name, children),
          {{"$type", "LiftMapData"}, {"m_Title", "Laboratory"}, {"m_SceneName", map.name},
           {"m_MapMusic", "Audio/LaboratoryMusic"}, {"m_TaskCount", 3}, {"m_EnemyCount", 2}}};
}

// ---- Rooftop --------------------------------------------------------------------------------------
//
// A 46 × 40 m parking deck on a roof, a 1.2 m parapet with a fence up to 4.5 m. East: a 2.4 m upper deck reached
// by a car ramp from the south-west, its west face a ledge and a drop link down; north of it, over a
// 1.5 m gap (jumped across), a plant platform with air-conditioning units, reached by stairs from the
// west. West: a helipad 0.6 m up with a ramp at each side, a skylight hole over the catch floor,
// parked cars, a generator box to climb (2.2 m). Elevator on the north wall at x = -4.

Floor Rooftop(Map& map) {
  map.AddMaterial("Asphalt", "#3D4045");
  map.AddMaterial("Line", "#E8E8E4", false);
  map.AddMaterial("Parapet", "#A29D94");
  map.AddMaterial("Fence", "#C3CACF66", true, "Transparent");
  map.AddMaterial("Deck", "#726C66");
  map.AddMaterial("DeckSide", "#8D857C");
  map.AddMaterial("Ramp", "#5B5E63");
  map.AddMaterial("Steps", "#8D857C");
  map.AddMaterial("Pad", "#4F6A5A");
  map.AddMaterial("PadMark", "#F2F2EE", false);
  map.AddMaterial("Hvac", "#AEB5BA");
  map.AddMaterial("HvacFan", "#4E565C");
  map.AddMaterial("Generator", "#C9702E");
  map.AddMaterial("CarRed", "#B7312A");
  map.AddMaterial("CarBlue", "#2D5CA9");
  map.AddMaterial("CarWhite", "#DCDFE2");
  map.AddMaterial("CarYellow", "#E3B236");
  map.AddMaterial("CarGlass", "#26313C");
  map.AddMaterial("Tyre", "#1A1A1A");
  map.AddMaterial("Pole", "#5C6166");
  map.AddMaterial("Lamp", "#FFD38C", false);
  map.AddMaterial("Billboard", "#E8572A", false);
  map.AddMaterial("BillboardText", "#FFF4E0", false);
  map.AddMaterial("WaterTank", "#7B5B43");
  map.AddMaterial("Skylight", "#20262B");
  ElevatorMaterials(map, "#6A625A", "#A59C92");

  const double W = 46, D = 40, deck = 2.4;
  const Rect skylight{-16, -3, -12, 1};
  json geometry = json::array();
  geometry.push_back(FloorWithHoles(map, "Roof", {-W / 2, -D / 2, W / 2, D / 2}, {skylight}, 0, 0.5, "Asphalt"));
  // A 1.2 m parapet with a fence on it up to 4.5 m: too high to catch from a jump, so nobody leaves the roof.
  geometry.push_back(Walls(map, W, D, 1.2, "Parapet"));
  const double fenceY = 1.2 + 3.3 / 2, hx = W / 2 + 0.25, hz = D / 2 + 0.25;
  geometry.push_back(Group("Fence", json::array({Solid(map, "Fence_North", {0, fenceY, hz}, {W + 1, 3.3, 0.06}, "Fence"),
                                                 Solid(map, "Fence_South", {0, fenceY, -hz}, {W + 1, 3.3, 0.06}, "Fence"),
                                                 Solid(map, "Fence_East", {hx, fenceY, 0}, {0.06, 3.3, D + 1}, "Fence"),
                                                 Solid(map, "Fence_West", {-hx, fenceY, 0}, {0.06, 3.3, D + 1}, "Fence")})));
  // Upper deck x 8..23, z -10..14, and the plant platform x 8..23, z 15.5..20, both 2.4 m.
  geometry.push_back(SolidBetween(map, "UpperDeck", {8, 0, -10}, {23, deck, 14}, "DeckSide"));
  geometry.push_back(SolidBetween(map, "PlantPlatform", {8, 0, 15.5}, {23, deck, 20}, "DeckSide"));
  geometry.push_back(Ramp(map, "Ramp_UpperDeck", {-4, 0, -7}, {8, deck, -7}, 4, "Ramp"));
  geometry.push_back(Stairs(map, "Stairs_Plant", {2.8, 0, 17.75}, "x", 3.5, 8, deck, 0.65, "Steps"));
  // Helipad 0.6 m up, x -20..-9, z -18..-8, with ramps east and north.
  geometry.push_back(SolidBetween(map, "Helipad", {-20, 0, -18}, {-9, 0.6, -8}, "Pad"));
  geometry.push_back(Ramp(map, "Ramp_Helipad_East", {-5.5, 0, -13}, {-9, 0.6, -13}, 3, "Ramp", 0.2));
  geometry.push_back(Ramp(map, "Ramp_Helipad_North", {-14.5, 0, -4.5}, {-14.5, 0.6, -8}, 3, "Ramp", 0.2));
  // A generator box 2.2 m high by the west parapet, a ledge to climb.
  geometry.push_back(SolidBetween(map, "Generator", {-23, 0, 4}, {-19.5, 2.2, 9}, "Generator"));
  // Air-conditioning units on the plant platform (solid, 1.6 m) and on the roof (1.2 m).
  geometry.push_back(SolidBetween(map, "Hvac_1", {10.5, deck, 17.8}, {13, deck + 1.6, 20}, "Hvac"));
  geometry.push_back(SolidBetween(map, "Hvac_2", {19, deck, 17.8}, {21.5, deck + 1.6, 20}, "Hvac"));
  geometry.push_back(SolidBetween(map, "Hvac_3", {-12, 0, 10}, {-9, 1.2, 13}, "Hvac"));

  json props = json::array();
  // Fence over the parapet, deck trims, parking bays, the helipad mark, lamp posts, a water tank, a billboard.
  props.push_back(Trim(map, "DeckTop", {15.5, deck + 0.01, 2}, {15, 0.02, 24}, "Deck"));
  props.push_back(Trim(map, "PlantTop", {15.5, deck + 0.01, 17.75}, {15, 0.02, 4.5}, "Deck"));
  for (int i = 0; i < 6; ++i) {
    props.push_back(Trim(map, "Bay_Low_" + std::to_string(i + 1), {-6 + i * 2.6, 0.005, 5.5}, {0.1, 0.01, 5}, "Line"));
    props.push_back(Trim(map, "Bay_Deck_" + std::to_string(i + 1), {11 + i * 2.4, deck + 0.025, -4}, {0.1, 0.01, 5}, "Line"));
  }
  props.push_back(Trim(map, "Pad_H_Left", {-15.2, 0.605, -13}, {0.4, 0.01, 3}, "PadMark"));
  props.push_back(Trim(map, "Pad_H_Right", {-13.8, 0.605, -13}, {0.4, 0.01, 3}, "PadMark"));
  props.push_back(Trim(map, "Pad_H_Bar", {-14.5, 0.605, -13}, {1.0, 0.01, 0.4}, "PadMark"));
  props.push_back(Trim(map, "Pad_Ring", {-14.5, 0.603, -13}, {6.5, 0.003, 6.5}, "Line", "Cylinder"));
  props.push_back(Trim(map, "Pad_Ring_Inner", {-14.5, 0.604, -13}, {6.1, 0.003, 6.1}, "Pad", "Cylinder"));
  props.push_back(Trim(map, "Skylight_Rim", {-14, 0.05, 1.1}, {4.2, 0.1, 0.2}, "Line"));
  props.push_back(Trim(map, "Skylight_Rim_S", {-14, 0.05, -3.1}, {4.2, 0.1, 0.2}, "Line"));
  props.push_back(Trim(map, "Skylight_Shaft", {-14, -3.5, -1}, {4, 0.05, 4}, "Skylight"));
  const V3 poles[] = {{-6, 0, -18.5}, {6, 0, -18.5}, {-21.5, 0, -2}, {2, 0, 8}};
  int n = 0;
  for (V3 p : poles) {
    props.push_back(SolidProp(map, "LampPole_" + std::to_string(++n), "Cylinder", p + V3{0, 2.25, 0}, {0.14, 2.25, 0.14}, "Pole"));
    props.push_back(Trim(map, "LampHead_" + std::to_string(n), p + V3{0, 4.55, 0}, {0.8, 0.15, 0.35}, "Lamp"));
  }
  props.push_back(SolidProp(map, "WaterTank", "Cylinder", {20, deck + 1.5, 11.5}, {3, 1.5, 3}, "WaterTank"));
  props.push_back(Trim(map, "Billboard", {15.5, 6.5, 20.4}, {12, 3, 0.2}, "Billboard"));
  props.push_back(Trim(map, "Billboard_Text", {15.5, 6.6, 20.28}, {9, 0.6, 0.05}, "BillboardText"));
  for (int i = 0; i < 2; ++i)
    props.push_back(Prop(map, "Billboard_Leg_" + std::to_string(i + 1), "Cube", {11 + i * 9.0, 4.0, 20.4}, {0.2, 3, 0.2},
                         "Pole"));
  props.push_back(Trim(map, "Fan_1", {11.75, deck + 1.62, 18.9}, {1.8, 0.03, 1.8}, "HvacFan", "Cylinder"));
  props.push_back(Trim(map, "Fan_2", {20.25, deck + 1.62, 18.9}, {1.8, 0.03, 1.8}, "HvacFan", "Cylinder"));
  props.push_back(Trim(map, "Fan_3", {-10.5, 1.22, 11.5}, {1.8, 0.03, 1.8}, "HvacFan", "Cylinder"));
  // Cars in the bays (solid bodies).
  const struct {
    V3 at;
    double yaw;
    const char* color;
  } cars[] = {{{-4.7, 0, 5.5}, 0, "CarRed"},    {{0.5, 0, 5.5}, 180, "CarWhite"}, {{3.1, 0, 5.5}, 0, "CarBlue"},
              {{12.2, deck, -4}, 0, "CarYellow"}, {{17, deck, -4}, 180, "CarRed"},  {{-19, 0, 14}, 90, "CarBlue"},
              {{3, 0, -16}, 90, "CarWhite"}};
  n = 0;
  for (const auto& c : cars) props.push_back(Car(map, "Car_" + std::to_string(++n), c.at, c.yaw, c.color));
  geometry.push_back(Group("Props", props));

  json children = json::array({Sun({28, 125, 0}, "#FFC891", 1.15, {0.42, 0.39, 0.47}), Group("Geometry", geometry),
                               CatchFloor(map, W, D), Elevator(map, -4, D / 2)});
  children.push_back(Group("NavLinks",
                           json::array({Link("Jump_PlantGap", {16, deck, 13.7}, {16, deck, 15.8}, "JumpAcross", true),
                                        Link("Drop_UpperDeck", {7.7, deck, 6}, {6.5, 0, 6}, "DropDown", false)})));
  children.push_back(SpawnPoints({-2, 0.5, -15},
                                 {{-6, 0.5, -16}, {2, 0.5, -12}, {-4, 0.5, -10}, {-8, 0.5, 0}, {4, 0.5, 1},
                                  {-17, 0.5, 10}, {12, deck + 0.5, 2}, {-14, 1.1, -15}}));
  children.push_back(Markers("TaskSpawnPoints", 3, "TaskSpawn_", "TaskSpawnPoint",
                             {{-14.5, 0.6, -11}, {-7, 0, -1}, {4, 0, -2}, {15, deck, 8}, {19, deck, -8},
                              {-17, 0, 17}, {3, 0, 14}, {16, deck, 17.5}, {-20, 0, -4}}));
  children.push_back(Markers("EnemySpawnPoints", 4, "EnemySpawn_", "EnemySpawnPoint",
                             {{20, deck + 0.5, 0}, {-18, 0.5, 0}, {-10, 0.5, 16}}, {270, 90, 180}));
  children.push_back(Markers("Waypoints", 5, "Waypoint_", "Waypoint",
                             {{-20, 0, 17}, {-9, 0, 17.5}, {5, 0, 10}, {0, 0, -3}, {-8, 0, -18}, {-20, 0, -4},
                              {-14.5, 0.6, -15}, {12, deck, 10}, {20, deck, -8}, {8, 0, -17}}));
  return {Scene(map.name, children),
          {{"$type", "LiftMapData"}, {"m_Title", "Rooftop"}, {"m_SceneName", map.name},
           {"m_MapMusic", "Audio/RooftopMusic"}, {"m_TaskCount", 3}, {"m_EnemyCount", 2}}};
}

// ---- main ------------------------------------------------------------------------------------------

bool Write(const std::filesystem::path& path, const json& value) {
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << value.dump(1) << "\n";
  return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <assets folder>\n", argv[0]);
    return 2;
  }
  const std::filesystem::path assets = argv[1];
  int failures = 0;
  using Maker = Floor (*)(Map&);
  const std::pair<const char*, Maker> maps[] = {{"Warehouse", Warehouse}, {"Laboratory", Laboratory}, {"Rooftop", Rooftop}};
  for (const auto& [name, make] : maps) {
    Map map{name};
    const Floor floor = make(map);
    failures += !Write(assets / "Scenes" / (std::string(name) + ".json"), floor.scene);
    failures += !Write(assets / "Resources/Maps" / (std::string(name) + ".json"), floor.data);
    for (const auto& [material, value] : map.materials.items())
      failures += !Write(assets / "Resources/Materials" / name / (material + ".json"), value);
    std::printf("%-10s %zu materials\n", name, map.materials.size());
  }
  return failures == 0 ? 0 : 1;
}
