#pragma once
// What the start-up stand-ins simulate, changed for one run from the command line (the app-open ad and the
// no-video interstitial, the remote configuration, consent), so a person testing those flows can force each
// branch without editing assets/data/sdk_simulation.json. The window and the headless run share it.
//
//   --app-open RULES, --interstitial RULES   no-fill, or a comma list of fill=F (0..1), latency=S (0..600),
//                                          fail=F (share of shows that fail), revenue=MICROS, click=F, close=S
//   --remote KEY=TEXT                      the server's text for a key (may be empty or malformed); repeatable
//   --remote-fail fetch|dependencies       the fetch fails, or the dependency check does
//   --consent-region eea|other             the player's region
//   --consent-form required|not-required   whether the region asks for the form
//   --consent-error update|form            the consent update fails, or the form fails to load
//   --consent accept|decline               headless: how the form is answered (default accept)
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sdk/ConsentPlatform.h"
#include "sdk/MobileAdsClient.h"

namespace app {

struct StartupOverrides {
  std::string appOpen, interstitial;  // RULES texts, already checked (empty: as the file says)
  std::vector<std::pair<std::string, std::string>> remote;
  bool fetchFails = false, dependenciesFail = false;
  std::optional<bool> eea, formRequired;
  bool updateError = false, formError = false;
  std::optional<sdk::ConsentAnswer> consentAnswer;
};

// Reads a full-screen RULES over `format`; "" or the fault's whole line (naming `option`). `format` is changed only
// when the whole of `rules` reads.
std::string ParseFullScreenRules(std::string_view option, std::string_view rules,
                                 sdk::MobileAdFormatSimulation& format);

// The checks behind each option: "" or the fault's whole line; on success the value is stored into `out`.
std::string ReadRemoteValue(std::string_view keyAndText, StartupOverrides& out);
std::string ReadRemoteFail(std::string_view step, StartupOverrides& out);
std::string ReadConsentRegion(std::string_view region, StartupOverrides& out);
std::string ReadConsentForm(std::string_view when, StartupOverrides& out);
std::string ReadConsentError(std::string_view step, StartupOverrides& out);
std::string ReadConsentAnswer(std::string_view answer, StartupOverrides& out);

// Applies the overrides to the current engine's stand-ins, after the simulation file was applied. The consent
// answer is not applied here: only a headless run answers by rule.
void ApplyStartupOverrides(const StartupOverrides& overrides);

}  // namespace app
