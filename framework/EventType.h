#pragma once
// A type as a runtime value, for the dispatcher's by-type calls: its identity, a readable full name
// (the demangled C++ name, e.g. "EventDefine::OnWin") and whether it is an event record.
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

#include "framework/IEventParam.h"

class EventType {
 public:
  // One object per type, made on first use.
  template <class T>
  static const EventType& Of() {
    static const EventType type(typeid(T), std::is_base_of_v<IEventParam, std::remove_cv_t<T>>);
    return type;
  }

  std::type_index Id() const { return id_; }
  const std::string& FullName() const { return fullName_; }
  bool IsEventParam() const { return isEventParam_; }

  friend bool operator==(const EventType& a, const EventType& b) { return a.id_ == b.id_; }

 private:
  EventType(const std::type_info& info, bool isEventParam);

  std::type_index id_;
  std::string fullName_;
  bool isEventParam_ = false;
};
