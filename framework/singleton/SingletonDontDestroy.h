#pragma once
// One instance for the whole run; survives scene loads; made on demand when nobody placed one.
#include "framework/singleton/SingletonBase.h"

namespace Nubrix::Framework {
struct FrameworkSlots;
template <class T>
class SingletonDontDestroy : public detail::SingletonDontDestroyBase<T, FrameworkSlots> {};
}  // namespace Nubrix::Framework

namespace ORV::Ads {
struct AdsSlots;
template <class T>
class SingletonDontDestroy : public Nubrix::Framework::detail::SingletonDontDestroyBase<T, AdsSlots> {};
}  // namespace ORV::Ads
