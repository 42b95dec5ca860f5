#pragma once
// The assembled game in a test world: a fresh engine with a manual clock and in-memory preferences that registers
// the real content, templates and scene "Game", starts it and runs its first frame. Helpers tap through the real
// touch → hit test → IClickable path, click HUD buttons through the UI pointer path, and read the draw list the way
// a player would see the frame.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/TestWorld.h"
#include "engine/Audio.h"
#include "engine/DrawList.h"
#include "engine/Json.h"
#include "engine/Math.h"
#include "engine/Node.h"

namespace apptest {

inline constexpr double kFrame = 1.0 / 60.0;

// Which asset folder the game reads.
enum class Assets {
  Game,           // the game's own folder, with whatever art and sound it holds
  DataOnly,       // a temporary folder holding only the game's data files: no art, no sound
  DataAndSounds,  // the same plus small silent WAV files for every clip the scene names, so sound calls record
};

// A fresh temporary folder, removed with everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& Path() const { return path_; }
  // Writes a file at a path relative to the folder, making folders on the way.
  void Write(const std::string& relative, const std::string& bytes) const;

 private:
  std::string path_;
};

// The game's own asset folder (what the engine uses by default).
std::string GameAssetDir();
// The text of a file under the game's asset folder.
std::string ReadGameAsset(const std::string& relative);
// The game's own data file `file` (e.g. "levels.json"), parsed.
engine::Json GameJson(const std::string& file);
// How often `item` is in `list`.
inline int Count(const std::vector<std::string>& list, const std::string& item) {
  return static_cast<int>(std::count(list.begin(), list.end(), item));
}
// Copies the game's data files into `dir`/data.
void CopyGameData(const TempDir& dir);
// A node of the engine's loaded scenes by path, e.g. "HUD/BtnShop"; nullptr when there is none.
engine::Node* FindNode(engine::Engine& engine, std::string_view path);
// A valid silent 16-bit mono WAV of the given length.
std::string SilentWav(float seconds);

class GameWorld {
 public:
  // The game as a player starts it, but without the open-game ad popup unless `openGameAd` (tests of the game's
  // own play start as if the popup had been closed; the popup's tests ask for it).
  explicit GameWorld(Assets assets = Assets::Game, testworld::WorldOptions options = {}, bool openGameAd = false);
  ~GameWorld();

  testworld::TestWorld& World() { return world_; }
  engine::Engine& Engine() { return world_.Engine(); }
  const std::string& AssetDir() const { return assetDir_; }

  void Step(double seconds = kFrame) { world_.Step(seconds); }
  void Advance(double seconds) { world_.Advance(seconds); }
  // Ends the run like a killed process, then launches the game again on what storage holds.
  void Restart();

  // Finger 0 down at the screen point of `world` for a frame, then up for a frame.
  void TapWorldPoint(engine::Vector2 world);
  void TapTarget();
  // The target's centre in screen pixels.
  engine::Vector2 TargetScreenPoint();
  // Finger 0 down and up on the centre of a UI node, a frame each.
  void ClickButton(const engine::Node* node);

  // A node of the loaded scenes by path, e.g. "HUD/BtnShop"; nullptr when there is none.
  engine::Node* Find(std::string_view path);

  // What the last frame drew.
  std::vector<std::string> DrawnTexts();
  // The first command drawn by the node named `source`, or nullptr.
  const engine::DrawCommand* FindDrawn(const std::string& source);
  // Every command drawn by nodes named `source`, in draw order.
  std::vector<engine::DrawCommand> AllDrawn(const std::string& source);

  engine::RecordingAudioBackend& Audio();
  // Clip names started on the music source, and played once on the effect source, in order.
  std::vector<std::string> MusicStarts();
  std::vector<std::string> EffectsPlayed();

 private:
  void Launch();

  testworld::TestWorld world_;
  bool openGameAd_ = false;
  TempDir temp_;
  std::string assetDir_;
};

}  // namespace apptest
