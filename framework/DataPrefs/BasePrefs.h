#pragma once
// Base of the parts of the game record: a part prepares itself after every load and before every save.

namespace Nubrix::Framework {

class BasePrefs {
 public:
  virtual ~BasePrefs() = default;
  virtual void OnLoad() = 0;
  virtual void OnSave() {}
};

}  // namespace Nubrix::Framework
