#pragma once
// Settings objects made at launch from validated content and found later by name, as a component finds a settings
// asset in the resource folder. One registry per engine, so tests never see another run's assets.
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>

#include "engine/Engine.h"

namespace engine {

class AssetRegistry : public EngineSystem {
 public:
  // Replaces any asset of that name.
  template <class T>
  static void Register(const std::string& name, std::shared_ptr<const T> asset) {
    Engine::Current().System<AssetRegistry>().assets_[name] = {std::type_index(typeid(T)), std::move(asset)};
  }
  // The asset of that name and type, or nullptr when there is none (or it is of another type).
  template <class T>
  static std::shared_ptr<const T> Load(const std::string& name) {
    auto* registry = Engine::Current().FindSystem<AssetRegistry>();
    if (!registry) return nullptr;
    auto it = registry->assets_.find(name);
    if (it == registry->assets_.end() || it->second.type != std::type_index(typeid(T))) return nullptr;
    return std::static_pointer_cast<const T>(it->second.asset);
  }
  static void Remove(const std::string& name) {
    if (auto* registry = Engine::Current().FindSystem<AssetRegistry>()) registry->assets_.erase(name);
  }

 private:
  struct Entry {
    std::type_index type = std::type_index(typeid(void));
    std::shared_ptr<const void> asset;
  };
  std::unordered_map<std::string, Entry> assets_;
};

}  // namespace engine
