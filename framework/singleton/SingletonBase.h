#pragma once
// The one implementation behind both singleton families. `Family` only separates the slots:
// the same T under two families has two unrelated slots.
//
// | base            | Instance() when the slot is empty                          | creation step, slot not empty |
// |-----------------|------------------------------------------------------------|-------------------------------|
// | DontDestroy     | new node "<T>_Singleton" + new T, kept across scene loads   | destroy the newcomer's node   |
// | Normal          | the first active T found in the loaded scenes, or nothing   | destroy the newcomer's node   |
//
// A slot whose object was destroyed reads as empty (engine::Ref), so nobody clears it.
#include "engine/Engine.h"
#include "engine/Node.h"
#include "framework/singleton/KeepFirstInstance.h"
#include "framework/singleton/TypeName.h"

namespace Nubrix::Framework::detail {

template <class T>
T* FindFirstActive() {
  auto& engine = engine::Engine::Current();
  for (auto& scene : engine.Scenes())
    for (auto& root : scene->Roots())
      if (T* t = root->template GetComponentInChildren<T>(false)) return t;
  return nullptr;
}

template <class T, class Family>
class SingletonDontDestroyBase : public engine::Component {
 public:
  static T* Instance() {
    if (!instance) {
      engine::Node* node = engine::Node::Create(SimpleTypeName<T>() + "_Singleton");
      T* created = node->AddComponent<T>();  // runs the creation step now, which records the slot
      instance = created;
      engine::DontDestroyOnLoad(node);
    }
    return instance.Get();
  }
  // Whether a live instance holds the slot; unlike Instance() it never makes one.
  static bool Exists() { return static_cast<bool>(instance); }

  // The creation step; a derived class that overrides it calls this first.
  void OnCreate() override {
    // A slot holding this very component only happens when the creation step was held back
    // (a node built with hooks held); that is still the instance, not a newcomer.
    if (!KeepFirstInstance(instance, static_cast<T*>(this))) return;
    engine::DontDestroyOnLoad(GetNode());
  }

 protected:
  static inline engine::Ref<T> instance;
};

template <class T, class Family>
class SingletonNormalBase : public engine::Component {
 public:
  static T* Instance() {
    if (!instance) instance = FindFirstActive<T>();
    return instance.Get();
  }

  void OnCreate() override { KeepFirstInstance(instance, static_cast<T*>(this)); }

 protected:
  static inline engine::Ref<T> instance;
};

}  // namespace Nubrix::Framework::detail
