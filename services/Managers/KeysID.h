#pragma once
// The static key holders: ad unit identifiers and SDK keys. They are configuration, filled at launch from
// assets/data/ad_units.json (app/content/AdUnits.h), and are never written to the log in full (Masked).
#include <string>

// AppLovin MAX: the rewarded and MREC ad units (16 lowercase hexadecimal characters each) and the SDK key
// (86 letters, digits, '_' or '-'), which the SDK reads from its own configuration.
struct MaxKeys {
  static inline std::string rewardedID;
  static inline std::string mRecID;
  static inline std::string sdkKey;
};

// AdMob: the app-open and no-video interstitial units, each in AdMob's form (the application prefix "ca-app-pub-",
// a 16-digit publisher number, '/', a 10-digit unit number: 38 characters).
struct AdmobKeys {
  static inline std::string appOpenID;
  static inline std::string interNotVideoID;
};

namespace KeysID {
// The first four and the last two characters, the rest hidden: enough to tell two keys apart in a log line.
std::string Masked(const std::string& key);
}  // namespace KeysID
