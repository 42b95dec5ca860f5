/*
 * Runs the whole game inside a test world, drives it with finger input and reads the outcome from
 * the draw list and the audio recorder. The constructor chooses an asset folder, either the game's
 * own or a temporary copy, and Launch registers the game, starts its scene and runs one frame.
 * Restart goes through the same Launch with the same folder. Problems in the helpers are reported
 * as test failures that do not stop the test, so callers may still receive a null or empty result.
 */
#include "app/tests/GameWorld.h"

#include "services/Managers/RemoteConfig.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/Managers/AudioManager.h"
#include "tests/support/UiHelpers.h"
#include "app/content/GameContent.h"
#include "engine/Camera.h"
#include "engine/DrawSystem.h"
#include "engine/Input.h"
#include "app/scenes/GameScene.h"
#include "app/scenes/SceneNames.h"

namespace apptest {
namespace fs = std::filesystem;

TempDir::TempDir() {
  // mkdtemp replaces the trailing X characters in place, so the pattern must be a writable string
  // and holds the real folder name only after the call. On failure path_ stays empty, which the
  // destructor checks.
  std::string pattern = (fs::temp_directory_path() / "tapgame-app-XXXXXX").string();
  if (::mkdtemp(pattern.data())) path_ = pattern;
  if (path_.empty()) ADD_FAILURE() << "cannot make a temporary folder";
}

TempDir::~TempDir() {
  std::error_code ec;
  // The overload with an error code does not throw on a file system error, which matters in a
  // destructor.
  if (!path_.empty()) fs::remove_all(path_, ec);
}

void TempDir::Write(const std::string& relative, const std::string& bytes) const {
  const fs::path file = fs::path(path_) / relative;
  // Opening a stream does not create folders, so a name such as data/x.json needs its parent made
  // first.
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out) ADD_FAILURE() << "cannot write " << file;
}

std::string GameAssetDir() {
  // What a fresh engine reads by default: the test environment's folder, else the build's.
  engine::Engine probe;
  return probe.AssetDir();
}

std::string ReadGameAsset(const std::string& relative) {
  // Opened as binary so that the bytes are copied unchanged. If the file is missing, a failure is
  // recorded and the result is an empty string.
  std::ifstream in(fs::path(GameAssetDir()) / relative, std::ios::binary);
  if (!in) ADD_FAILURE() << "cannot read the game's " << relative;
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

engine::Json GameJson(const std::string& file) { return engine::Json::parse(ReadGameAsset("data/" + file)); }

void CopyGameData(const TempDir& dir) {
  // Every data file the game reads, whichever files later content adds.
  for (const auto& entry : std::filesystem::directory_iterator(GameAssetDir() + "/data"))
    if (entry.path().extension() == ".json") {
      // The same relative name is used for reading and writing, so the copy keeps the data folder
      // the game loads from. Subfolders are not visited.
      const std::string file = "data/" + entry.path().filename().string();
      dir.Write(file, ReadGameAsset(file));
    }
}

// Builds a 44-byte header followed by 16-bit mono samples. At 8000 samples a second, 0.25 seconds
// gives 2000 samples and 4000 data bytes, a file of 4044 bytes.
std::string SilentWav(float seconds) {
  const std::uint32_t rate = 8000;
  const auto samples = static_cast<std::uint32_t>(seconds * static_cast<float>(rate));
  const std::uint32_t dataBytes = samples * 2;
  std::string out;
  auto u32 = [&out](std::uint32_t v) {
    // WAV numbers are stored low byte first, whatever the host's byte order: 8000 is 0x1F40 and
    // comes out as 40 1F 00 00.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  auto u16 = [&out](std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
  };
  out += "RIFF";
  // The RIFF size leaves out its own tag and size field, so it is the 44-byte header minus 8, plus
  // the data.
  u32(36 + dataBytes);
  out += "WAVEfmt ";
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(rate);
  u32(rate * 2);  // byte rate
  u16(2);         // block align
  u16(16);        // bits per sample
  out += "data";
  u32(dataBytes);
  // For signed 16-bit samples zero is the silent level.
  out.append(dataBytes, '\0');
  return out;
}

GameWorld::GameWorld(Assets assets, testworld::WorldOptions options, bool openGameAd)
    : world_(std::move(options)), openGameAd_(openGameAd) {
  if (assets == Assets::Game) {
    assetDir_ = world_.Engine().AssetDir();
  } else {
    // The temporary folder holds only the JSON data unless sounds are asked for, so a test can run
    // the game with its media files absent.
    assetDir_ = temp_.Path();
    CopyGameData(temp_);
    if (assets == Assets::DataAndSounds) {
      std::string error;
      auto content = app::LoadGameContent(GameAssetDir(), &error);
      if (!content) {
        ADD_FAILURE() << error;
      } else {
        const auto& s = content->scene;
        // The clip names come from the loaded scene content, so the files land wherever the
        // content expects them, even after a rename.
        for (const std::string* clip : {&s.musicIdle, &s.musicBattle}) temp_.Write(*clip, SilentWav(4.0f));
        for (const std::string* clip : {&s.sfxClick, &s.sfxBuy, &s.sfxItemCollected, &s.sfxUnlockLevel})
          temp_.Write(*clip, SilentWav(0.25f));
      }
    }
  }
  Launch();
}

GameWorld::~GameWorld() = default;

// The order matters: the asset folder is set before registration, and the ad flag is changed
// between registration and the start of the scene. With openGameAd_ set, the flag is left as
// registration leaves it.
void GameWorld::Launch() {
  world_.Engine().SetAssetDir(assetDir_);
  std::string error;
  if (!app::RegisterGame(world_.Engine(), &error)) ADD_FAILURE() << "the game did not register: " << error;
  if (!openGameAd_) RemoteConfig::openGame = false;
  if (!app::StartGame(world_.Engine())) ADD_FAILURE() << "the game scene did not load";
  // The first frame: OnStarts run, the HUD shows its numbers, the first draw list is built.
  Step();
}

void GameWorld::Restart() {
  world_.Restart();
  Launch();
}

engine::Vector2 GameWorld::TargetScreenPoint() {
  const engine::Node* target = Find(app::names::kTarget);
  engine::Camera* camera = engine::Camera::Main();
  if (!target || !camera) {
    ADD_FAILURE() << "no target or no main camera";
    return {};
  }
  return camera->WorldToScreenPoint(target->Position()).XY();
}

// The press and the release each get their own frame, so the game meets the finger down before it
// meets it lifted. The point is converted once, so both happen at the same spot even if the camera
// moves.
void GameWorld::TapWorldPoint(engine::Vector2 world) {
  engine::Camera* camera = engine::Camera::Main();
  if (!camera) {
    ADD_FAILURE() << "no main camera";
    return;
  }
  const engine::Vector2 at = camera->WorldToScreenPoint(world).XY();
  auto& input = world_.Engine().System<engine::InputSystem>();
  input.FingerDown(0, at);
  Step();
  input.FingerUp(0, at);
  Step();
}

void GameWorld::TapTarget() {
  const engine::Node* target = Find(app::names::kTarget);
  if (!target) {
    ADD_FAILURE() << "no target";
    return;
  }
  // The position is looked up again on every tap, so a target that moves between frames is still
  // hit where it stands now.
  TapWorldPoint(target->Position().XY());
}

void GameWorld::ClickButton(const engine::Node* node) { testworld::ClickNode(world_, node); }

engine::Node* GameWorld::Find(std::string_view path) { return FindNode(world_.Engine(), path); }

// The part before the first slash names a root and the rest is searched beneath it: A/B/C looks
// for B/C under root A. A root that is being destroyed is skipped, and if a matching root lacks
// the child, the search goes on to later roots with that name.
engine::Node* FindNode(engine::Engine& engine, std::string_view path) {
  const std::size_t slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  for (auto& scene : engine.Scenes())
    for (auto& root : scene->Roots()) {
      if (root->GetName() != rootName || root->IsDestroying()) continue;
      if (slash == std::string_view::npos) return root.get();
      if (engine::Node* n = root->Find(path.substr(slash + 1))) return n;
    }
  return nullptr;
}

std::vector<std::string> GameWorld::DrawnTexts() { return testworld::DrawnTexts(world_.Engine()); }

// Returns a pointer taken from the current draw list, or null when nothing matches, so read it
// before stepping another frame. AllDrawn returns copies that can be kept.
const engine::DrawCommand* GameWorld::FindDrawn(const std::string& source) {
  return world_.Engine().System<engine::DrawSystem>().List().FindSource(source);
}

std::vector<engine::DrawCommand> GameWorld::AllDrawn(const std::string& source) {
  std::vector<engine::DrawCommand> out;
  for (const auto& c : world_.Engine().System<engine::DrawSystem>().List().Commands())
    if (c.source == source) out.push_back(c);
  return out;
}

engine::RecordingAudioBackend& GameWorld::Audio() { return *world_.Engine().System<engine::AudioSystem>().Recorder(); }

// Filters by the background source's id, so plays on other sources are left out. Without an audio
// manager or source the list is empty, not a failure.
std::vector<std::string> GameWorld::MusicStarts() {
  std::vector<std::string> out;
  if (!AudioManager::Instance || !AudioManager::Instance->backgroundSource) return out;
  for (auto& c :
       Audio().CallsOf(engine::RecordingAudioBackend::Kind::Play, AudioManager::Instance->backgroundSource->Id()))
    out.push_back(c.clip);
  return out;
}

std::vector<std::string> GameWorld::EffectsPlayed() {
  std::vector<std::string> out;
  if (!AudioManager::Instance || !AudioManager::Instance->sfxSource) return out;
  // Effects are recorded as one-shots and not as plays, so this asks for a different kind of call
  // than MusicStarts does.
  for (auto& c : Audio().CallsOf(engine::RecordingAudioBackend::Kind::OneShot, AudioManager::Instance->sfxSource->Id()))
    out.push_back(c.clip);
  return out;
}

}  // namespace apptest
