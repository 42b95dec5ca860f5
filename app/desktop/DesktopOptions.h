#pragma once
// The desktop executable's command line: what window to open, where the save file lives, and the switches
// tests use to run a fixed number of frames and keep the last one as a picture.
#include <string>
#include <vector>

#include "app/content/StartupOverrides.h"

namespace desktop {

struct DesktopOptions {
  int width = 540;  // window size in screen points (portrait by default)
  int height = 960;
  int frames = -1;             // quit after this many presented frames; -1 runs until the window closes
  std::string screenshot;      // PNG written from the last frame before quitting (empty: none)
  std::string dataDir;         // folder of the preference file (empty: the user's data folder)
  std::string assetDir;        // content folder (empty: the engine's default)
  std::string ads;             // the ad simulation changed for this run (--ads; empty: as the content says)
  std::string scene = "game";  // the scene to open (app::StartScene)
  bool printStartup = false;
  bool headless = false;
  bool help = false;
  app::StartupOverrides startup;          // what the start-up services simulate for this run
  std::vector<std::string> headlessArgs;  // everything after --headless, for the headless runner
};

// Reads argv into `out`. Returns false with one clear line in `error` for an unknown switch or a bad value;
// `out` then holds the defaults plus whatever was read before the fault.
bool ParseDesktopOptions(const std::vector<std::string>& args, DesktopOptions& out, std::string& error);

// The usage text printed by --help, generated from the option definitions (one function per group in the .cpp).
std::string DesktopUsage();

}  // namespace desktop
