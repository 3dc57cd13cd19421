#include "toolkit/ToolkitTypes.h"

#include "engine/data/Template.h"
#include "engine/data/TypeRegistry.h"
#include "toolkit/MinMax.h"
#include "toolkit/ObjectPool.h"
#include "toolkit/Scheduler.h"

namespace Toolkit {

void RegisterTypes() {
  using Engine::TypeRegistry;
  TypeRegistry::RegisterStruct<FloatMinMax>("FloatMinMax")
      .Field("min", &MinMax<float>::min)
      .Field("max", &MinMax<float>::max);
  TypeRegistry::RegisterStruct<IntMinMax>("IntMinMax")
      .Field("min", &MinMax<int32_t>::min)
      .Field("max", &MinMax<int32_t>::max);
  TypeRegistry::RegisterStruct<PreloadedPrefab>("PreloadedPrefab")
      .FullName("Toolkit.PreloadedPrefab")
      .Field("m_Prefab", &PreloadedPrefab::m_Prefab)
      .Field("m_Count", &PreloadedPrefab::m_Count, {0, 256});  // copies made at load
  TypeRegistry::Register<ObjectPool>("Toolkit.ObjectPool").Field("m_PreloadedPrefabs", &ObjectPool::m_PreloadedPrefabs);
  TypeRegistry::Register<Scheduler>("Toolkit.Scheduler");
}

}  // namespace Toolkit
