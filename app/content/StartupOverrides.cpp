/*
 * Turns option texts into changes laid over the SDK clients' current settings, in two phases. The
 * Read functions check one option each and record it in StartupOverrides, or return an error line
 * and leave it as it was. ApplyStartupOverrides then fetches each client's settings, changes only
 * what was asked for and configures the client again, so it has to run after ApplySdkSimulation.
 * Full-screen rules stay as text between the phases, because they are parsed over settings known
 * only when applied.
 */
#include "app/content/StartupOverrides.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "engine/FloatText.h"
#include "sdk/RemoteConfigClient.h"

namespace app {
namespace {

// Both bounds are inclusive. The isfinite test is what stops NaN, which would pass both range
// comparisons because they are false for it.
bool ReadRuleNumber(std::string_view text, double lo, double hi, double& out) {
  double value = 0;
  // The engine's reader: the browser toolchain's library has no double from_chars.
  if (!engine::ParseDoubleText(text, value) || !std::isfinite(value) || value < lo || value > hi) return false;
  out = value;
  return true;
}

// from_chars stops at the first character that is no digit, so comparing end with the text's end
// refuses "1e6" after its 1. A minus sign or a number too big for 64 bits shows up in ec.
bool ReadRuleWhole(std::string_view text, std::uint64_t hi, std::uint64_t& out) {
  std::uint64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value > hi) return false;
  out = value;
  return true;
}

std::string QuotedRule(std::string_view text) { return "'" + std::string(text) + "'"; }

}  // namespace

// "no-fill" counts only when it is the whole text, and it changes nothing but fill. In
// "no-fill,latency=2" it is taken as an unknown key and refused.
std::string ParseFullScreenRules(std::string_view option, std::string_view rules,
                                 sdk::MobileAdFormatSimulation& format) {
  const std::string name(option);
  if (rules == "no-fill") {
    format.fill = 0;
    return {};
  }
  // Rules collect in a copy, so a fault in the third rule does not leave the first two applied.
  sdk::MobileAdFormatSimulation f = format;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = rules.find(',', start);
    // In "fill=0.5,close=3" the comma is at 8: the first part is characters 0 to 7 and the next
    // starts at 9. A trailing comma leaves an empty last part, whose empty key is refused. When a
    // key repeats, the later rule wins.
    const std::string_view part = rules.substr(start, comma == std::string_view::npos ? rules.npos : comma - start);
    const std::size_t eq = part.find('=');
    const std::string_view key = part.substr(0, eq);
    // Without "=" the whole part is the key and the value is empty, so a bare "revenue" fails in
    // ReadRuleWhole.
    const std::string_view value = eq == std::string_view::npos ? std::string_view() : part.substr(eq + 1);
    auto bad = [&](const char* wants) {
      return name + ": " + std::string(key) + " wants " + wants + ", not " + QuotedRule(value) + " (in " +
             QuotedRule(rules) + ")";
    };
    double number = 0;
    if (key == "fill" || key == "fail" || key == "click") {
      if (!ReadRuleNumber(value, 0, 1, number)) return bad("a share from 0 to 1");
      (key == "fill" ? f.fill : key == "fail" ? f.showFailRate : f.clickRate) = number;
    } else if (key == "latency" || key == "close") {
      if (!ReadRuleNumber(value, 0, 600, number)) return bad("seconds from 0 to 600");
      (key == "latency" ? f.latencySeconds : f.closeAfterSeconds) = number;
    } else if (key == "revenue") {
      std::uint64_t micros = 0;
      if (!ReadRuleWhole(value, 1'000'000'000'000ull, micros)) return bad("whole micro-units up to 10^12");
      // The cast cannot overflow, since the limit of 10^12 is far below the largest int64.
      f.revenueMicros = static_cast<std::int64_t>(micros);
    } else {
      return name + " wants no-fill or fill=, latency=, fail=, revenue=, click=, close= (comma-separated), not " +
             QuotedRule(rules);
    }
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  format = f;
  return {};
}

std::string ReadRemoteValue(std::string_view keyAndText, StartupOverrides& out) {
  const std::size_t eq = keyAndText.find('=');
  // Only the first "=" splits, so "a=b=c" gives key "a" and text "b=c". "a=" gives an empty text,
  // while "=b" is refused for its empty key.
  if (eq == std::string_view::npos || eq == 0)
    return "--remote wants KEY=TEXT (the text may be empty or malformed), not " + QuotedRule(keyAndText);
  out.remote.emplace_back(std::string(keyAndText.substr(0, eq)), std::string(keyAndText.substr(eq + 1)));
  return {};
}

std::string ReadRemoteFail(std::string_view step, StartupOverrides& out) {
  // Each call sets one flag and clears none, so using the option twice can make both steps fail.
  if (step == "fetch")
    out.fetchFails = true;
  else if (step == "dependencies")
    out.dependenciesFail = true;
  else
    return "--remote-fail wants fetch or dependencies, not " + QuotedRule(step);
  return {};
}

std::string ReadConsentRegion(std::string_view region, StartupOverrides& out) {
  if (region != "eea" && region != "other") return "--consent-region wants eea or other, not " + QuotedRule(region);
  // "other" stores false, which differs from leaving the optional unset: it overrides a true from
  // the file.
  out.eea = region == "eea";
  return {};
}

std::string ReadConsentForm(std::string_view when, StartupOverrides& out) {
  if (when != "required" && when != "not-required")
    return "--consent-form wants required or not-required, not " + QuotedRule(when);
  out.formRequired = when == "required";
  return {};
}

std::string ReadConsentError(std::string_view step, StartupOverrides& out) {
  if (step == "update")
    out.updateError = true;
  else if (step == "form")
    out.formError = true;
  else
    return "--consent-error wants update or form, not " + QuotedRule(step);
  return {};
}

std::string ReadConsentAnswer(std::string_view answer, StartupOverrides& out) {
  if (answer == "accept")
    out.consentAnswer = sdk::ConsentAnswer::Consent;
  else if (answer == "decline")
    out.consentAnswer = sdk::ConsentAnswer::DoNotConsent;
  else
    return "--consent wants accept or decline, not " + QuotedRule(answer);
  return {};
}

void ApplyStartupOverrides(const StartupOverrides& o) {
  auto& ads = sdk::MobileAdsClient::Current();
  // Starting from the current settings keeps what no option names: with a fill of 1 configured,
  // "latency=5" changes the latency and leaves the fill at 1.
  sdk::MobileAdsSimulation adSettings = ads.Settings();
  // Checked when read, so they read again here.
  if (!o.appOpen.empty()) ParseFullScreenRules("--app-open", o.appOpen, adSettings.appOpen);
  if (!o.interstitial.empty()) ParseFullScreenRules("--interstitial", o.interstitial, adSettings.interstitial);
  ads.Configure(adSettings);

  auto& remote = sdk::RemoteConfigClient::Current();
  sdk::RemoteConfigSimulation remoteSettings = remote.Settings();
  // Assignment by key adds new keys and replaces existing ones. Pairs run in the order given, so
  // the last text for a repeated key stays.
  for (const auto& [key, text] : o.remote) remoteSettings.serverValues[key] = text;
  // These flags only switch failures on. If the file already makes the fetch fail, leaving the
  // option out does not undo that.
  if (o.fetchFails) remoteSettings.fetchFails = true;
  if (o.dependenciesFail) remoteSettings.dependenciesAvailable = false;
  remote.Configure(remoteSettings);

  auto& consent = sdk::ConsentPlatform::Current();
  sdk::ConsentSimulation consentSettings = consent.Settings();
  // The condition asks whether a value was given, not whether it is true, so a stored false is
  // applied too.
  if (o.eea) consentSettings.eea = *o.eea;
  if (o.formRequired) consentSettings.formRequired = *o.formRequired;
  if (o.updateError) consentSettings.updateError = true;
  if (o.formError) consentSettings.formError = true;
  consent.Configure(consentSettings);
}

}  // namespace app
