#pragma once
// One running game: the scene tree, time, routines, tweens, preferences and the frame loop.
//
// Tick(realSeconds) runs one frame, always in this order:
//   1. time advances (scaled delta = real × time scale, no clamping)
//   2. input systems
//   3. pending OnStarts, then OnUpdate of live components in scene order
//   4. routines whose wait is over; named delayed calls; systems' Routines() step; delayed destroys come due
//   5. tweens (scaled and unscaled)
//   6. draw systems build the draw list
//   7. end-of-frame waits resume
//   8. deferred destructions, then scene loads
// Lists are snapshotted before a pass: what is added during a step starts in the next frame.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <typeindex>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/DateTime.h"
#include "engine/Node.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Routine.h"
#include "engine/Scene.h"

namespace engine {

namespace tween {
class TweenManager;
}

// A piece of the engine that takes part in the frame (input, UI events, audio, drawing ...). A step is called only
// for a system whose type (or a class between it and this one) declares that step's function.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void Input() {}                    // step 2
  virtual void Routines() {}                 // step 4, after routines and named calls (queued SDK callbacks)
  virtual void Draw() {}                     // step 6
  virtual void AppPause(bool /*paused*/) {}  // the pause notification, after the components heard it
  virtual int Order() const { return 0; }    // lower runs first within a step

 private:
  friend class Engine;
  unsigned steps_ = 0;  // the steps its type declares (Engine::StepsOf), set when the engine adds it
};

struct EngineOptions {
  std::unique_ptr<PrefsBackend> prefsBackend;  // default: in memory
  std::unique_ptr<Clock> clock;                // default: the system clock
  std::uint32_t seed = 0;                      // 0: seeded from the clock
  std::string assetDir;                        // default: TAPGAME_ASSET_DIR or the build's asset folder
};

struct TimeState {
  double time = 0;          // scaled seconds since start
  double unscaledTime = 0;  // real seconds since start
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  float timeScale = 1;
  std::int64_t frameCount = 0;
};

// A background scene load. Activation can be held by clearing allowSceneActivation.
class AsyncOperation {
 public:
  float Progress() const { return progress_; }
  bool IsDone() const { return done_; }
  bool allowSceneActivation = true;

 private:
  friend class Engine;
  std::string scene_;
  float progress_ = 0;
  bool done_ = false;
};

using TemplateBuilder = std::function<Node*(Node* parent)>;
using SceneBuilder = std::function<void()>;

class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine the facades use: the one a CurrentEngineScope names, else the most recently made one that still
  // lives. With no engine at all, Current() logs one error line and hands out a dormant engine that nothing
  // ticks, so a facade called too early or too late does nothing harmful.
  // Inline: facades ask for it around a million times in ten simulated minutes.
  static Engine& Current() { return current_ ? *current_ : NoCurrent(); }
  static Engine* CurrentOrNull() { return current_; }

  void Tick(double realSeconds);
  bool InTick() const { return inTick_; }

  // --- pieces
  TimeState& Time() { return time_; }
  PrefStore& GetPrefs() { return *prefs_; }
  RandomSource& GetRandom() { return random_; }
  // The seed the random source started from (the clock's when none was given), for other seeded streams.
  std::uint32_t Seed() const { return seed_; }
  const Clock& GetClock() const { return *clock_; }
  tween::TweenManager& Tweens() { return *tweens_; }
  const std::string& AssetDir() const { return assetDir_; }
  void SetAssetDir(std::string dir) { assetDir_ = std::move(dir); }

  template <class T>
  T& System() {
    if (EngineSystem* known = KnownSystem<T>()) return static_cast<T&>(*known);
    auto sys = std::make_unique<T>();
    T& ref = *sys;
    AddSystem(std::type_index(typeid(T)), std::move(sys), StepsOf<T>());
    return ref;
  }
  template <class T>
  T* FindSystem() {
    return static_cast<T*>(KnownSystem<T>());
  }

  // --- scenes
  Scene& PersistentScene() { return *scenes_.front(); }
  Scene& ActiveScene() { return *activeScene_; }
  const std::vector<std::unique_ptr<Scene>>& Scenes() const { return scenes_; }
  void RegisterScene(const std::string& name, SceneBuilder builder);
  bool HasScene(const std::string& name) const { return sceneBuilders_.count(name) > 0; }
  // Replaces every non-persistent scene. Outside a frame it happens at once, inside at the frame's end.
  bool LoadScene(const std::string& name);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  // How long a background load takes before it can activate (real seconds).
  void SetAsyncLoadSeconds(float s) { asyncLoadSeconds_ = s; }

  // --- templates
  void RegisterTemplate(const std::string& path, TemplateBuilder builder);
  bool HasTemplate(const std::string& path) const { return templates_.count(path) > 0; }
  Node* Instantiate(const std::string& path, Node* parent);
  Node* Instantiate(const std::string& path, Node* parent, Vector3 worldPosition);
  // Builds a node tree with hooks held, then runs OnCreate for all, then OnEnable for all.
  Node* Build(const std::function<Node*()>& make, Node* parent = nullptr);

  // --- notifications from the front end
  void SendAppPause(bool paused);
  void SendAppFocus(bool focused);
  void SendAppQuit();

  // --- used by nodes, components and routines
  void Destroy(Object* object, float delaySeconds = -1);
  RoutineHandle StartRoutine(Component* owner, Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopRoutinesOf(const Component* owner);
  void Invoke(Component* owner, std::string name, float delay, std::function<void()> call);
  void CancelInvoke(const Component* owner, std::string_view name, bool all);
  bool IsInvoking(const Component* owner, std::string_view name) const;
  void Suspend(RoutineState* state, WaitKind kind, double resumeAt = 0, std::function<bool()> until = {});
  Scene* SceneForNewRoots() { return buildScene_ ? buildScene_ : activeScene_; }
  bool HooksHeld() const { return buildDepth_ > 0; }
  void RefreshActive(Node* node);
  void RefreshComponent(Component* c);
  void DontDestroyOnLoad(Node* node);

  // Every live component in scene order (persistent scene first).
  void CollectLiveComponents(std::vector<Component*>& out) const;
  // The same list, kept between frames and rebuilt only after the tree or a live flag changed.
  const std::vector<Component*>& LiveComponents() const;
  // Called by whatever changes which components are live or their order (activity, parents, sibling order).
  void MarkTreeChanged() {
    ++treeVersion_;
    ++nodesVersion_;
    ++updateListVersion_;
  }
  // The same for a change that moves one subtree (made, taken out, given another parent or place): the others keep
  // their order, so the update pass walks the tree again only if that subtree holds what it may update.
  void MarkTreeChanged(const Node* moved);
  // Changes whenever LiveComponents() would give another list, so a list derived from it can be kept until then.
  std::uint64_t LiveComponentsVersion() const { return treeVersion_; }
  // Called by whatever makes, frees, moves or switches a node or a component, live or not.
  void MarkNodesChanged() { ++nodesVersion_; }
  // Changes on every such call and every LiveComponentsVersion change: a cache that holds nodes and components
  // (live or not) and their order can be kept until then.
  std::uint64_t NodesVersion() const { return nodesVersion_; }
  // Number of routines not yet ended (for tests and benchmarks).
  int RunningRoutineCount() const;

 private:
  struct Invocation {
    Component* owner;
    std::shared_ptr<AliveToken> ownerToken;
    std::string name;
    double at;
    std::int64_t frame;
    std::function<void()> call;
    bool cancelled = false;
  };
  struct DelayedDestroy {
    std::shared_ptr<AliveToken> token;
    Object* object;
    double at;
  };

  // The frame steps a system type takes part in. A type that declares none of a step's virtual (it inherits
  // EngineSystem's empty one) is left out of that step's list: most systems have nothing to do in most steps.
  enum SystemStep : unsigned { kInputStep = 1, kRoutinesStep = 2, kDrawStep = 4 };
  template <class T>
  static constexpr unsigned StepsOf() {
    unsigned steps = 0;
    if constexpr (!std::is_same_v<decltype(&T::Input), void (EngineSystem::*)()>) steps |= kInputStep;
    if constexpr (!std::is_same_v<decltype(&T::Routines), void (EngineSystem::*)()>) steps |= kRoutinesStep;
    if constexpr (!std::is_same_v<decltype(&T::Draw), void (EngineSystem::*)()>) steps |= kDrawStep;
    return steps;
  }
  void AddSystem(std::type_index type, std::unique_ptr<EngineSystem> system, unsigned steps);
  // Runs one step's systems in order, over the list as it stood when the step began.
  template <void (EngineSystem::*Step)(), unsigned Bit>
  void RunSystems(std::vector<EngineSystem*>& list);
  // A step inside a step (a system that ticks the engine): walks a copy. Out of line, so that the plain step
  // keeps few registers.
  template <void (EngineSystem::*Step)(), unsigned Bit>
  void RunNestedSystems();
  void RebuildStepLists();
  // The last system of type T found on this thread, with the key of the engine it belongs to. Facades look
  // systems up many times a frame (screen sizes, input and the canvases at every hit test); hashing a type each
  // time shows up there.
  struct SystemSlot {
    std::uint64_t key = 0;
    EngineSystem* system = nullptr;
  };
  template <class T>
  static SystemSlot& SlotOf() {
    thread_local SystemSlot slot;
    return slot;
  }
  EngineSystem* SlotSystem(const SystemSlot& slot) const {
    return slot.key == systemsKey_ && systemsKey_ != 0 ? slot.system : nullptr;
  }
  void Fill(SystemSlot& slot, EngineSystem* system) const {
    if (systemsKey_ != 0) slot = {systemsKey_, system};
  }
  static std::uint64_t NewSystemsKey();
  // T's system from the slot, else from the map (remembered in the slot); nullptr when there is none.
  template <class T>
  EngineSystem* KnownSystem() {
    SystemSlot& slot = SlotOf<T>();
    if (EngineSystem* known = SlotSystem(slot)) return known;
    auto it = systems_.find(std::type_index(typeid(T)));
    if (it == systems_.end()) return nullptr;
    Fill(slot, it->second.get());
    return it->second.get();
  }
  void RunStarts();
  void RunUpdates();
  // A frame inside an update (something ticked the engine): walks a copy, out of line like RunNestedSystems.
  void RunNestedUpdates();
  // A component that may have per-frame work stops being live: its place in updaters_ is cleared at once (the
  // rest keep their order, so the list needs no new walk), before anything can free it.
  void DropUpdater(const Component* c);
  // Whether a live component that may have per-frame work sits on an active node of the subtree.
  bool HoldsLiveUpdater(const Node* root) const;
  // updaters_ afresh: the live components that may have per-frame work, in scene order.
  void CollectUpdaters();
  // Appends, in scene order, the live components of active nodes that `keep` accepts.
  template <class Keep>
  void CollectLive(std::vector<Component*>& out, Keep keep) const;
  void RunRoutines(bool endOfFrame);
  void RunInvokes();
  // Inline: in most frames nothing is queued.
  void FlushDestroys() {
    if (!destroyQueue_.empty()) FlushQueuedDestroys();
  }
  void FlushQueuedDestroys();
  void RunSceneLoads();
  void DoLoadScene(const std::string& name);
  // OnCreate for every component under the roots, then OnEnable, in tree order (a scene load or an instantiation).
  void RunBuildHooks(std::span<Node* const> roots);
  // Build for any callable, so that instantiating a template wraps nothing in a std::function.
  template <class F>
  Node* BuildWith(F&& make, Node* parent);
  // The destroy path of a scene unload for every scene, loaded ones first, before the engine frees anything.
  void DestroyAllScenes();
  struct Dormant {};
  Engine(EngineOptions options, Dormant);
  static Engine& DormantEngine();
  static Engine& NoCurrent();
  friend class CurrentEngineScope;
  void MarkDestroying(Node* node);
  void DestroyNow(Object* object);
  void Broadcast(const std::function<void(Component*)>& call);
  void Resume(RoutineState& s);

  static inline Engine* current_ = nullptr;

  TimeState time_;
  std::string assetDir_;
  std::unique_ptr<Clock> clock_;
  std::unique_ptr<PrefStore> prefs_;
  std::uint32_t seed_ = 1;
  RandomSource random_;
  std::unique_ptr<tween::TweenManager> tweens_;

  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* activeScene_ = nullptr;
  Scene* buildScene_ = nullptr;
  std::map<std::string, SceneBuilder> sceneBuilders_;
  // Shared, so that an instantiation holds its builder without copying it (a builder may replace templates).
  std::map<std::string, std::shared_ptr<const TemplateBuilder>, std::less<>> templates_;
  std::vector<std::shared_ptr<AsyncOperation>> asyncOps_;
  std::string pendingScene_;
  float asyncLoadSeconds_ = 0.5f;

  std::unordered_map<std::type_index, std::unique_ptr<EngineSystem>> systems_;
  std::vector<EngineSystem*> systemOrder_;
  // Per step, the systems that take part in it, in systemOrder_'s order. A system added meanwhile only marks
  // them stale, so a list is never changed while a step walks it; the next step to start rebuilds them.
  std::vector<EngineSystem*> inputSystems_;
  std::vector<EngineSystem*> routineSystems_;
  std::vector<EngineSystem*> drawSystems_;
  bool stepListsStale_ = false;
  int systemStepDepth_ = 0;  // steps being walked (a nested one walks a copy)
  // Unique to this engine among all engines of the process (0 while its systems are being freed).
  std::uint64_t systemsKey_ = NewSystemsKey();

  std::vector<std::shared_ptr<RoutineState>> routines_;
  bool endOfFrameWaits_ = false;  // a routine waits for the end of a frame (raised when one starts waiting)
  bool routinesEnded_ = false;    // a routine ended or was stopped since the last routine pass freed them (every
                                  // path that ends one raises it: the pass frees nothing without it)
  std::vector<Invocation> invokes_;
  std::vector<DelayedDestroy> delayedDestroys_;
  std::vector<Ref<Component>> startQueue_;
  std::vector<Ref<Object>> destroyQueue_;
  // The live components that may still have per-frame work, in scene order, as of updateListVersion_
  // updatersVersion_. A place is null once its component stopped being live.
  std::vector<Component*> updaters_;
  std::uint64_t updatersVersion_ = 0;
  // Moves with every tree change, except a component without per-frame work going live or not and one with it
  // going off (that one only leaves its place): the changes that leave the other updaters in the same order.
  std::uint64_t updateListVersion_ = 1;
  bool updatersStale_ = false;  // a place in updaters_ is cleared, or its component has shown it has no per-frame work
  int updatesRunning_ = 0;      // the update pass walks updaters_ (a nested one walks a copy)

  mutable std::vector<Component*> liveCache_;
  mutable std::uint64_t liveCacheVersion_ = 0;
  std::uint64_t treeVersion_ = 1;
  std::uint64_t nodesVersion_ = 1;

  int buildDepth_ = 0;
  bool inTick_ = false;
  bool endingEngine_ = false;
};

// Makes `engine` the current one until the scope ends, then gives back the one that was current before (or, if
// that one has ended meanwhile, the most recently made engine that still lives). Scopes nest.
class CurrentEngineScope {
 public:
  explicit CurrentEngineScope(Engine& engine);
  ~CurrentEngineScope();
  CurrentEngineScope(const CurrentEngineScope&) = delete;
  CurrentEngineScope& operator=(const CurrentEngineScope&) = delete;

 private:
  Engine* saved_;
  Engine* engine_;
};

// Facade over the current engine's time.
class Time {
 public:
  static float DeltaTime();
  static float UnscaledDeltaTime();
  static float TimeScale();
  static void SetTimeScale(float scale);
  static double TimeSinceStart();
  static double RealtimeSinceStart();
  static std::int64_t FrameCount();
  static DateTime Now();     // local wall-clock time
  static DateTime UtcNow();  // universal wall-clock time
  static const Clock& WallClock();
};

// Facade over the current engine's templates and data assets.
class Resources {
 public:
  static void RegisterTemplate(const std::string& path, TemplateBuilder builder);
  static Node* Instantiate(const std::string& path, Node* parent = nullptr);
  static Node* Instantiate(const std::string& path, Node* parent, Vector3 worldPosition);
  static bool HasTemplate(const std::string& path);
  // Full path of a file under the asset folder, e.g. "data/levels.json".
  static std::string AssetPath(const std::string& relative);
};

class SceneManager {
 public:
  static void Register(const std::string& name, SceneBuilder builder);
  static bool LoadScene(const std::string& name);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  static Scene& ActiveScene();
};

// Application-wide settings the front end reads.
class Application {
 public:
  static int TargetFrameRate();
  static void SetTargetFrameRate(int fps);
  static bool NeverSleep();
  static void SetNeverSleep(bool on);
  static void Quit();
  static bool QuitRequested();
  static void ResetForTests();
};

}  // namespace engine
