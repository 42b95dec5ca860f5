// The remote service's text forms: any text converts or is refused (never a throw or a crash), the conversion
// does not depend on surrounding white space or letter case, and a converted number reads back as itself.
#include <algorithm>
#include <cctype>
#include <string>

#include "services/Managers/FirebaseManager.h"
#include "tests/fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  const auto number = FirebaseManager::ToInt(text);
  FUZZ_CHECK(FirebaseManager::ToInt(" \t" + text + "\n ") == number);
  if (number) FUZZ_CHECK(FirebaseManager::ToInt(std::to_string(*number)) == number);

  std::string upper = text;
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  FUZZ_CHECK(FirebaseManager::ToBool(upper) == FirebaseManager::ToBool(text));
  return 0;
}
