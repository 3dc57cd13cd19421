#pragma once
// Geometry dumps: a navmesh build input and its settings as JSON, so a level's navmesh can be baked
// (tools/navbake --geometry) or inspected without loading the level.
//
//   {"settings": {"m_AgentRadius": 0.5, ...},            NavMeshBuildSettings fields; missing = default
//    "vertices": [[x, y, z], ...], "indices": [i, ...],  three indices per triangle
//    "areas": [a, ...],                                  optional, one area index per triangle
//    "links": [{"name": "Jump", "start": [x, y, z], "end": [x, y, z], "biDirectional": true,
//               "area": 2, "kind": "JumpAcross"}, ...],
//    "sourceHash": "0123456789abcdef"}                 optional: what a scene's triangles were made
//                                                        from (NavMeshBuildInput::sourceHash), so a bake
//                                                        of a scene's dump matches the scene
#include <string>
#include <string_view>

#include "engine/navigation/NavMeshBuilder.h"

namespace Engine {

std::string WriteGeometryDump(const NavMeshBuildInput& input, const NavMeshBuildParams& params);
/// Reads a dump; false (logged at error level naming `where` and the JSON pointer) when it is not one.
/// Bad entries are logged and skipped.
bool ReadGeometryDump(std::string_view text, const std::string& where, NavMeshBuildInput& input,
                      NavMeshBuildParams& params);

}  // namespace Engine
