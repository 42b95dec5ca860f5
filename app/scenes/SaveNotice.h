#pragma once
// A notice on top of the game, once per launch, that progress cannot be saved and why: when the store's saves fail
// (a full or read-only disk, a folder that cannot be written) or when this copy plays without a save of its own
// (another copy holds the data folder). It shows for kShowSeconds of real time and takes no input.
#include <string>

#include "engine/Component.h"

namespace engine::ui {
class Label;
}

namespace app {

class SaveNotice : public engine::Component {
 public:
  static constexpr double kShowSeconds = 8;
  static constexpr const char* kTitle = "Progress cannot be saved";

  // Why this run does not save from the start; empty: shown only when a save fails.
  std::string reason;
  engine::ui::Label* title = nullptr;
  engine::ui::Label* detail = nullptr;

  bool Shown() const { return shown_; }

 protected:
  void OnUpdate() override;

 private:
  void Show(const std::string& why);

  bool shown_ = false;
  double shownFor_ = 0;
};

// Adds the notice to the current engine's persistent scene, over every other canvas.
SaveNotice* AddSaveNotice(std::string reason = {});

}  // namespace app
