#pragma once
// Reports impressions served directly by AdMob (the app-open ad, the native ads): the analytics event
// "ad_impression" and an attribution ad-revenue record for each.
#include <string>

#include "sdk/AdValue.h"
#include "services/Managers/AdType.h"

class TrackingRevenueConnector {
 public:
  // How a raw revenue figure is scaled: Admob figures are micro-units, Any figures are currency units already.
  enum class RevenueSource { Admob = 0, Any = 1 };

  // Both reports for one impression; an absent value sends neither.
  static void OnAdRevenuePaidEvent(const sdk::AdValue* adValue, AdType adType);
  static void SendRevenue_ToFirebase_Admob(const sdk::AdValue* adValue, AdType adType);
  static void SendRevenue_ToAppflyer_Admob(const sdk::AdValue* adValue, AdType adType);
  // Scales the figure; one of 1000 or more is logged as an error and still returned.
  static double ConvertRevenue(double revenue, RevenueSource revenueSource);
  // A double in its shortest exact text form ("2.5", "1000").
  static std::string DoubleText(double value);
};
