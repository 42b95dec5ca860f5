/*
 * Ties each object's lifetime to a shared token: the constructor points it at the object and the
 * destructor clears it, so a holder of the token can tell that the object is gone. Object blocks
 * and tokens come from the pool, and the free Destroy functions hand non-null objects to the
 * current engine.
 */
#include "engine/Object.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Pool.h"

namespace engine {

Object::Object(std::string name)
    : name_(std::move(name)), token_(std::allocate_shared<AliveToken>(pool::Allocator<AliveToken>{})) {
  token_->object = this;
}

void* Object::operator new(std::size_t size) { return pool::Allocate(size); }
void Object::operator delete(void* block, std::size_t size) noexcept { pool::Release(block, size); }

Object::~Object() { token_->object = nullptr; }

void ThrowMissingReference(const std::type_info& type) {
  int status = 0;
  char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && readable ? readable : type.name();
  // __cxa_demangle returns a malloc'ed buffer the caller must free, so the text is copied into
  // `name` first; freeing null does nothing.
  std::free(readable);
  throw MissingReference("MissingReference: use of a destroyed or empty Ref<" + name + ">");
}

void ReportMissingReference(const MissingReference& error) { Log::Error(error.what()); }

void Destroy(Object* object) {
  if (object) Engine::Current().Destroy(object);
}

void Destroy(Object* object, float delaySeconds) {
  if (object) Engine::Current().Destroy(object, delaySeconds);
}

}  // namespace engine
