// SDL keeps small per-thread buffers (its error text) until SDL_Quit; quitting after the last test leaves the
// leak checker nothing to report that is not ours.
#include <SDL.h>
#include <gtest/gtest.h>

namespace {

class SdlEnvironment : public ::testing::Environment {
 public:
  void TearDown() override { SDL_Quit(); }
};

const auto* const kSdlEnvironment = ::testing::AddGlobalTestEnvironment(new SdlEnvironment);

}  // namespace
