#pragma once
// One instance per scene, looked up in the loaded scenes on demand; dies with its scene.
#include "framework/singleton/SingletonBase.h"

namespace Nubrix::Framework {
struct FrameworkSlots;
template <class T>
class SingletonNormal : public detail::SingletonNormalBase<T, FrameworkSlots> {};
}  // namespace Nubrix::Framework

namespace ORV::Ads {
struct AdsSlots;
template <class T>
class SingletonNormal : public Nubrix::Framework::detail::SingletonNormalBase<T, AdsSlots> {};
}  // namespace ORV::Ads
