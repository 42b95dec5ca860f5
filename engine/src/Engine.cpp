#include "engine/Engine.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>

#include "engine/Log.h"
#include "engine/Tween.h"

#ifndef TAPGAME_DEFAULT_ASSET_DIR
#define TAPGAME_DEFAULT_ASSET_DIR "assets"
#endif

namespace engine {
namespace {

// Every engine that lives, oldest first (the dormant stand-in is never among them).
std::vector<Engine*>& LiveEngines() {
  static std::vector<Engine*> live;
  return live;
}
bool IsLive(const Engine* e) {
  const auto& live = LiveEngines();
  return e && std::find(live.begin(), live.end(), e) != live.end();
}
Engine* NewestLive() { return LiveEngines().empty() ? nullptr : LiveEngines().back(); }

// Hooks and destroy passes that may make more of the same (an OnDestroy that builds a node) are repeated at most
// this often when the engine ends; whatever is left after that is freed without hooks.
constexpr int kTeardownPasses = 4;

// A routine or call resumes in a later frame than the one it was suspended in.
constexpr double kTimeSlack = 1e-6;

// Holds a flag or depth raised for as long as a pass runs, also when an exception leaves it.
template <class T>
class RaisedFor {
 public:
  explicit RaisedFor(T& value) : value_(value) { ++value_; }
  ~RaisedFor() { --value_; }
  RaisedFor(const RaisedFor&) = delete;
  RaisedFor& operator=(const RaisedFor&) = delete;

 private:
  T& value_;
};

// A vector borrowed from a per-thread pool for one pass, handed back (emptied, capacity kept) when the pass ends.
// Passes nest (a hook may activate a node, which refreshes a subtree), so each borrower gets its own buffer;
// after the first frames no pass allocates for its snapshot.
template <class T>
class Scratch {
 public:
  Scratch() {
    auto& pool = Pool();
    if (!pool.empty()) {
      items_ = std::move(pool.back());
      pool.pop_back();
    }
  }
  ~Scratch() {
    items_.clear();
    Pool().push_back(std::move(items_));
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  std::vector<T>& operator*() { return items_; }
  std::vector<T>* operator->() { return &items_; }

 private:
  static std::vector<std::vector<T>>& Pool() {
    thread_local std::vector<std::vector<T>> pool;
    return pool;
  }
  std::vector<T> items_;
};

std::string DefaultAssetDir() {
  if (const char* env = std::getenv("TAPGAME_ASSET_DIR"); env && *env) return env;
  return TAPGAME_DEFAULT_ASSET_DIR;
}

}  // namespace

std::uint64_t Engine::NewSystemsKey() {
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

Engine::Engine(EngineOptions options)
    : assetDir_(options.assetDir.empty() ? DefaultAssetDir() : options.assetDir),
      clock_(options.clock ? std::move(options.clock) : std::make_unique<SystemClock>()),
      seed_(options.seed ? options.seed
                         : static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count())),
      random_(seed_),
      tweens_(std::make_unique<tween::TweenManager>()) {
  LiveEngines().push_back(this);
  current_ = this;
  prefs_ = std::make_unique<PrefStore>(std::move(options.prefsBackend));
  scenes_.push_back(std::make_unique<Scene>("DontDestroyOnLoad", true));
  scenes_.push_back(std::make_unique<Scene>("Main"));
  activeScene_ = scenes_.back().get();
  Application::ResetForTests();
}

Engine::Engine(EngineOptions options, Dormant)
    : assetDir_(options.assetDir.empty() ? DefaultAssetDir() : options.assetDir),
      clock_(std::make_unique<SystemClock>()),
      random_(1),
      tweens_(std::make_unique<tween::TweenManager>()) {
  prefs_ = std::make_unique<PrefStore>(nullptr);
  scenes_.push_back(std::make_unique<Scene>("DontDestroyOnLoad", true));
  scenes_.push_back(std::make_unique<Scene>("Main"));
  activeScene_ = scenes_.back().get();
}

Engine::~Engine() {
  {
    CurrentEngineScope scope(*this);
    endingEngine_ = true;
    // The same destroy path as a scene unload (OnDisable, then OnDestroy, in tree order), so components take
    // their handlers out of process-wide lists before they are freed.
    DestroyAllScenes();
    // Routine frames next: their locals may point at components.
    for (auto& r : routines_) {
      r->done = true;
      if (r->handle) r->handle.destroy();
      r->handle = nullptr;
    }
    routines_.clear();
    invokes_.clear();
    tweens_->Clear();
    for (auto it = scenes_.rbegin(); it != scenes_.rend(); ++it) (*it)->roots_.clear();
    scenes_.clear();
    systemsKey_ = 0;  // from here on, lookups go to the map as it empties
    systems_.clear();
  }
  std::erase(LiveEngines(), this);
  if (current_ == this) current_ = NewestLive();
}

void Engine::DestroyAllScenes() {
  for (int pass = 0; pass < kTeardownPasses; ++pass) {
    bool any = false;
    // Loaded scenes first: their components may still use the persistent services while they go.
    std::vector<Scene*> order;
    for (std::size_t i = 1; i < scenes_.size(); ++i) order.push_back(scenes_[i].get());
    if (!scenes_.empty()) order.push_back(scenes_.front().get());
    for (Scene* scene : order) {
      for (auto& r : scene->roots_) {
        if (!r->destroying_) MarkDestroying(r.get());
        destroyQueue_.emplace_back(r.get());
        any = true;
      }
      FlushDestroys();
    }
    if (!any) return;
  }
}

Engine& Engine::DormantEngine() {
  // Never freed: it must outlive every static that might still call a facade while the program ends.
  static Engine* dormant = new Engine(EngineOptions{}, Dormant{});
  return *dormant;
}

Engine& Engine::NoCurrent() {
  Log::Error("No engine is running: the call was ignored");
  return DormantEngine();
}

CurrentEngineScope::CurrentEngineScope(Engine& engine) : saved_(Engine::current_), engine_(&engine) {
  Engine::current_ = &engine;
}

CurrentEngineScope::~CurrentEngineScope() {
  // A frame of the engine that was already current (every tick of a running game): it lives, since an ending
  // engine stops being current.
  if (saved_ == engine_ && Engine::current_ == engine_) return;
  Engine::current_ = IsLive(saved_) ? saved_ : NewestLive();
}

void Engine::AddSystem(std::type_index type, std::unique_ptr<EngineSystem> system, unsigned steps) {
  system->steps_ = steps;
  systemOrder_.push_back(system.get());
  systems_.emplace(type, std::move(system));
  std::stable_sort(systemOrder_.begin(), systemOrder_.end(),
                   [](EngineSystem* a, EngineSystem* b) { return a->Order() < b->Order(); });
  stepListsStale_ = true;
}

void Engine::RebuildStepLists() {
  stepListsStale_ = false;
  inputSystems_.clear();
  routineSystems_.clear();
  drawSystems_.clear();
  for (EngineSystem* s : systemOrder_) {
    if (s->steps_ & kInputStep) inputSystems_.push_back(s);
    if (s->steps_ & kRoutinesStep) routineSystems_.push_back(s);
    if (s->steps_ & kDrawStep) drawSystems_.push_back(s);
  }
}

template <void (EngineSystem::*Step)(), unsigned Bit>
void Engine::RunSystems(std::vector<EngineSystem*>& list) {
  if (systemStepDepth_ > 0) return RunNestedSystems<Step, Bit>();
  if (stepListsStale_) RebuildStepLists();
  RaisedFor<int> depth(systemStepDepth_);
  for (EngineSystem* s : list) (s->*Step)();
}

template <void (EngineSystem::*Step)(), unsigned Bit>
[[gnu::noinline]] void Engine::RunNestedSystems() {
  // The outer walk's list must stay as it is.
  Scratch<EngineSystem*> copy;
  for (EngineSystem* s : systemOrder_)
    if (s->steps_ & Bit) copy->push_back(s);
  RaisedFor<int> depth(systemStepDepth_);
  for (EngineSystem* s : *copy) (s->*Step)();
}

// ---------------------------------------------------------------- frame

void Engine::Tick(double realSeconds) {
  CurrentEngineScope scope(*this);
  inTick_ = true;
  if (realSeconds < 0) realSeconds = 0;

  // 1. time
  time_.frameCount++;
  time_.unscaledDeltaTime = static_cast<float>(realSeconds);
  time_.deltaTime = static_cast<float>(realSeconds * time_.timeScale);
  time_.unscaledTime += realSeconds;
  time_.time += realSeconds * time_.timeScale;

  // 2. input (a system made during the step joins from the next step on)
  RunSystems<&EngineSystem::Input, kInputStep>(inputSystems_);
  // 3. starts, updates
  RunStarts();
  RunUpdates();
  // 4. routines, named calls, delayed destroys
  RunRoutines(false);
  RunInvokes();
  RunSystems<&EngineSystem::Routines, kRoutinesStep>(routineSystems_);
  for (std::size_t i = 0; i < delayedDestroys_.size();) {
    auto& d = delayedDestroys_[i];
    if (!d.token->object) {
      delayedDestroys_.erase(delayedDestroys_.begin() + static_cast<long>(i));
    } else if (time_.time + kTimeSlack >= d.at) {
      Object* o = d.object;
      delayedDestroys_.erase(delayedDestroys_.begin() + static_cast<long>(i));
      Destroy(o);
    } else {
      ++i;
    }
  }
  // 5. tweens
  tweens_->Update(time_.deltaTime, time_.unscaledDeltaTime, time_.frameCount);
  // 6. draw
  RunSystems<&EngineSystem::Draw, kDrawStep>(drawSystems_);
  // 7. end of frame
  RunRoutines(true);
  // 8. destruction, scene loads
  FlushDestroys();
  if (!asyncOps_.empty() || !pendingScene_.empty()) {
    RunSceneLoads();
    FlushDestroys();
  }
  // Pending preferences that have waited long enough reach storage here, outside any tap.
  prefs_->Advance(realSeconds);

  inTick_ = false;
}

void Engine::CollectLiveComponents(std::vector<Component*>& out) const {
  const auto& live = LiveComponents();
  out.insert(out.end(), live.begin(), live.end());
}

template <class Keep>
void Engine::CollectLive(std::vector<Component*>& out, Keep keep) const {
  // Iterative walk keeps deep trees off the call stack.
  Scratch<const Node*> stackBuffer;
  std::vector<const Node*>& stack = *stackBuffer;
  for (auto& scene : scenes_) {
    for (auto it = scene->roots_.rbegin(); it != scene->roots_.rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
      const Node* n = stack.back();
      stack.pop_back();
      if (!n->activeInHierarchy_) continue;
      for (auto& c : n->components_)
        if (c->live_ && keep(c.get())) out.push_back(c.get());
      for (auto it = n->children_.rbegin(); it != n->children_.rend(); ++it) stack.push_back(it->get());
    }
  }
}

const std::vector<Component*>& Engine::LiveComponents() const {
  if (liveCacheVersion_ == treeVersion_) return liveCache_;
  liveCacheVersion_ = treeVersion_;
  liveCache_.clear();
  CollectLive(liveCache_, [](const Component*) { return true; });
  return liveCache_;
}

void Engine::CollectUpdaters() {
  updaters_.clear();
  updatersVersion_ = updateListVersion_;
  updatersStale_ = false;
  if (liveCacheVersion_ == treeVersion_) {
    for (Component* c : liveCache_)
      if (c->updates_) updaters_.push_back(c);
    return;
  }
  // The walk of LiveComponents(), keeping only what updates: in most frames that change the tree nothing else
  // asks for the whole list.
  CollectLive(updaters_, [](const Component* c) { return c->updates_; });
}

void Engine::RunStarts() {
  if (startQueue_.empty()) return;
  Scratch<Ref<Component>> queueBuffer;
  std::vector<Ref<Component>>& queue = *queueBuffer;
  queue.swap(startQueue_);
  for (auto& ref : queue) {
    Component* c = ref.Get();
    if (!c) continue;
    c->startQueued_ = false;
    if (c->started_ || !c->live_) continue;  // re-queued when it is enabled again
    c->started_ = true;
    CallGuarded([c] { c->OnStart(); });
  }
}

[[gnu::noinline]] void Engine::RunNestedUpdates() {
  // Leaves the outer pass's list alone.
  Scratch<Component*> list;
  for (Component* c : LiveComponents())
    if (c->updates_) list->push_back(c);
  for (Component* c : *list)
    if (c->updates_ && c->live_ && c->started_) {
      CallGuarded([c] { c->OnUpdate(); });
      if (!c->updates_) updatersStale_ = true;  // the outer pass takes it out of its list
    }
}

void Engine::RunUpdates() {
  if (updatesRunning_) return RunNestedUpdates();
  // Most live components have no per-frame work; those are left out of the pass once they have shown it.
  if (updatersVersion_ != updateListVersion_) {
    CollectUpdaters();
  } else if (updatersStale_) {
    // The same updaters in the same order as when the list was made, less those that stopped being live.
    std::erase_if(updaters_, [](const Component* c) { return !c; });
    updatersStale_ = false;
  }
  // The pass walks updaters_ itself: only the start of a pass rebuilds it, so what the updates change (the tree,
  // live flags) shows in the next frame's list, as with a snapshot.
  RaisedFor<int> running(updatesRunning_);
  for (Component* c : updaters_)
    if (c && c->updates_ && c->live_ && c->started_) {
      CallGuarded([c] { c->OnUpdate(); });
      if (!c->updates_) updatersStale_ = true;
    }
  // Those that have shown they do nothing per frame leave now, while every component in the list still lives:
  // between passes the list holds only components with per-frame work, and one of those that stops being live
  // (as it must before it is freed) clears its own place.
  if (updatersStale_) {
    std::erase_if(updaters_, [](const Component* c) { return !c || !c->updates_; });
    updatersStale_ = false;
  }
}

void Engine::MarkTreeChanged(const Node* moved) {
  ++treeVersion_;
  ++nodesVersion_;
  if (!moved || HoldsLiveUpdater(moved)) ++updateListVersion_;
}

bool Engine::HoldsLiveUpdater(const Node* root) const {
  // A node made a moment ago has no components yet: most calls end here.
  if (root->components_.empty() && root->children_.empty()) return false;
  Scratch<const Node*> stackBuffer;
  std::vector<const Node*>& stack = *stackBuffer;
  stack.push_back(root);
  while (!stack.empty()) {
    const Node* n = stack.back();
    stack.pop_back();
    if (!n->activeInHierarchy_) continue;  // the pass never reaches what sits there (nor its children)
    for (auto& c : n->components_)
      if (c->live_ && c->updates_) return true;
    for (auto& ch : n->children_) stack.push_back(ch.get());
  }
  return false;
}

void Engine::DropUpdater(const Component* c) {
  // Also while the pass walks the list (its walk skips a cleared place) and while the list waits for a new walk.
  for (Component*& slot : updaters_)
    if (slot == c) {
      slot = nullptr;
      updatersStale_ = true;
      return;
    }
}

void Engine::Broadcast(const std::function<void(Component*)>& call) {
  Scratch<Component*> listBuffer;
  std::vector<Component*>& list = *listBuffer;
  CollectLiveComponents(list);
  for (Component* c : list)
    if (c->live_) CallGuarded([&] { call(c); });
}

void Engine::SendAppPause(bool paused) {
  CurrentEngineScope scope(*this);
  Broadcast([paused](Component* c) { c->OnAppPause(paused); });
  // Systems hear it after the components (the SDK stand-ins follow the app's lifecycle through it).
  {
    Scratch<EngineSystem*> order;
    order->assign(systemOrder_.begin(), systemOrder_.end());
    for (auto* s : *order) s->AppPause(paused);
  }
}

void Engine::SendAppFocus(bool focused) {
  CurrentEngineScope scope(*this);
  Broadcast([focused](Component* c) { c->OnAppFocus(focused); });
}

void Engine::SendAppQuit() {
  CurrentEngineScope scope(*this);
  Broadcast([](Component* c) { c->OnAppQuit(); });
}

// ---------------------------------------------------------------- lifecycle

void Engine::RefreshComponent(Component* c) {
  ++nodesVersion_;
  if (buildDepth_ > 0) return;
  Node* n = c->node_;
  bool nodeActive = n->activeInHierarchy_ && !c->destroying_;
  if (!c->created_) {
    if (!nodeActive) return;
    c->created_ = true;
    CallGuarded([c] { c->OnCreate(); });
    nodeActive = n->activeInHierarchy_ && !c->destroying_;
  }
  bool should = c->enabled_ && nodeActive;
  if (should == c->live_) return;
  // The live list changes; the update list only when this component may have per-frame work.
  ++treeVersion_;
  if (should) {
    if (c->updates_) ++updateListVersion_;
    c->live_ = true;
    CallGuarded([c] { c->OnEnable(); });
    if (!c->started_ && !c->startQueued_ && c->live_) {
      c->startQueued_ = true;
      startQueue_.push_back(c);
    }
  } else {
    if (c->updates_) DropUpdater(c);
    c->live_ = false;
    if (!nodeActive) StopRoutinesOf(c);
    CallGuarded([c] { c->OnDisable(); });
  }
}

void Engine::RefreshActive(Node* node) {
  ++nodesVersion_;
  if (buildDepth_ > 0) {
    // Hooks are held: just keep the flags right; the build pass runs the hooks.
    Scratch<Node*> stackBuffer;
    std::vector<Node*>& stack = *stackBuffer;
    stack.push_back(node);
    while (!stack.empty()) {
      Node* n = stack.back();
      stack.pop_back();
      n->activeInHierarchy_ = n->activeSelf_ && (!n->parent_ || n->parent_->activeInHierarchy_);
      for (auto& ch : n->children_) stack.push_back(ch.get());
    }
    return;
  }
  // Snapshot the subtree in tree order; hooks may change the tree while we walk it.
  Scratch<Ref<Node>> orderBuffer;
  Scratch<Node*> stackBuffer;
  std::vector<Ref<Node>>& order = *orderBuffer;
  std::vector<Node*>& stack = *stackBuffer;
  stack.push_back(node);
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    order.emplace_back(n);
    for (auto it = n->children_.rbegin(); it != n->children_.rend(); ++it) stack.push_back(it->get());
  }
  Scratch<Ref<Component>> compsBuffer;
  std::vector<Ref<Component>>& comps = *compsBuffer;
  for (auto& ref : order) {
    Node* n = ref.Get();
    if (!n) continue;
    n->activeInHierarchy_ = n->activeSelf_ && (!n->parent_ || n->parent_->activeInHierarchy_);
    comps.clear();
    for (auto& c : n->components_) comps.emplace_back(c.get());
    for (auto& cref : comps)
      if (Component* c = cref.Get(); c && c->node_ == n) RefreshComponent(c);
  }
}

template <class F>
Node* Engine::BuildWith(F&& make, Node* parent) {
  CurrentEngineScope scope(*this);
  ++buildDepth_;
  Node* root = nullptr;
  CallGuarded([&] { root = make(); });
  --buildDepth_;
  if (root && parent && root->parent_ != parent) root->SetParent(parent, false);
  if (root && buildDepth_ == 0) {
    Node* const roots[] = {root};
    RunBuildHooks(roots);
  }
  return root;
}

Node* Engine::Build(const std::function<Node*()>& make, Node* parent) {
  return BuildWith([&make] { return make ? make() : nullptr; }, parent);
}

void Engine::RunBuildHooks(std::span<Node* const> roots) {
  // Flags first, then every OnCreate, then every OnEnable, in tree order.
  ++buildDepth_;
  for (Node* r : roots) RefreshActive(r);
  --buildDepth_;
  Scratch<Ref<Component>> compsBuffer;
  Scratch<Node*> stackBuffer;
  std::vector<Ref<Component>>& comps = *compsBuffer;
  std::vector<Node*>& stack = *stackBuffer;
  for (Node* r : roots) {
    stack.push_back(r);
    while (!stack.empty()) {
      Node* n = stack.back();
      stack.pop_back();
      if (!n->activeInHierarchy_) continue;
      for (auto& c : n->components_) comps.emplace_back(c.get());
      for (auto it = n->children_.rbegin(); it != n->children_.rend(); ++it) stack.push_back(it->get());
    }
  }
  for (auto& ref : comps) {
    Component* c = ref.Get();
    if (!c || c->created_ || c->destroying_ || !c->node_->activeInHierarchy_) continue;
    c->created_ = true;
    CallGuarded([c] { c->OnCreate(); });
  }
  for (auto& ref : comps)
    if (Component* c = ref.Get()) RefreshComponent(c);
}

// ---------------------------------------------------------------- destruction

void Engine::MarkDestroying(Node* node) {
  node->destroying_ = true;
  for (auto& c : node->components_) {
    c->destroying_ = true;
    StopRoutinesOf(c.get());
    CancelInvoke(c.get(), {}, true);
  }
  for (auto& ch : node->children_) MarkDestroying(ch.get());
}

void Engine::Destroy(Object* object, float delaySeconds) {
  if (!object || object->destroying_) return;
  if (delaySeconds > 0) {
    delayedDestroys_.push_back({object->Token(), object, time_.time + delaySeconds});
    return;
  }
  if (auto* node = dynamic_cast<Node*>(object)) {
    MarkDestroying(node);
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    c->destroying_ = true;
    StopRoutinesOf(c);
    CancelInvoke(c, {}, true);
  }
  destroyQueue_.emplace_back(object);
}

void Engine::DestroyNow(Object* object) {
  if (auto* node = dynamic_cast<Node*>(object)) {
    // Disable the subtree (OnDisable), then OnDestroy for what was created, then free it.
    Scratch<Node*> orderBuffer;
    Scratch<Node*> stackBuffer;
    std::vector<Node*>& order = *orderBuffer;
    std::vector<Node*>& stack = *stackBuffer;
    stack.push_back(node);
    while (!stack.empty()) {
      Node* n = stack.back();
      stack.pop_back();
      order.push_back(n);
      for (auto it = n->children_.rbegin(); it != n->children_.rend(); ++it) stack.push_back(it->get());
    }
    for (Node* n : order)
      for (auto& c : n->components_) RefreshComponent(c.get());
    for (Node* n : order)
      for (auto& c : n->components_)
        if (c->created_) {
          c->created_ = false;
          CallGuarded([&c] { c->OnDestroy(); });
        }
    std::unique_ptr<Node> owned = node->DetachFromOwner();
    owned.reset();
    ++nodesVersion_;
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    RefreshComponent(c);
    if (c->created_) {
      c->created_ = false;
      CallGuarded([c] { c->OnDestroy(); });
    }
    auto& list = c->node_->components_;
    auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
    if (it != list.end()) {
      std::unique_ptr<Component> owned = std::move(*it);
      list.erase(it);
    }
    ++nodesVersion_;
  }
}

void Engine::FlushQueuedDestroys() {
  // OnDestroy may destroy more; keep going until nothing is queued.
  while (!destroyQueue_.empty()) {
    Scratch<Ref<Object>> queueBuffer;
    std::vector<Ref<Object>>& queue = *queueBuffer;
    queue.swap(destroyQueue_);
    for (auto& ref : queue)
      if (Object* o = ref.Get()) DestroyNow(o);
  }
}

// ---------------------------------------------------------------- routines and calls

RoutineHandle Engine::StartRoutine(Component* owner, Routine routine) {
  if (!owner || owner->destroying_ || !owner->node_ || !owner->node_->activeInHierarchy_) {
    Log::Error("A routine cannot start on '" + (owner && owner->node_ ? owner->node_->GetName() : std::string("?")) +
               "': its node is inactive or destroyed");
    return {};
  }
  auto state = std::allocate_shared<RoutineState>(pool::Allocator<RoutineState>{});
  state->handle = routine.Release();
  state->owner = owner;
  state->ownerToken = owner->Token();
  state->handle.promise().state = state.get();
  routines_.push_back(state);
  Resume(*state);
  return RoutineHandle(state);
}

void Engine::Resume(RoutineState& s) {
  s.kind = WaitKind::None;
  s.until = nullptr;
  s.running = true;
  s.handle.resume();
  s.running = false;
  if (s.handle.done()) {
    s.done = true;
    routinesEnded_ = true;
  }
}

void Engine::Suspend(RoutineState* state, WaitKind kind, double resumeAt, std::function<bool()> until) {
  if (!state) return;
  state->kind = kind;
  if (kind == WaitKind::EndOfFrame) endOfFrameWaits_ = true;
  state->resumeAt = resumeAt;
  state->suspendFrame = time_.frameCount;
  state->until = std::move(until);
}

void Engine::StopRoutine(const RoutineHandle& handle) {
  if (auto s = handle.Lock()) {
    s->done = true;
    routinesEnded_ = true;
  }
}

void Engine::StopRoutinesOf(const Component* owner) {
  for (auto& r : routines_)
    if (r->owner == owner) {
      r->done = true;
      routinesEnded_ = true;
    }
}

int Engine::RunningRoutineCount() const {
  int n = 0;
  for (auto& r : routines_) n += !r->done;
  return n;
}

void Engine::RunRoutines(bool endOfFrame) {
  if (endOfFrame) {
    // Most frames nothing waits for their end and nothing ended since the routine step: the pass would neither
    // resume nor free anything.
    if (!endOfFrameWaits_ && !routinesEnded_) return;
    endOfFrameWaits_ = false;  // raised again by any routine that waits for a later frame's end
  }
  const std::size_t count = routines_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // The list may grow while routines run (one starts another) but loses nothing before the pass ends, so the
    // state stays where it is without a reference of its own.
    RoutineState* s = routines_[i].get();
    if (s->done) continue;
    if (!s->ownerToken->object) {
      s->done = true;
      routinesEnded_ = true;
      continue;
    }
    bool ready = false;
    if (endOfFrame) {
      ready = s->kind == WaitKind::EndOfFrame;
    } else if (s->suspendFrame < time_.frameCount) {
      switch (s->kind) {
        case WaitKind::NextFrame:
          ready = true;
          break;
        case WaitKind::Seconds:
          ready = time_.time + kTimeSlack >= s->resumeAt;
          break;
        case WaitKind::Realtime:
          ready = time_.unscaledTime + kTimeSlack >= s->resumeAt;
          break;
        case WaitKind::Until:
          // A condition that fails its own checks stops the routine.
          if (!CallGuarded([&] { ready = !s->until || s->until(); })) {
            s->done = true;
            routinesEnded_ = true;
          }
          break;
        default:
          break;
      }
    }
    if (ready && !s->done) Resume(*s);
  }
  // Nothing ended and nothing was stopped since the last pass freed what had (most frames): nothing to free.
  if (!routinesEnded_) return;
  // Free ended routines that are not on the stack (one that is stays ended for the next pass).
  auto dead = [](const std::shared_ptr<RoutineState>& s) { return s->done && !s->running; };
  routinesEnded_ = false;
  bool endedOnStack = false;
  for (auto& s : routines_)
    if (dead(s) && s->handle) {
      s->handle.destroy();
      s->handle = nullptr;
    } else if (s->done && s->running) {
      endedOnStack = true;
    }
  if (endedOnStack) routinesEnded_ = true;
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(), dead), routines_.end());
}

void Engine::Invoke(Component* owner, std::string name, float delay, std::function<void()> call) {
  if (!owner || owner->destroying_) return;
  invokes_.push_back(
      {owner, owner->Token(), std::move(name), time_.time + std::max(0.0f, delay), time_.frameCount, std::move(call)});
}

void Engine::CancelInvoke(const Component* owner, std::string_view name, bool all) {
  for (auto& inv : invokes_)
    if (inv.owner == owner && (all || inv.name == name)) inv.cancelled = true;
}

bool Engine::IsInvoking(const Component* owner, std::string_view name) const {
  for (auto& inv : invokes_)
    if (inv.owner == owner && !inv.cancelled && inv.name == name) return true;
  return false;
}

void Engine::RunInvokes() {
  if (invokes_.empty()) return;
  const std::size_t count = invokes_.size();
  Scratch<std::function<void()>> dueBuffer;
  std::vector<std::function<void()>>& due = *dueBuffer;
  for (std::size_t i = 0; i < count; ++i) {
    auto& inv = invokes_[i];
    if (inv.cancelled || !inv.ownerToken->object) {
      inv.cancelled = true;
      continue;
    }
    if (inv.frame < time_.frameCount && time_.time + kTimeSlack >= inv.at) {
      inv.cancelled = true;
      due.push_back(std::move(inv.call));
    }
  }
  invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [](auto& i) { return i.cancelled; }), invokes_.end());
  for (auto& call : due)
    if (call) CallGuarded(call);
}

// ---------------------------------------------------------------- scenes and templates

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) { sceneBuilders_[name] = std::move(builder); }

bool Engine::LoadScene(const std::string& name) {
  if (endingEngine_) {
    Log::Error("Scene '" + name + "' was not loaded: the engine is ending");
    return false;
  }
  if (!sceneBuilders_.count(name)) {
    Log::Error("Scene '" + name + "' is not registered");
    return false;
  }
  if (inTick_) {
    pendingScene_ = name;
  } else {
    DoLoadScene(name);
  }
  return true;
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(const std::string& name) {
  if (!sceneBuilders_.count(name)) {
    Log::Error("Scene '" + name + "' is not registered");
    return nullptr;
  }
  auto op = std::make_shared<AsyncOperation>();
  op->scene_ = name;
  asyncOps_.push_back(op);
  return op;
}

void Engine::RunSceneLoads() {
  for (std::size_t i = 0; i < asyncOps_.size();) {
    auto op = asyncOps_[i];
    float step = asyncLoadSeconds_ > 0 ? time_.unscaledDeltaTime / asyncLoadSeconds_ : 1.0f;
    // Loading stops at 0.9 until activation is allowed.
    op->progress_ = std::min(0.9f, op->progress_ + step * 0.9f);
    if (op->progress_ >= 0.9f && op->allowSceneActivation) {
      asyncOps_.erase(asyncOps_.begin() + static_cast<long>(i));
      DoLoadScene(op->scene_);
      op->progress_ = 1.0f;
      op->done_ = true;
      continue;
    }
    ++i;
  }
  if (!pendingScene_.empty()) {
    std::string name;
    name.swap(pendingScene_);
    DoLoadScene(name);
  }
}

void Engine::DoLoadScene(const std::string& name) {
  CurrentEngineScope scope(*this);
  // Unload every non-persistent scene.
  for (auto& scene : scenes_) {
    if (scene->persistent_) continue;
    std::vector<Node*> roots;
    for (auto& r : scene->roots_) roots.push_back(r.get());
    for (Node* r : roots) {
      if (!r->destroying_) MarkDestroying(r);
      destroyQueue_.emplace_back(r);
    }
  }
  FlushDestroys();
  scenes_.erase(std::remove_if(scenes_.begin() + 1, scenes_.end(), [](auto& s) { return s->roots_.empty(); }),
                scenes_.end());
  scenes_.push_back(std::make_unique<Scene>(name));
  Scene* scene = scenes_.back().get();
  activeScene_ = scene;

  // Build every node with hooks held, then OnCreate for all, then OnEnable for all.
  buildScene_ = scene;
  ++buildDepth_;
  CallGuarded([&] { sceneBuilders_[name](); });
  --buildDepth_;
  buildScene_ = nullptr;
  std::vector<Node*> roots;
  for (auto& r : scene->roots_) roots.push_back(r.get());
  RunBuildHooks(roots);
}

void Engine::DontDestroyOnLoad(Node* node) {
  if (!node) return;
  if (node->parent_) {
    Log::Warning("DontDestroyOnLoad only works for root nodes; '" + node->GetName() + "' has a parent");
    return;
  }
  if (node->scene_ == scenes_.front().get()) return;
  std::unique_ptr<Node> owned = node->DetachFromOwner();
  if (owned) scenes_.front()->AddRoot(std::move(owned));
}

void Engine::RegisterTemplate(const std::string& path, TemplateBuilder builder) {
  templates_[path] = std::make_shared<const TemplateBuilder>(std::move(builder));
}

Node* Engine::Instantiate(const std::string& path, Node* parent) {
  auto it = templates_.find(path);
  if (it == templates_.end() || !*it->second) {
    Log::Error("Resources: no template at '" + path + "'");
    return nullptr;
  }
  std::shared_ptr<const TemplateBuilder> builder = it->second;
  return BuildWith([&] { return (*builder)(parent); }, parent);
}

Node* Engine::Instantiate(const std::string& path, Node* parent, Vector3 worldPosition) {
  auto it = templates_.find(path);
  if (it == templates_.end() || !*it->second) {
    Log::Error("Resources: no template at '" + path + "'");
    return nullptr;
  }
  std::shared_ptr<const TemplateBuilder> builder = it->second;
  return BuildWith(
      [&] {
        Node* n = (*builder)(parent);
        if (n) {
          if (parent && n->Parent() != parent) n->SetParent(parent, false);
          n->SetPosition(worldPosition);
        }
        return n;
      },
      parent);
}

// ---------------------------------------------------------------- facades

float Time::DeltaTime() { return Engine::Current().Time().deltaTime; }
float Time::UnscaledDeltaTime() { return Engine::Current().Time().unscaledDeltaTime; }
float Time::TimeScale() { return Engine::Current().Time().timeScale; }
void Time::SetTimeScale(float scale) { Engine::Current().Time().timeScale = scale < 0 ? 0 : scale; }
double Time::TimeSinceStart() { return Engine::Current().Time().time; }
double Time::RealtimeSinceStart() { return Engine::Current().Time().unscaledTime; }
std::int64_t Time::FrameCount() { return Engine::Current().Time().frameCount; }
DateTime Time::Now() { return Engine::Current().GetClock().LocalNow(); }
DateTime Time::UtcNow() { return Engine::Current().GetClock().UtcNow(); }
const Clock& Time::WallClock() { return Engine::Current().GetClock(); }

void Resources::RegisterTemplate(const std::string& path, TemplateBuilder b) {
  Engine::Current().RegisterTemplate(path, std::move(b));
}
Node* Resources::Instantiate(const std::string& path, Node* parent) {
  return Engine::Current().Instantiate(path, parent);
}
Node* Resources::Instantiate(const std::string& path, Node* parent, Vector3 worldPosition) {
  return Engine::Current().Instantiate(path, parent, worldPosition);
}
bool Resources::HasTemplate(const std::string& path) { return Engine::Current().HasTemplate(path); }
std::string Resources::AssetPath(const std::string& relative) { return Engine::Current().AssetDir() + "/" + relative; }

void SceneManager::Register(const std::string& name, SceneBuilder b) {
  Engine::Current().RegisterScene(name, std::move(b));
}
bool SceneManager::LoadScene(const std::string& name) { return Engine::Current().LoadScene(name); }
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  return Engine::Current().LoadSceneAsync(name);
}
Scene& SceneManager::ActiveScene() { return Engine::Current().ActiveScene(); }

namespace {
struct AppState {
  int targetFrameRate = -1;
  bool neverSleep = false;
  bool quitRequested = false;
};
AppState g_app;
}  // namespace

int Application::TargetFrameRate() { return g_app.targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { g_app.targetFrameRate = fps; }
bool Application::NeverSleep() { return g_app.neverSleep; }
void Application::SetNeverSleep(bool on) { g_app.neverSleep = on; }
void Application::Quit() { g_app.quitRequested = true; }
bool Application::QuitRequested() { return g_app.quitRequested; }
void Application::ResetForTests() { g_app = AppState{}; }

}  // namespace engine
