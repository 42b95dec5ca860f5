/*
 * Registers the command-line options that replace start-up behaviour for one run and puts what
 * they accept into a StartupOverrides. AddStartupOptions itself reads nothing: its callbacks run
 * later, inside Parse, which turns a Fault they throw into its error line. The callbacks hold
 * `out` by reference, so it must outlive the parse.
 */
#pragma once
// The start-up services' options (app/content/StartupOverrides.h), one group shared by the window and the headless
// run. --consent only where nobody answers the form by hand (headless).
#include <CLI/CLI.hpp>

#include <string>
#include <vector>

#include "app/cli/CommandLine.h"
#include "app/content/StartupOverrides.h"

namespace cli {

inline void AddStartupOptions(CLI::App& app, app::StartupOverrides& out, bool headless) {
  const std::string group = "Start-up services (override sdk_simulation.json for one run)";
  const std::string rules =
      "no-fill, or any of fill=F (0..1), latency=S, fail=F (share of shows that\n"
      "fail), revenue=MICROS, click=F, close=S (seconds before it can be closed),\n"
      "comma-separated";
  Value(app, "--app-open", "RULES", "what the app-open ad does: " + rules, group, [&out](const std::string& v) {
    // The rules are parsed into a throwaway probe just to check them. What is kept is the text
    // itself, and only when no fault came back, so a refused value leaves out.appOpen as it was.
    sdk::MobileAdFormatSimulation probe;
    std::string fault = app::ParseFullScreenRules("--app-open", v, probe);
    if (fault.empty()) out.appOpen = v;
    return fault;
  });
  Value(app, "--interstitial", "RULES", "what the no-video interstitial does: " + rules, group,
        [&out](const std::string& v) {
          sdk::MobileAdFormatSimulation probe;
          std::string fault = app::ParseFullScreenRules("--interstitial", v, probe);
          if (fault.empty()) out.interstitial = v;
          return fault;
        });
  // Repeatable, and its text may be empty ("camp_time_inter="), so not through Value.
  app.add_option_function<std::vector<std::string>>(
         "--remote",
         [&out](const std::vector<std::string>& values) {
           // TakeAll below is what delivers every repeat here, since the default set by Prepare
           // keeps just the last one. The first refused entry ends the loop with a Fault. Entries
           // before it have already gone to ReadRemoteValue together with `out`, so do not use
           // `out` after a failed parse.
           for (const std::string& v : values)
             if (std::string fault = app::ReadRemoteValue(v, out); !fault.empty()) throw Fault(fault);
         },
         "the server's text for a remote key, e.g. enable_inter_or_appopen=false or\n"
         "camp_time_inter=45.9 (repeat it for more keys)")
      ->type_name("KEY=TEXT")
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
      ->group(group);
  Value(app, "--remote-fail", "STEP", "fetch: the fetch fails; dependencies: the dependency check fails", group,
        [&out](const std::string& v) { return app::ReadRemoteFail(v, out); });
  Value(app, "--consent-region", "REGION", "eea: the player is in the European Economic Area; other: not", group,
        [&out](const std::string& v) { return app::ReadConsentRegion(v, out); });
  Value(app, "--consent-form", "WHEN", "required or not-required: whether the region asks for the form", group,
        [&out](const std::string& v) { return app::ReadConsentForm(v, out); });
  Value(app, "--consent-error", "STEP", "update: the consent update fails; form: the form fails to load", group,
        [&out](const std::string& v) { return app::ReadConsentError(v, out); });
  // Not defined for the window, where --consent therefore ends as an unknown option in Parse.
  if (headless)
    Value(app, "--consent", "ANSWER", "how the player answers the consent form: accept (default) or decline", group,
          [&out](const std::string& v) { return app::ReadConsentAnswer(v, out); });
}

}  // namespace cli
