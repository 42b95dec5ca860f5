#include "engine/Object.h"

#include "engine/Engine.h"

namespace engine {

Object::Object(std::string name) : name_(std::move(name)), token_(std::make_shared<AliveToken>()) {
  token_->object = this;
}

Object::~Object() { token_->object = nullptr; }

void Destroy(Object* object) {
  if (object) Engine::Current().Destroy(object);
}

void Destroy(Object* object, float delaySeconds) {
  if (object) Engine::Current().Destroy(object, delaySeconds);
}

}  // namespace engine
