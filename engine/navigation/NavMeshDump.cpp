/*
 * Turns a navmesh build input and its settings into JSON text and back. WriteGeometryDump and
 * ReadGeometryDump share nothing but the key names and the spellings of the enum values, so a
 * change to one needs the same change in the other. Reading goes in two stages: a text without the
 * basic structure is refused outright, after which bad entries are logged or replaced one by one
 * and the read still succeeds. Replacements keep array positions, because triangles refer to
 * vertices, and areas to triangles, by position.
 */
#include "engine/navigation/NavMeshDump.h"

#include <nlohmann/json.hpp>

#include <charconv>

#include "engine/core/Log.h"

namespace Engine {
namespace {

using Json = nlohmann::json;

const char* KindName(OffMeshLinkKind k) {
  switch (k) {
    case OffMeshLinkKind::DropDown: return "DropDown";
    case OffMeshLinkKind::JumpAcross: return "JumpAcross";
    // Shares the fallback below, so a value outside the enum is also written as "Manual".
    case OffMeshLinkKind::Manual: break;
  }
  return "Manual";
}

// A float widens to double exactly and is printed with enough digits to restore it, so finite
// coordinates survive a round trip unchanged. NaN and infinity are printed as null, which ReadVec
// refuses.
Json Vec(const Vector3& v) { return Json::array({v.x, v.y, v.z}); }

// Checks all three elements before writing, so `out` is untouched on failure.
bool ReadVec(const Json& j, Vector3& out) {
  if (!j.is_array() || j.size() != 3) return false;
  for (const Json& c : j)
    if (!c.is_number()) return false;
  out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
  return true;
}

// On a missing key or a wrong type `out` keeps its value, which is the default the caller put
// there. Only the wrong type is logged.
template <typename T> void ReadNumber(const Json& obj, const char* key, T& out, const std::string& where) {
  if (!obj.contains(key)) return;
  if (!obj[key].is_number()) {
    Log::Error("{}: /settings/{}: expected a number", where, key);
    return;
  }
  out = obj[key].get<T>();
}

}  // namespace

std::string WriteGeometryDump(const NavMeshBuildInput& in, const NavMeshBuildParams& p) {
  Json j;
  // A key spelled differently from the one in ReadGeometryDump is not reported there: the setting
  // silently falls back to its default.
  j["settings"] = {{"m_AgentRadius", p.agentRadius},
                   {"m_AgentHeight", p.agentHeight},
                   {"m_AgentMaxClimb", p.agentMaxClimb},
                   {"m_AgentMaxSlope", p.agentMaxSlope},
                   {"m_CellSize", p.cellSize},
                   {"m_CellHeight", p.cellHeight},
                   {"m_MinRegionArea", p.minRegionArea},
                   {"m_MergeRegionArea", p.mergeRegionArea},
                   {"m_EdgeMaxLength", p.edgeMaxLength},
                   {"m_EdgeMaxError", p.edgeMaxError},
                   {"m_MaxVertsPerPoly", p.maxVertsPerPoly},
                   {"m_DetailSampleDistance", p.detailSampleDistance},
                   {"m_DetailSampleMaxError", p.detailSampleMaxError},
                   {"m_Partition", p.partition == NavMeshPartition::Monotone ? "Monotone" : "Watershed"},
                   {"m_TileSize", p.tileSize}};
  Json verts = Json::array();
  for (const Vector3& v : in.vertices) verts.push_back(Vec(v));
  j["vertices"] = std::move(verts);
  j["indices"] = in.indices;
  if (!in.triangleAreas.empty()) j["areas"] = in.triangleAreas;
  Json links = Json::array();
  for (const NavMeshLinkSource& l : in.links)
    links.push_back({{"name", l.name},
                     {"start", Vec(l.start)},
                     {"end", Vec(l.end)},
                     {"biDirectional", l.biDirectional},
                     {"area", l.area},
                     {"kind", KindName(l.kind)},
                     {"activated", l.activated}});
  j["links"] = std::move(links);
  // Written as a string because many JSON tools hold numbers as doubles, which are exact only up
  // to 2^53. Padded to 16 digits: 0x1a2b gives "0000000000001a2b".
  if (in.sourceHash) j["sourceHash"] = fmt::format("{:016x}", *in.sourceHash);
  return j.dump();
}

// Both outputs are reset first, so nothing the caller had in them survives, even when the result
// is false.
bool ReadGeometryDump(std::string_view text, const std::string& where, NavMeshBuildInput& in, NavMeshBuildParams& p) {
  in = NavMeshBuildInput{};
  p = NavMeshBuildParams{};
  // The last argument turns exceptions off; malformed text comes back as a discarded value
  // instead.
  Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    Log::Error("{}: not a JSON object", where);
    return false;
  }
  if (!j.contains("vertices") || !j["vertices"].is_array() || !j.contains("indices") || !j["indices"].is_array()) {
    Log::Error("{}: a geometry dump needs \"vertices\" and \"indices\" arrays", where);
    return false;
  }
  if (j.contains("settings") && j["settings"].is_object()) {
    const Json& s = j["settings"];
    ReadNumber(s, "m_AgentRadius", p.agentRadius, where);
    ReadNumber(s, "m_AgentHeight", p.agentHeight, where);
    ReadNumber(s, "m_AgentMaxClimb", p.agentMaxClimb, where);
    ReadNumber(s, "m_AgentMaxSlope", p.agentMaxSlope, where);
    ReadNumber(s, "m_CellSize", p.cellSize, where);
    ReadNumber(s, "m_CellHeight", p.cellHeight, where);
    ReadNumber(s, "m_MinRegionArea", p.minRegionArea, where);
    ReadNumber(s, "m_MergeRegionArea", p.mergeRegionArea, where);
    ReadNumber(s, "m_EdgeMaxLength", p.edgeMaxLength, where);
    ReadNumber(s, "m_EdgeMaxError", p.edgeMaxError, where);
    ReadNumber(s, "m_MaxVertsPerPoly", p.maxVertsPerPoly, where);
    ReadNumber(s, "m_DetailSampleDistance", p.detailSampleDistance, where);
    ReadNumber(s, "m_DetailSampleMaxError", p.detailSampleMaxError, where);
    ReadNumber(s, "m_TileSize", p.tileSize, where);
    // Any value other than "Monotone" selects Watershed; a missing key keeps the default.
    if (s.contains("m_Partition"))
      p.partition = s["m_Partition"] == "Monotone" ? NavMeshPartition::Monotone : NavMeshPartition::Watershed;
  }
  const Json& verts = j["vertices"];
  for (size_t i = 0; i < verts.size(); ++i) {
    Vector3 v;
    if (!ReadVec(verts[i], v)) {
      Log::Error("{}: /vertices/{}: expected [x, y, z]", where, i);
      v = Vector3(std::nanf(""));  // keeps the numbering; the build drops its triangles
    }
    in.vertices.push_back(v);
  }
  // A bad entry becomes -1 rather than being dropped, so the groups of three stay aligned: [0,
  // "x", 2] is read as 0, -1, 2.
  for (const Json& i : j["indices"]) in.indices.push_back(i.is_number_integer() ? i.get<int>() : -1);
  if (j.contains("areas") && j["areas"].is_array())
    for (const Json& a : j["areas"]) in.triangleAreas.push_back(a.is_number_unsigned() ? a.get<uint8_t>() : 0);
  if (j.contains("links") && j["links"].is_array()) {
    const Json& links = j["links"];
    // Unlike vertices, a bad link can be dropped, since nothing else in the dump refers to links
    // by position.
    for (size_t i = 0; i < links.size(); ++i) {
      const Json& lj = links[i];
      NavMeshLinkSource l;
      if (!lj.is_object() || !lj.contains("start") || !lj.contains("end") || !ReadVec(lj["start"], l.start) ||
          !ReadVec(lj["end"], l.end)) {
        Log::Error("{}: /links/{}: a link needs \"start\" and \"end\" points", where, i);
        continue;
      }
      // `i` counts entries in the dump, not links kept: if entry 0 is skipped, a nameless entry 1
      // is still "link 1".
      l.name = lj.value("name", "link " + std::to_string(i));
      l.biDirectional = lj.value("biDirectional", true);
      l.area = lj.value("area", 2);
      l.activated = lj.value("activated", true);
      const std::string kind = lj.value("kind", "Manual");
      l.kind = kind == "DropDown" ? OffMeshLinkKind::DropDown
               : kind == "JumpAcross" ? OffMeshLinkKind::JumpAcross
                                      : OffMeshLinkKind::Manual;
      in.links.push_back(std::move(l));
    }
  }
  if (j.contains("sourceHash")) {
    const Json& h = j["sourceHash"];
    uint64_t value = 0;
    // Anything but a string becomes empty text and so takes the same error path as bad digits.
    const std::string text16 = h.is_string() ? h.get<std::string>() : std::string();
    const auto [end, ec] = std::from_chars(text16.data(), text16.data() + text16.size(), value, 16);
    // from_chars stops at the first character that is not a digit and still reports success, so
    // the end must be checked too: "12g4" would otherwise pass as 0x12. A "0x" prefix is refused
    // this way, and a value over 64 bits through `ec`.
    if (text16.empty() || ec != std::errc() || end != text16.data() + text16.size())
      Log::Error("{}: /sourceHash: expected a hexadecimal string; the triangles are hashed instead", where);
    else
      in.sourceHash = value;
  }
  return true;
}

}  // namespace Engine
