/*
 * Turns one AdMob paid value into an analytics event and an attribution record. Both senders check
 * for an absent value themselves, so either can also be called alone. Both scale the raw figure
 * through ConvertRevenue, which keeps the two reported amounts equal.
 */
#include "services/Managers/TrackingRevenueConnector.h"

#include <cmath>

#include "engine/FloatText.h"
#include "engine/Log.h"
#include "sdk/Analytics.h"
#include "sdk/Attribution.h"

void TrackingRevenueConnector::OnAdRevenuePaidEvent(const sdk::AdValue* adValue, AdType adType) {
  SendRevenue_ToFirebase_Admob(adValue, adType);
  SendRevenue_ToAppflyer_Admob(adValue, adType);
}

std::string TrackingRevenueConnector::DoubleText(double value) {
  // NaN gets a fixed text here and never reaches the number formatter.
  if (std::isnan(value)) return "nan";
  std::string text;
  engine::AppendShortestDouble(text, value);  // the browser toolchain's library has no double to_chars
  return text;
}

// An Admob figure of 2500000 becomes 2.5, while an Any figure passes unchanged. The limit applies
// after scaling, so 1000000000 micro-units give 1000 and are logged. Each sender calls this, so
// one such impression logs the error twice.
double TrackingRevenueConnector::ConvertRevenue(double revenue, RevenueSource revenueSource) {
  const double result = revenueSource == RevenueSource::Admob ? revenue / 1000000.0 : revenue;
  if (result >= 1000)
    engine::Log::Error("Impression Fail: " + DoubleText(result) +
                       "////////////////// Check /////////////////////////------------------------------------------");
  return result;
}

void TrackingRevenueConnector::SendRevenue_ToFirebase_Admob(const sdk::AdValue* adValue, AdType adType) {
  if (!adValue) return;
  using P = sdk::AnalyticsParameter;
  sdk::AnalyticsClient::Current().LogEvent(
      "ad_impression", {P::Text("ad_platform", "Android"), P::Text("ad_format", AdTypeName(adType)),
                        P::Number("value", ConvertRevenue(static_cast<double>(adValue->Value), RevenueSource::Admob)),
                        P::Text("currency", "USD")});
}

void TrackingRevenueConnector::SendRevenue_ToAppflyer_Admob(const sdk::AdValue* adValue, AdType adType) {
  if (!adValue) return;
  sdk::AttributionClient::Current().LogAdRevenue(
      {"admob", sdk::MediationNetwork::GoogleAdMob, "USD",
       ConvertRevenue(static_cast<double>(adValue->Value), RevenueSource::Admob)},
      {{"ad_source", "admob"}, {"ad_format", AdTypeName(adType)}});
}
