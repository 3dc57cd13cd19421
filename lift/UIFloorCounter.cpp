/*
 * Writes the saved floor into the label once, on waking; later changes are not followed.
 */
#include "lift/UIFloorCounter.h"

#include <fmt/format.h>

#include "engine/ui/Text.h"
#include "lift/LiftGameData.h"

namespace Framework::UI {

void UIFloorCounter::Awake() {
  if (Engine::Text* text = m_FloorText.Get())
    text->SetText(fmt::format("Floor {0}", Framework::Lift::LiftGameData::SavedFloor()));
}

}  // namespace Framework::UI
