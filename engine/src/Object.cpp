#include "engine/Object.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {

Object::Object(std::string name) : name_(std::move(name)), token_(std::make_shared<AliveToken>()) {
  token_->object = this;
}

Object::~Object() { token_->object = nullptr; }

void ThrowMissingReference(const std::type_info& type) {
  int status = 0;
  char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && readable ? readable : type.name();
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
