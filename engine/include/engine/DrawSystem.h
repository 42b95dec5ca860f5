#pragma once
// Builds the frame's draw list in the draw step: the world (every live Renderer, by sortingOrder, then
// scene order), with draw contributors (such as UI canvases) before or after it.
//
// | part of the list                         | order inside it                         |
// |------------------------------------------|-----------------------------------------|
// | contributors with DrawOrder() < 0        | DrawOrder, then registration order      |
// | world renderers                          | sortingOrder, then scene order          |
// | contributors with DrawOrder() >= 0       | DrawOrder, then registration order      |
//
// Front ends read List() and View() after a Tick.
#include <cstdint>
#include <vector>

#include "engine/DrawList.h"
#include "engine/Engine.h"
#include "engine/Math.h"

namespace engine {

class DrawSystem;
class Renderer;

// Something outside the scene's world renderers that adds commands each frame (a UI canvas, an overlay).
// It unregisters itself when destroyed, so a contributor never outlives its registration.
class DrawContributor {
 public:
  DrawContributor() = default;
  DrawContributor(const DrawContributor&) = delete;
  DrawContributor& operator=(const DrawContributor&) = delete;
  virtual ~DrawContributor();

  virtual void AddCommands(DrawList& list) = 0;
  // Lower draws first; below 0 draws beneath the world.
  virtual int DrawOrder() const { return 0; }

 private:
  friend class DrawSystem;
  DrawSystem* system_ = nullptr;
};

// How the world is shown this frame: what the main camera sees and the screen it fills.
struct DrawView {
  bool hasCamera = false;      // without a camera the world is drawn as if seen by a default one
  Vector2 center{};            // world point at the middle of the screen
  float orthographicSize = 5;  // half the view's height in world units
  float rotation = 0;          // the camera's rotation about z, degrees
  Color background = Color::Black();
  int screenWidth = 0;
  int screenHeight = 0;
};

class DrawSystem : public EngineSystem {
 public:
  DrawSystem() = default;
  ~DrawSystem() override;

  void Draw() override { Build(); }
  int Order() const override { return 1000; }  // last in the draw step: animators and layout run first

  // Clears and refills the list now (the draw step calls it once per frame).
  void Build();
  // A run that shows no frames (headless) can switch the list off for the frames nobody sees: the list is
  // then left empty, nothing adds commands and View() keeps what the last built frame saw. Animators and layout
  // still run; only output is skipped.
  void SetListEnabled(bool enabled) { listEnabled_ = enabled; }
  bool ListEnabled() const { return listEnabled_; }
  DrawList& List() { return list_; }
  const DrawView& View() const { return view_; }

  // Registers a contributor (again: no effect). A contributor registered elsewhere moves here.
  void AddContributor(DrawContributor* contributor);
  void RemoveContributor(DrawContributor* contributor);
  bool HasContributor(const DrawContributor* contributor) const;

 private:
  void UpdateView();
  void SortContributors();

  DrawList list_;
  DrawView view_;
  bool listEnabled_ = true;
  std::vector<DrawContributor*> contributors_;
  std::vector<DrawContributor*> contributorScratch_;
  std::vector<const Renderer*> rendererScratch_;
  std::vector<const Renderer*> liveRenderers_;  // in scene order, as of renderersVersion_
  std::uint64_t renderersVersion_ = 0;          // the engine's live-components version (it starts above 0)
};

// The current engine's draw list.
class Draw {
 public:
  static DrawList& Current();
  static DrawSystem& System();
};

}  // namespace engine
