#pragma once
// The floating "+score" text of a tap. It is UI, but it is spawned at a world point: on creation it turns that
// point into a place on its canvas (through the main camera), then rises and fades out. Its owner destroys it.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/Label.h"
#include "engine/ui/Rect.h"

namespace app {

class FloatingText : public engine::Component {
 public:
  float rise = 200;        // canvas units over `life`
  float life = 0.7f;       // seconds of motion
  float fadeAfter = 0.3f;  // seconds before the fade starts

  // Where the text was spawned, in screen pixels (the camera's view of the world point).
  engine::Vector2 SpawnScreenPoint() const { return spawnScreen_; }

 protected:
  void OnCreate() override;

 private:
  engine::Ref<engine::ui::Rect> rect_;
  engine::Vector2 spawnScreen_{};
};

}  // namespace app
