#pragma once
// One row of the weighted language table: a language, its relative weight, and the nicknames drawn for
// it. The list is shared with the per-language table when both name the same language.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/SystemLanguage.h"
#include "toolkit/Probability.h"

namespace Framework {

class FakeNicknameLanguage final : public IWeightItem {
 public:
  using NameList = std::shared_ptr<const std::vector<std::string>>;

  FakeNicknameLanguage(float weight, Engine::SystemLanguage language, NameList nicknames)
      : m_Weight(weight), m_Language(language), m_Nicknames(std::move(nicknames)) {}

  /// Relative weight of the language. [Limit: >= 0]
  float Weight() const override { return m_Weight; }
  Engine::SystemLanguage Language() const { return m_Language; }
  /// The nicknames of the row (never null; may be empty only in broken data, which is logged at load).
  const std::vector<std::string>& Nicknames() const { return *m_Nicknames; }
  /// The list object itself, to see that two tables share it.
  const NameList& NicknameList() const { return m_Nicknames; }

 private:
  float m_Weight = 0;
  Engine::SystemLanguage m_Language = Engine::SystemLanguage::Unknown;
  NameList m_Nicknames;
};

}  // namespace Framework
