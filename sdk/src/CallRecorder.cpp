/*
 * Keeps a bounded log of client calls, oldest first, which can be counted, copied out or listed by
 * name. An empty name in the queries matches every call of that client.
 */
#include "sdk/CallRecorder.h"

namespace sdk {

CallRecorder& CallRecorder::Current() { return engine::Engine::Current().System<CallRecorder>(); }

void CallRecorder::Record(std::string_view client, std::string_view name, std::string args) {
  // Capacity 0 turns recording off; the loop below could not make room with it and would pop from
  // an empty queue.
  if (capacity_ == 0) return;
  while (calls_.size() >= capacity_) calls_.pop_front();
  // Calls may be recorded without an engine; their time is then 0.
  auto* engine = engine::Engine::CurrentOrNull();
  calls_.push_back(
      {std::string(client), std::string(name), std::move(args), engine ? engine->Time().unscaledTime : 0.0});
}

int CallRecorder::Count(std::string_view client, std::string_view name) const {
  int n = 0;
  for (const auto& c : calls_) n += c.client == client && (name.empty() || c.name == name);
  return n;
}

std::vector<RecordedCall> CallRecorder::Find(std::string_view client, std::string_view name) const {
  std::vector<RecordedCall> out;
  for (const auto& c : calls_)
    if (c.client == client && (name.empty() || c.name == name)) out.push_back(c);
  return out;
}

std::vector<std::string> CallRecorder::Names(std::string_view client) const {
  std::vector<std::string> out;
  for (const auto& c : calls_)
    if (c.client == client) out.push_back(c.name);
  return out;
}

void CallRecorder::SetCapacity(std::size_t capacity) {
  capacity_ = capacity;
  while (calls_.size() > capacity_) calls_.pop_front();
}

}  // namespace sdk
