#pragma once
// The simple (unqualified) name of a C++ type, e.g. "AdsManager" for ORV::Ads::AdsManager.
#include <string>
#include <typeinfo>

namespace Nubrix::Framework::detail {

std::string Demangle(const std::type_info& type);
std::string SimpleTypeName(const std::type_info& type);

template <class T>
const std::string& SimpleTypeName() {
  static const std::string name = SimpleTypeName(typeid(T));
  return name;
}

}  // namespace Nubrix::Framework::detail
