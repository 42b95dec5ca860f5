/*
 * Fills in a type descriptor, choosing the demangled name where the C++ ABI header exists and the
 * raw type_info name otherwise.
 */
#include "framework/EventType.h"

#include <cstdlib>
#include <memory>

#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
#define TAPGAME_HAS_CXXABI 1
#endif

namespace {

std::string ReadableName(const std::type_info& info) {
#ifdef TAPGAME_HAS_CXXABI
  int status = 0;
  // __cxa_demangle returns a malloc'd buffer, hence std::free as the deleter.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(info.name(), nullptr, nullptr, &status),
                                                   std::free);
  if (status == 0 && demangled) return demangled.get();
#endif
  return info.name();
}

}  // namespace

EventType::EventType(const std::type_info& info, bool isEventParam)
    : id_(info), fullName_(ReadableName(info)), isEventParam_(isEventParam) {}
