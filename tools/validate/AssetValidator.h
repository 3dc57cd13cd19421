#pragma once
// Checks every asset the game ships before a player meets it: each JSON file parses; each scene,
// template and data asset loads with the game's types without an error (types, fields, values,
// references to objects, templates, materials, clips, sounds, sprites and maps); each map data names
// a scene that is a playable map (a player spawn point, at least as many task spawn points as
// machines and enemy spawn points as enemies, patrol waypoints on the navmesh, a bake that matches the
// scene); every text a label or window shows has glyphs in the game's font; no sound or picture is
// over its size limits. Each problem names its file and the place in it (a JSON pointer).
//
// The engine must be initialised with the game's types registered and the assets root set.
#include <string>
#include <vector>

namespace Lift::Tools {

struct AssetProblem {
  std::string file;     ///< relative to the assets root
  std::string pointer;  ///< RFC 6901 JSON pointer into the file ("/" for the whole file)
  std::string message;
};

class AssetValidator {
 public:
  /// Longest sound. [Units: seconds]
  static constexpr float kMaxSoundSeconds = 20;
  /// Largest sound or picture file. [Units: bytes]
  static constexpr long long kMaxFileBytes = 4ll << 20;
  /// Widest and tallest picture (what the renderer loads). [Units: pixels]
  static constexpr int kMaxPictureSize = 4096;

  /// Checks everything under the assets root; the problems in the order found.
  std::vector<AssetProblem> Run();

 private:
  void Add(std::string file, std::string pointer, std::string message);
  /// Every error the engine logged while loading `file`, as problems (messages that name their own
  /// file and place keep them).
  void TakeLoggedErrors(const std::string& file, const std::vector<std::string>& errors);
  void CheckJsonParses(const std::vector<std::string>& files);
  void CheckResources(const std::vector<std::string>& files);
  void CheckScenes(const std::vector<std::string>& files);
  void CheckMaps();
  void CheckTexts(const std::vector<std::string>& files);
  void CheckMedia(const std::vector<std::string>& files);

  std::vector<AssetProblem> m_Problems;
  std::vector<std::string> m_Unparsed;  // files already reported as malformed
};

}  // namespace Lift::Tools
