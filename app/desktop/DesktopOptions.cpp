/*
 * Turns the desktop command line into a DesktopOptions, and the same definitions into the help
 * text. Both entry points build a fresh CLI::App and run it through one define function, so an
 * option added to a group is parsed and listed in the usage alike. The options write straight into
 * the struct they were bound to. The argument list is cut at --headless first: what precedes it is
 * parsed here, what follows is handed on unparsed.
 */
#include "app/desktop/DesktopOptions.h"

#include <algorithm>

#include "app/cli/CommandLine.h"
#include "app/cli/StartupOptions.h"
#include "app/content/AdsOverride.h"
#include "app/scenes/SceneOptions.h"

namespace desktop {
namespace {

void AddWindowOptions(CLI::App& app, DesktopOptions& o) {
  const std::string group = "Window";
  cli::Size(app, o.width, o.height, "window size (default 540x960)", group);
  cli::Value(app, "--frames", "N", "quit after N frames", group, [&o](const std::string& v) {
    // An empty string means the value was accepted, any other text is the error. Zero and
    // negatives are refused, so the "no limit" default of -1 cannot be typed.
    if (cli::ParseInt(v, 1, 100000000, o.frames)) return std::string();
    return "--frames wants a whole number of at least 1, not '" + v + "'";
  });
  cli::Text(app, "--screenshot", o.screenshot, "FILE", "save the last frame as a PNG", group);
  cli::Switch(app, "--print-startup", o.printStartup, "print the time to the first frame on screen", group);
  cli::Value(app, "--scene", "NAME", std::string("the scene to open: ") + app::kSceneOptionHelp, group,
             [&o](const std::string& v) {
               if (!app::IsSceneOption(v))
                 return "--scene wants " + std::string(app::kSceneOptionHelp) + ", not '" + v + "'";
               o.scene = v;
               return std::string();
             });
}

void AddFileOptions(CLI::App& app, DesktopOptions& o) {
  const std::string group = "Files";
  cli::Text(app, "--data-dir", o.dataDir, "DIR", "keep the save file in DIR instead of the user's data folder", group);
  cli::Text(app, "--assets", o.assetDir, "DIR", "read content from DIR", group);
}

void AddAdsOptions(CLI::App& app, DesktopOptions& o) {
  cli::Value(app, "--ads", "RULES", app::kAdsRulesHelp, "Ads", [&o](const std::string& v) {
    std::string error = app::AdsRulesError(v);
    // Stored only when the rules pass, so a rejected value leaves the field as it was.
    if (error.empty()) o.ads = v;
    return error;
  });
}

void AddModeOptions(CLI::App& app, DesktopOptions& o) {
  const std::string group = "Other";
  // Only shown here: the line is split at --headless before parsing (see ParseDesktopOptions).
  cli::Switch(app, "--headless", o.headless,
              "run without a window; the rest of the line goes to the headless run (tapgame --headless --help)", group);
  cli::Switch(app, "-h,--help", o.help, "this text", group);
}

void DefineDesktopOptions(CLI::App& app, DesktopOptions& o) {
  cli::Prepare(app, "A bad option or value prints one line and exits with status 2.");
  AddWindowOptions(app, o);
  AddFileOptions(app, o);
  AddAdsOptions(app, o);
  cli::AddStartupOptions(app, o.startup, false);
  AddModeOptions(app, o);
}

}  // namespace

bool ParseDesktopOptions(const std::vector<std::string>& args, DesktopOptions& out, std::string& error) {
  out = DesktopOptions{};
  // Everything after --headless belongs to the headless run, which has its own options.
  const auto headless = std::find(args.begin(), args.end(), "--headless");
  // Without --headless the iterator is the end, and this copies the whole line. "--frames 5
  // --headless --frames 9" gives {--frames, 5} here and {--frames, 9} in headlessArgs.
  const std::vector<std::string> own(args.begin(), headless);
  CLI::App app("Plays the game in a window.", "tapgame");
  DefineDesktopOptions(app, out);
  // A bad option ahead of --headless fails the whole call, before the headless fields are filled.
  if (!cli::Parse(app, own, " (try --help)", error)) return false;
  if (headless != args.end()) {
    out.headless = true;
    out.headlessArgs.assign(headless + 1, args.end());
  }
  return true;
}

std::string DesktopUsage() {
  // The definitions need a struct to bind to even though nothing is parsed; declared before the
  // app, it outlives the references the app holds.
  DesktopOptions unused;
  CLI::App app("Plays the game in a window.", "tapgame");
  DefineDesktopOptions(app, unused);
  return app.help();
}

}  // namespace desktop
