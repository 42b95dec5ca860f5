/*
 * Masks keys at full length: ten characters become four shown, four stars, two shown.
 */
#include "services/Managers/KeysID.h"

namespace KeysID {

std::string Masked(const std::string& key) {
  if (key.size() <= 8) return std::string(key.size(), '*');
  return key.substr(0, 4) + std::string(key.size() - 6, '*') + key.substr(key.size() - 2);
}

}  // namespace KeysID
