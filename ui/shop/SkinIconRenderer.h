#pragma once
// The shop's icons, rendered by the engine from each skin's model the first time the shop lists it:
// the model is posed alone in front of an offscreen camera (a render texture), the picture is read back
// and becomes the skin's icon sprite (SkinData::SetIcon), held in memory for the rest of the run.
//
// It is also written to the data folder, cache/icons/<skin>-<key>.png, where the key is a hash of the
// skin's template and the materials it names: a later run loads the picture instead of rendering it,
// and a changed skin gets a new key (so a new picture). Headless runs cannot render; they still load
// pictures a windowed run left in the cache. Skins with an authored icon (m_Icon) are left alone.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Framework::Skins {
class SkinData;
}

namespace Framework::UI::Shop {

class SkinIconRenderer {
 public:
  /// Edge of an icon. [Units: pixels]
  static constexpr int kIconSize = 192;

  struct Stats {
    int rendered = 0;    ///< drawn by the GPU this call
    int fromDisk = 0;    ///< read from the cache folder
    int missing = 0;     ///< neither (headless without a cache, or a model that could not be made)
  };

  /// Gives every skin of `skins` without an icon its picture (memory, then disk, then a render).
  static Stats EnsureIcons(const std::vector<std::shared_ptr<Framework::Skins::SkinData>>& skins);

  /// The cache file of `skin`'s icon (empty when there is no data folder or no model).
  static std::filesystem::path CacheFile(const Framework::Skins::SkinData& skin);
  /// Switches the disk cache off or on (benchmarks measure a first open without it). On by default.
  static void SetDiskCacheEnabled(bool enabled);

 private:
  static std::shared_ptr<std::vector<uint8_t>> Render(const Framework::Skins::SkinData& skin);
};

}  // namespace Framework::UI::Shop
