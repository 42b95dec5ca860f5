#pragma once
// Marker base of every event hub class, so the registry can own hubs of any event.

namespace Nubrix::Framework {

class IBaseEvent {
 public:
  virtual ~IBaseEvent();

 protected:
  IBaseEvent() = default;
  IBaseEvent(const IBaseEvent&) = default;
  IBaseEvent& operator=(const IBaseEvent&) = default;
};

}  // namespace Nubrix::Framework
