#pragma once
// A read-only view of a dictionary owned elsewhere: no copy is made, so later changes to it show through.
#include <cstddef>
#include <map>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "framework/helper/NotSupportedException.h"

// The wrapped dictionary must outlive the view (a temporary is refused at compile time).
//
// | call                                     | result                                                        |
// |------------------------------------------|---------------------------------------------------------------|
// | reads, Count, enumeration                | passed through to the wrapped dictionary                       |
// | operator[] with a missing key            | one error line, a default value (use TryGetValue to ask first) |
// | CopyTo without room from arrayIndex on   | one error line, false, nothing written                         |
// | Add, Remove, Set (indexer write), Clear  | throws NotSupportedException "This dictionary is read-only"    |
//
// The writers throw rather than log because calling them is always a programming error at this API's edge:
// no caller can get a useful result from them, and a silent no-op would read as success.
template <class TKey, class TValue, class Map = std::unordered_map<TKey, TValue>>
class ReadOnlyDictionary {
 public:
  using KeyValuePair = std::pair<TKey, TValue>;
  using const_iterator = typename Map::const_iterator;

  static constexpr const char* kReadOnlyMessage = "This dictionary is read-only";

  explicit ReadOnlyDictionary(const Map& dictionary) : _dictionary(&dictionary) {}
  ReadOnlyDictionary(const Map&&) = delete;

  bool ContainsKey(const TKey& key) const { return _dictionary->find(key) != _dictionary->end(); }

  bool TryGetValue(const TKey& key, TValue& value) const {
    auto it = _dictionary->find(key);
    if (it == _dictionary->end()) return false;
    value = it->second;
    return true;
  }

  const TValue& operator[](const TKey& key) const {
    auto it = _dictionary->find(key);
    if (it != _dictionary->end()) return it->second;
    engine::Log::Error("ReadOnlyDictionary: the key is not in the dictionary; a default value is returned.");
    static const TValue missing{};
    return missing;
  }

  // In the wrapped dictionary's order.
  std::vector<TKey> Keys() const {
    std::vector<TKey> keys;
    keys.reserve(_dictionary->size());
    for (const auto& item : *_dictionary) keys.push_back(item.first);
    return keys;
  }
  std::vector<TValue> Values() const {
    std::vector<TValue> values;
    values.reserve(_dictionary->size());
    for (const auto& item : *_dictionary) values.push_back(item.second);
    return values;
  }

  // True when the key is there and holds an equal value.
  bool Contains(const KeyValuePair& item) const {
    auto it = _dictionary->find(item.first);
    return it != _dictionary->end() && it->second == item.second;
  }

  // Writes every pair into array from arrayIndex on, in the wrapped dictionary's order.
  bool CopyTo(std::span<KeyValuePair> array, std::size_t arrayIndex) const {
    if (arrayIndex > array.size() || array.size() - arrayIndex < _dictionary->size()) {
      engine::Log::Error("ReadOnlyDictionary.CopyTo: " + std::to_string(_dictionary->size()) +
                         " pairs do not fit in an array of " + std::to_string(array.size()) + " from index " +
                         std::to_string(arrayIndex) + "; nothing was copied.");
      return false;
    }
    for (const auto& item : *_dictionary) array[arrayIndex++] = KeyValuePair(item.first, item.second);
    return true;
  }

  std::size_t Count() const { return _dictionary->size(); }
  bool IsReadOnly() const { return true; }
  const_iterator begin() const { return _dictionary->begin(); }
  const_iterator end() const { return _dictionary->end(); }

  [[noreturn]] void Add(const TKey&, const TValue&) { Reject(); }
  [[noreturn]] void Add(const KeyValuePair&) { Reject(); }
  [[noreturn]] bool Remove(const TKey&) { Reject(); }
  [[noreturn]] bool Remove(const KeyValuePair&) { Reject(); }
  // The indexer's write.
  [[noreturn]] void Set(const TKey&, const TValue&) { Reject(); }
  [[noreturn]] void Clear() { Reject(); }

 private:
  [[noreturn]] static void Reject() { throw NotSupportedException(kReadOnlyMessage); }

  const Map* _dictionary;
};

template <class K, class V, class C, class A>
ReadOnlyDictionary(const std::map<K, V, C, A>&) -> ReadOnlyDictionary<K, V, std::map<K, V, C, A>>;
template <class K, class V, class H, class E, class A>
ReadOnlyDictionary(const std::unordered_map<K, V, H, E, A>&)
    -> ReadOnlyDictionary<K, V, std::unordered_map<K, V, H, E, A>>;
