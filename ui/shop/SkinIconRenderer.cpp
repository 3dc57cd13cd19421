#include "ui/shop/SkinIconRenderer.h"

#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "character/SkinData.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetIO.h"
#include "engine/data/Template.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/ForwardRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace Framework::UI::Shop {

namespace {

bool g_DiskCache = true;

// Where icons are posed: far from the previews' stage, so no other camera sees the model.
const Engine::Vector3 kStage(0, -500, 0);
constexpr int kIconLayer = 5;  // "UI": the world's cameras leave it out
// Raise when the way icons are drawn changes, so old pictures in the cache are not used.
constexpr uint64_t kIconStyleVersion = 2;

uint64_t Fnv1a(std::string_view text, uint64_t hash) {
  for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
  return hash;
}

// The skin's look is its template and the materials it names.
uint64_t LookKey(const Engine::Template& prefab) {
  uint64_t hash = Fnv1a(std::to_string(kIconStyleVersion) + "/" + std::to_string(SkinIconRenderer::kIconSize),
                        1469598103934665603ull);
  std::string text;
  if (!Engine::AssetIO::ReadFile("Resources/" + prefab.resourcePath() + ".json", text)) return hash;
  hash = Fnv1a(text, hash);
  static const std::regex material("\"(Materials/[^\"]+)\"");
  for (std::sregex_iterator it(text.begin(), text.end(), material), end; it != end; ++it) {
    std::string paint;
    if (Engine::AssetIO::ReadFile("Resources/" + (*it)[1].str() + ".json", paint)) hash = Fnv1a(paint, hash);
  }
  return hash;
}

std::shared_ptr<Engine::Sprite> SpriteFrom(std::shared_ptr<Engine::Texture2D> texture) {
  texture->SetWrapMode(Engine::Texture2D::WrapMode::Clamp);
  texture->SetFilterMode(Engine::Texture2D::FilterMode::Bilinear);
  return Engine::Sprite::FromTexture(texture);
}

std::shared_ptr<Engine::Sprite> LoadCached(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return nullptr;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  auto texture = Engine::Texture2D::DecodePng(bytes.str(), file.string());
  if (!texture || texture->width() != SkinIconRenderer::kIconSize || texture->height() != SkinIconRenderer::kIconSize)
    return nullptr;  // damaged or of another size: rendered again and overwritten
  return SpriteFrom(std::move(texture));
}

void SetLayerRecursively(Engine::Transform* t, int layer) {
  for (int i = 0; i < t->childCount(); ++i) SetLayerRecursively(t->GetChild(i), layer);
  t->gameObject()->SetLayer(layer);
}

}  // namespace

void SkinIconRenderer::SetDiskCacheEnabled(bool enabled) { g_DiskCache = enabled; }

std::filesystem::path SkinIconRenderer::CacheFile(const Framework::Skins::SkinData& skin) {
  const std::filesystem::path& data = Engine::Platform::dataDirectory();
  if (data.empty() || !skin.SkinPrefab()) return {};
  // The files behind a template do not change during a run: each key is worked out once.
  static std::map<std::string, uint64_t> keys;
  auto known = keys.find(skin.SkinPrefab()->resourcePath());
  if (known == keys.end()) known = keys.emplace(skin.SkinPrefab()->resourcePath(), LookKey(*skin.SkinPrefab())).first;
  char key[17];
  std::snprintf(key, sizeof key, "%016llx", static_cast<unsigned long long>(known->second));
  return data / "cache" / "icons" / (skin.Name() + "-" + key + ".png");
}

std::shared_ptr<std::vector<uint8_t>> SkinIconRenderer::Render(const Framework::Skins::SkinData& skin) {
  if (!skin.SkinPrefab() || !Engine::ForwardRenderer::current()) return nullptr;  // headless: nothing draws
  Engine::SceneObject* model = skin.SkinPrefab()->Instantiate(kStage, Engine::Quaternion(1, 0, 0, 0));
  if (!model) return nullptr;
  SetLayerRecursively(model->transform(), kIconLayer);

  // Frame the whole figure, feet to the top of the head with room for a hat or hair: the renderers'
  // boxes are looser than the body (they are authored for culling), so the rig gives the height.
  const Engine::Vector3 feet = model->transform()->position();
  float top = feet.y + 1.9f;
  if (auto* animator = model->GetComponent<Engine::Animator>())
    if (Engine::Transform* head = animator->GetBoneTransform(Engine::HumanBodyBones::Head))
      top = head->position().y + 0.3f * model->transform()->lossyScale().y;
  const float height = std::max(0.5f, top - feet.y);
  const Engine::Vector3 centre = feet + Engine::Vector3(0, height * 0.5f, 0);
  constexpr float kFov = 30;
  const float half = height * 0.5f * 1.04f;
  const float distance = half / std::tan(glm::radians(kFov * 0.5f));

  // Seen from the front, a little from above, as the shop's preview shows it.
  Engine::SceneObject* eye = Engine::SceneObject::Create("SkinIconCamera");
  const Engine::Vector3 from = centre + Engine::Vector3(0, half * 0.15f, distance);
  eye->transform()->SetPositionAndRotation(from, Engine::LookRotation(centre - from));
  eye->SetLayer(kIconLayer);
  auto* camera = eye->AddComponent<Engine::Camera>();
  camera->SetEnabled(false);  // drawn here only, never by the frame
  camera->SetFieldOfView(kFov);
  camera->SetNearClipPlane(0.05f);
  camera->SetFarClipPlane(distance * 3);
  camera->SetCullingMask(1 << kIconLayer);
  camera->SetClearFlags(Engine::Camera::ClearFlags::SolidColor);
  camera->SetBackgroundColor({0, 0, 0, 0});
  camera->SetTargetTexture(std::make_shared<Engine::RenderTexture>(kIconSize, kIconSize));
  Engine::SceneObject* lamp = nullptr;
  if (!Engine::Light::sun()) {
    // The menu has no light of its own: a key light from the front left for the picture.
    lamp = Engine::SceneObject::Create("SkinIconLight");
    lamp->transform()->SetRotation(Engine::Euler(Engine::Vector3(40, 150, 0)));
    lamp->AddComponent<Engine::Light>()->SetShadows(Engine::Light::LightShadows::None);
  }
  auto pixels = std::make_shared<std::vector<uint8_t>>();
  const bool drawn = camera->Render(pixels.get());
  if (lamp) Engine::DestroyImmediate(lamp);
  Engine::DestroyImmediate(eye);
  Engine::DestroyImmediate(model);
  if (!drawn || pixels->size() != static_cast<size_t>(kIconSize) * kIconSize * 4) return nullptr;
  return pixels;
}

SkinIconRenderer::Stats SkinIconRenderer::EnsureIcons(
    const std::vector<std::shared_ptr<Framework::Skins::SkinData>>& skins) {
  Stats stats;
  for (const auto& skin : skins) {
    if (!skin || skin->IconSprite() || !skin->Icon().empty()) continue;
    const std::filesystem::path file = g_DiskCache ? CacheFile(*skin) : std::filesystem::path();
    if (!file.empty()) {
      if (auto cached = LoadCached(file)) {
        skin->SetIcon(std::move(cached));
        ++stats.fromDisk;
        continue;
      }
    }
    auto pixels = Render(*skin);
    if (!pixels) {
      ++stats.missing;
      continue;
    }
    auto texture = std::make_shared<Engine::Texture2D>(kIconSize, kIconSize);
    texture->SetName("Icon " + skin->Name());
    texture->SetPixelData(*pixels);
    skin->SetIcon(SpriteFrom(std::move(texture)));
    ++stats.rendered;
    if (!file.empty()) {
      std::error_code ec;
      std::filesystem::create_directories(file.parent_path(), ec);
      if (ec || !Engine::Screenshot::WritePng(file.string(), kIconSize, kIconSize, *pixels))
        Engine::Log::Warning("Skin icons: could not write the cache file {}; the icon is rendered again next run",
                             file.string());
    }
  }
  return stats;
}

}  // namespace Framework::UI::Shop
