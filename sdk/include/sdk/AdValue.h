#pragma once
// The value of one paid ad impression as the mobile ads client reports it: revenue in micro-units of the currency.
#include <cstdint>
#include <string>

namespace sdk {

struct AdValue {
  enum class Precision { Unknown, Estimated, PublisherProvided, Precise };
  std::int64_t Value = 0;  // micro-units: 2'500'000 is 2.5 of the currency
  std::string CurrencyCode = "USD";
  Precision precision = Precision::Estimated;
};

}  // namespace sdk
