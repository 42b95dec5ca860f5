#pragma once
// The day counter: the moment of the last day change and how many loads found a new calendar day.
#include <cstdint>
#include <string>

#include "framework/DataPrefs/BasePrefs.h"
#include "engine/DateTime.h"
#include "engine/Json.h"

namespace Nubrix::Framework {

class DayPrefs : public BasePrefs {
 public:
  DayPrefs() = default;  // a part read back from storage
  // A part made by the game: marks the first open and raises the data service's next-day flag.
  DayPrefs(std::int64_t firstTime, std::int32_t dayNumber);

  std::int64_t firstTimeOpenApp = 0;
  std::int32_t day = 0;
  std::string dayToString;
  bool firstOpenApp = false;

  void OnLoad() override;

  // Stored moments: bit 63 set, bit 62 clear, bits 0..61 the universal time in ticks.
  static std::int64_t EncodeMoment(std::int64_t utcTicks);
  // The local date and time of a stored moment (a value without the universal-time mark is taken as local ticks).
  static engine::DateTime DecodeToLocal(std::int64_t stored, const engine::Clock& clock);
  static std::int64_t NowEncoded();
};

void to_json(engine::Json& j, const DayPrefs& p);
void from_json(const engine::Json& j, DayPrefs& p);

}  // namespace Nubrix::Framework
