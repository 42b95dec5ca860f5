#pragma once
// Thrown when a caller asks a framework object for an operation it never supports (e.g. writing to a read-only view).
#include <stdexcept>
#include <string>

class NotSupportedException : public std::logic_error {
 public:
  explicit NotSupportedException(const std::string& message) : std::logic_error(message) {}
};
