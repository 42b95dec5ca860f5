/*
 * Turns a type's runtime name into readable text: the demangled full name first, then its last
 * part alone.
 */
#include "framework/singleton/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Nubrix::Framework::detail {

std::string Demangle(const std::type_info& type) {
  int status = 0;
  // The demangler allocates its result with malloc, hence free.
  std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && out ? std::string(out.get()) : std::string(type.name());
}

std::string SimpleTypeName(const std::type_info& type) {
  std::string full = Demangle(type);
  // Drop template arguments, then every namespace or enclosing class.
  if (auto lt = full.find('<'); lt != std::string::npos) full.erase(lt);
  // Must follow the '<' cut, since arguments may hold "::" too: "A::Box<B::C>" becomes "A::Box",
  // then "Box".
  if (auto colon = full.rfind("::"); colon != std::string::npos) full.erase(0, colon + 2);
  return full;
}

}  // namespace Nubrix::Framework::detail
