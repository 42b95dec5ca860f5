/*
 * Checks a read-only view over a map: reads pass through to the wrapped container, later changes
 * to it show through, and every write throws. A failed CopyTo or index read instead logs an error
 * and returns false or a default value. The view refers to the map rather than copying it, so the
 * map must outlive the view.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Log.h"
#include "framework/helper/ReadOnlyDictionary.h"

namespace {

using Map = std::map<std::string, int>;

class ReadOnlyDictionaryTest : public ::testing::Test {
 protected:
  Map source{{"a", 1}, {"b", 2}};
  // Declared after `source` because it is bound to it on construction and must be destroyed first.
  ReadOnlyDictionary<std::string, int, Map> view{source};
};

TEST_F(ReadOnlyDictionaryTest, ReadsPassThroughToTheWrappedDictionary) {
  EXPECT_TRUE(view.IsReadOnly());
  EXPECT_EQ(view.Count(), 2u);
  EXPECT_TRUE(view.ContainsKey("a"));
  EXPECT_FALSE(view.ContainsKey("z"));
  EXPECT_EQ(view["b"], 2);

  int value = -1;
  EXPECT_TRUE(view.TryGetValue("a", value));
  EXPECT_EQ(value, 1);
  value = -1;
  EXPECT_FALSE(view.TryGetValue("z", value));
  EXPECT_EQ(value, -1) << "a failed lookup leaves the output alone";

  EXPECT_TRUE(view.Contains({"a", 1}));
  EXPECT_FALSE(view.Contains({"a", 2})) << "the value must match too";
  EXPECT_FALSE(view.Contains({"z", 1}));

  // The order comes from the wrapped std::map, which sorts its keys.
  EXPECT_EQ(view.Keys(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(view.Values(), (std::vector<int>{1, 2}));
  std::vector<std::string> seen;
  for (const auto& [key, v] : view) seen.push_back(key + "=" + std::to_string(v));
  EXPECT_EQ(seen, (std::vector<std::string>{"a=1", "b=2"}));
}

TEST_F(ReadOnlyDictionaryTest, LaterChangesToTheWrappedDictionaryShowThrough) {
  source["c"] = 3;
  source["a"] = 10;
  source.erase("b");
  // One key added and one erased leaves two.
  EXPECT_EQ(view.Count(), 2u);
  EXPECT_EQ(view["c"], 3);
  EXPECT_EQ(view["a"], 10);
  EXPECT_FALSE(view.ContainsKey("b"));
}

TEST_F(ReadOnlyDictionaryTest, EveryWriteIsRejectedAndChangesNothing) {
  const std::vector<std::pair<const char*, std::function<void()>>> writes = {
      {"Add(key, value)", [&] { view.Add("c", 3); }},
      {"Add(pair)",
       [&] {
         view.Add({"c", 3});
       }},
      {"Remove(key)", [&] { view.Remove("a"); }},
      {"Remove(pair)",
       [&] {
         // The pair type is spelled out because a bare {"a", 1} could also build a std::string
         // from a pointer and a length, which would fit the key overload.
         view.Remove(std::pair<std::string, int>{"a", 1});
       }},
      {"Set (indexer write)", [&] { view.Set("a", 5); }},
      {"Clear", [&] { view.Clear(); }},
  };
  for (const auto& [name, write] : writes) {
    try {
      write();
      // Reached only if the write returned. It records the failure and lets the loop try the
      // remaining writes.
      ADD_FAILURE() << name << " did not throw";
    } catch (const NotSupportedException& e) {
      EXPECT_STREQ(e.what(), "This dictionary is read-only") << name;
    }
  }
  EXPECT_EQ(source, (Map{{"a", 1}, {"b", 2}}));
}

TEST_F(ReadOnlyDictionaryTest, CopyToWritesFromTheIndexOrRefusesWhenThereIsNoRoom) {
  using Pair = std::pair<std::string, int>;
  std::vector<Pair> array(3, Pair{"-", 0});
  // Two entries from index 1 just fill the three slots.
  EXPECT_TRUE(view.CopyTo(array, 1));
  EXPECT_EQ(array, (std::vector<Pair>{{"-", 0}, {"a", 1}, {"b", 2}}));

  engine::LogCapture log;
  std::vector<Pair> small(3, Pair{"-", 0});
  // Index 2 plus two entries needs four slots, and index 4 lies past the end. Each refusal logs
  // one error.
  EXPECT_FALSE(view.CopyTo(small, 2));
  EXPECT_FALSE(view.CopyTo(small, 4));
  EXPECT_EQ(small, std::vector<Pair>(3, Pair{"-", 0})) << "nothing half-copied";
  EXPECT_EQ(log.Texts(engine::LogLevel::Error).size(), 2u);
}

TEST_F(ReadOnlyDictionaryTest, ReadingAMissingKeyGivesTheDefaultAndAnErrorLine) {
  engine::LogCapture log;
  // operator[] on the std::map itself would insert the key, so the size check below guards against
  // the view using it.
  EXPECT_EQ(view["missing"], 0);
  EXPECT_EQ(log.Texts(engine::LogLevel::Error).size(), 1u);
  EXPECT_EQ(source.size(), 2u) << "a read never inserts";
}

TEST(ReadOnlyDictionaryWrapTest, WrapsAnUnorderedMapByDeduction) {
  std::unordered_map<int, std::string> names{{1, "one"}};
  // The template arguments are deduced from the map, and the entry added afterwards must still be
  // visible.
  ReadOnlyDictionary view(names);
  names.emplace(2, "two");
  EXPECT_EQ(view.Count(), 2u);
  EXPECT_EQ(view[2], "two");
}

}  // namespace
