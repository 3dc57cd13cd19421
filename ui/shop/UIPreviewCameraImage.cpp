#include "ui/shop/UIPreviewCameraImage.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Framework::UI::Shop {

void UIPreviewCameraImage::OnEnable() {
  FitTexture();
  if (Engine::Camera* camera = m_Camera.Get()) camera->gameObject()->SetActive(true);
}

void UIPreviewCameraImage::OnDisable() {
  if (Engine::Camera* camera = m_Camera.Get()) camera->gameObject()->SetActive(false);
}

void UIPreviewCameraImage::LateUpdate() { FitTexture(); }

void UIPreviewCameraImage::FitTexture() {
  Engine::Camera* camera = m_Camera.Get();
  Engine::Image* image = GetComponent<Engine::Image>();
  auto* rect = GetComponent<Engine::RectTransform>();
  if (!camera || !image || !rect) return;
  // The image's size on screen in pixels, so the picture is neither stretched nor blurred.
  Engine::Vector3 corners[4];
  rect->GetWorldCorners(corners);
  const int width = std::clamp(static_cast<int>(std::lround(glm::length(corners[3] - corners[0]))), 1, 2048);
  const int height = std::clamp(static_cast<int>(std::lround(glm::length(corners[1] - corners[0]))), 1, 2048);
  if (!m_Texture) {
    m_Texture = std::make_shared<Engine::RenderTexture>(width, height);
    m_Texture->SetName(gameObject()->name());
  } else if (m_Texture->m_Width != width || m_Texture->m_Height != height) {
    m_Texture->SetSize(width, height);
  }
  if (camera->targetTexture() != m_Texture) camera->SetTargetTexture(m_Texture);
  if (image->renderTexture() != m_Texture) image->SetRenderTexture(m_Texture);
}

}  // namespace Framework::UI::Shop
