/*
 * Checks when singletons are made, kept and dropped. The SingletonDontDestroy kind creates its
 * object on the first read, keeps it across scene loads and removes later duplicates. The
 * SingletonNormal kind only finds an object already in a scene and is lost with that scene.
 * Destruction takes effect in a step, so tests call Step before they look for the result.
 */
#include <gtest/gtest.h>

#include "tests/support/TestWorld.h"
#include "framework/singleton/SingletonDontDestroy.h"
#include "framework/singleton/SingletonNormal.h"

using engine::Node;

namespace ORV::Ads {
// Declared inside ORV::Ads so that the unqualified base name picks that namespace's
// SingletonDontDestroy.
class AdsManager : public SingletonDontDestroy<AdsManager> {
 public:
  bool isTest = false;
  int value = 0;
};
}  // namespace ORV::Ads

namespace {

class Shared : public Nubrix::Framework::SingletonDontDestroy<Shared> {};
// Exposes the ORV::Ads slot for the same type Shared, so both families can be read side by side.
class SharedAds : public ORV::Ads::SingletonDontDestroy<Shared> {};
class PerScene : public Nubrix::Framework::SingletonNormal<PerScene> {
 public:
  int value = 0;
};

using ORV::Ads::AdsManager;

TEST(SingletonTest, FirstReadMakesANamedPersistentObjectWithDefaults) {
  testworld::TestWorld w;
  AdsManager* ads = AdsManager::Instance();
  ASSERT_NE(ads, nullptr);
  EXPECT_EQ(ads->GetNode()->GetName(), "AdsManager_Singleton");
  EXPECT_EQ(ads->GetNode()->GetScene(), &w.Engine().PersistentScene());
  EXPECT_FALSE(ads->isTest);
  EXPECT_EQ(AdsManager::Instance(), ads);
}

TEST(SingletonTest, ASceneObjectArrivingWhileAnInstanceExistsDestroysItself) {
  testworld::TestWorld w;
  // The builder runs on each load and makes another AdsManager with value 2, so the 7 set below
  // tells the first object from a newcomer.
  w.Engine().RegisterScene("Start", [] { Node::Create("ads")->AddComponent<AdsManager>()->value = 2; });
  w.Engine().LoadScene("Start");
  AdsManager* first = AdsManager::Instance();
  EXPECT_EQ(first->value, 2);
  EXPECT_EQ(first->GetNode()->GetName(), "ads");
  first->value = 7;
  w.Engine().LoadScene("Start");  // the start-up scene entered again
  w.Step();
  EXPECT_EQ(AdsManager::Instance(), first);
  EXPECT_EQ(first->value, 7);
  int count = 0;
  // Searches the roots of every scene, so a duplicate would be noticed wherever it was.
  for (auto& scene : w.Engine().Scenes())
    for (auto& root : scene->Roots()) count += root->GetComponentInChildren<AdsManager>() != nullptr;
  EXPECT_EQ(count, 1);
}

TEST(SingletonTest, InstanceReadBeforeTheScenePlacedObjectIsCreatedWins) {
  testworld::TestWorld w;
  Node* placed = Node::Create("placed");
  placed->SetActive(false);
  placed->AddComponent<AdsManager>();  // creation step not run yet: inactive
  AdsManager* made = AdsManager::Instance();
  EXPECT_EQ(made->GetNode()->GetName(), "AdsManager_Singleton");
  engine::Ref<Node> placedRef = placed;
  // Activation runs the creation step, which finds the slot taken. The node is destroyed and the
  // Ref turns false after the step.
  placed->SetActive(true);
  w.Step();
  EXPECT_FALSE(placedRef);
  EXPECT_EQ(AdsManager::Instance(), made);
}

TEST(SingletonTest, DestroyedInstanceIsReplacedByAFreshOne) {
  testworld::TestWorld w;
  AdsManager::Instance()->value = 5;
  engine::Destroy(AdsManager::Instance()->GetNode());
  w.Step();
  // The default value instead of 5 shows that a new object was made.
  EXPECT_EQ(AdsManager::Instance()->value, 0);
}

TEST(SingletonTest, TheTwoFamiliesKeepSeparateSlotsForTheSameType) {
  testworld::TestWorld w;
  Shared* a = Shared::Instance();
  Shared* b = SharedAds::Instance();
  EXPECT_NE(a, b);
  EXPECT_EQ(Shared::Instance(), a);
  EXPECT_EQ(SharedAds::Instance(), b);
}

TEST(SingletonTest, NormalSingletonSearchesUntilFoundAndDiesWithItsScene) {
  testworld::TestWorld w;
  // Read twice to show that a failed search is not remembered: the read after loading "Level" must
  // still find the object.
  EXPECT_EQ(PerScene::Instance(), nullptr);
  EXPECT_EQ(PerScene::Instance(), nullptr);
  w.Engine().RegisterScene("Level", [] { Node::Create("p")->AddComponent<PerScene>()->value = 3; });
  w.Engine().RegisterScene("Empty", [] {});
  w.Engine().LoadScene("Level");
  ASSERT_NE(PerScene::Instance(), nullptr);
  EXPECT_EQ(PerScene::Instance()->value, 3);
  EXPECT_NE(PerScene::Instance()->GetNode()->GetScene(), &w.Engine().PersistentScene());
  w.Engine().LoadScene("Empty");
  EXPECT_EQ(PerScene::Instance(), nullptr);
}

}  // namespace
