/*
 * Keeps a gift's two flags exclusive: collecting clears ready for good.
 */
#include "ui/GiftData.h"

namespace Framework::UI {

void GiftData::Collect() { SetCollected(); }

void GiftData::MarkReady() {
  if (!m_IsCollected) m_IsReady = true;
}

}  // namespace Framework::UI
