/*
 * Checks how sprites become draw commands and how sprite data is loaded. The drawing tests create
 * nodes with renderers, or register contributors, then step the world; the step rebuilds the list
 * and the camera view, which the tests read back through Draw. Commands are found by their source,
 * the name of the node or contributor. The loading tests write small SVG files to a temporary
 * folder, or pass raw pixels, and check the resulting size, key and number of log messages.
 */
#include "engine/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <random>

#include "tests/support/TestWorld.h"
#include "engine/Camera.h"
#include "engine/DrawSystem.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/Sprite.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

Sprite Square(const char* path, float pixels) { return Sprite::FromAsset(path, pixels, pixels); }

// The position is set in world space, so it holds even under a scaled or rotated parent; the
// placement test relies on this when it expects its child's centre at (1, 2).
SpriteRenderer* Put(const char* name, Sprite sprite, int order, Vector3 at = {}, Node* parent = nullptr) {
  Node* n = Node::Create(name, parent);
  n->SetPosition(at);
  auto* r = n->AddComponent<SpriteRenderer>(std::move(sprite));
  r->sortingOrder = order;
  return r;
}

std::vector<std::string> Sources(const DrawList& list) {
  std::vector<std::string> out;
  for (auto& c : list.Commands()) out.push_back(c.source);
  return out;
}

TEST(SpriteRendererTest, DrawsLiveRenderersBySortingOrderThenSceneOrder) {
  testworld::TestWorld w;
  Put("Front", Square("sprites/a.svg", 100), 5);
  SpriteRenderer* back = Put("Back", Square("sprites/b.svg", 100), -1);
  Put("MidA", Square("sprites/c.svg", 100), 0);
  // Created after MidA but drawn before it: at equal sorting order, scene order visits a node's
  // children before its next sibling, and Back precedes MidA. The child doesn't take on Back's
  // order of -1.
  Put("MidChild", Square("sprites/c.svg", 100), 0, {}, back->GetNode());
  Put("MidB", Square("sprites/c.svg", 100), 0);
  SpriteRenderer* off = Put("Off", Square("sprites/d.svg", 100), 0);
  off->SetEnabled(false);
  SpriteRenderer* hidden = Put("Hidden", Square("sprites/d.svg", 100), 0);
  hidden->GetNode()->SetActive(false);
  Put("NoSprite", Sprite{}, 0);

  w.Step();
  const DrawList& list = Draw::Current();
  EXPECT_EQ(Sources(list), (std::vector<std::string>{"Back", "MidChild", "MidA", "MidB", "Front"}));

  // The list is rebuilt each frame.
  back->sortingOrder = 10;
  // Once enabled, Off takes its place by scene order, after MidB. Back moves to the end, but
  // MidChild stays first because the scene itself has not changed.
  off->SetEnabled(true);
  w.Step();
  EXPECT_EQ(Sources(Draw::Current()), (std::vector<std::string>{"MidChild", "MidA", "MidB", "Off", "Front", "Back"}));
}

TEST(SpriteRendererTest, CommandCarriesPlacementSizeColourAndFlip) {
  testworld::TestWorld w;
  Node* parent = Node::Create("Parent");
  parent->SetLocalScale({2, 2, 1});
  parent->SetLocalRotation(30);
  // A 256 x 128 pixel part of a 512 x 512 sheet, 100 pixels per unit.
  Sprite part = Sprite::FromAsset("sprites/sheet.svg", 512, 512, {256, 0, 256, 128});
  SpriteRenderer* r = Put("Target", part, 0, {1, 2, 0}, parent);
  // Combined with the parent's scale of 2 this gives 0.7 and -1. The command's size uses the
  // magnitudes, 2.56 * 0.7 by 1.28 * 1, and the negative sign turns into flipY.
  r->GetNode()->SetLocalScale({0.35f, -0.5f, 1});
  r->color = {1, 0.5f, 0.25f, 0.8f};
  r->flipX = true;
  // The unscaled size in world units: 256 / 100 by 128 / 100.
  EXPECT_FLOAT_EQ(r->Size().x, 2.56f);
  EXPECT_FLOAT_EQ(r->Size().y, 1.28f);
  w.Step();
  const DrawCommand* c = Draw::Current().FindSource("Target");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->kind, DrawKind::Sprite);
  EXPECT_EQ(c->space, DrawSpace::World);
  EXPECT_EQ(c->sprite, "sprites/sheet.svg");
  EXPECT_NEAR(c->center.x, 1, 1e-5f);
  EXPECT_NEAR(c->center.y, 2, 1e-5f);
  EXPECT_NEAR(c->size.x, 2.56f * 0.7f, 1e-5f);
  EXPECT_NEAR(c->size.y, 1.28f * 1.0f, 1e-5f);
  EXPECT_FLOAT_EQ(c->rotation, 30);
  EXPECT_EQ(c->color, (Color{1, 0.5f, 0.25f, 0.8f}));
  // The part's rectangle as fractions of the 512 pixel sheet: x runs from 256 / 512 to 512 / 512,
  // y from 0 to 128 / 512.
  EXPECT_EQ(c->uvMin, Vector2(0.5f, 0));
  EXPECT_EQ(c->uvMax, Vector2(1, 0.25f));
  EXPECT_TRUE(c->flipX);
  EXPECT_TRUE(c->flipY);  // from the negative y scale
  EXPECT_NEAR(r->WorldSize().x, c->size.x, 1e-6f);

  // A bottom-left pivot puts the node's point at the sprite's corner.
  Node* plain = Node::Create("Plain");
  plain->SetPosition({5, 5, 0});
  plain->AddComponent<SpriteRenderer>(Square("sprites/p.svg", 200).SetPivot({0, 0}));
  w.Step();
  const DrawCommand* p = Draw::Current().FindSource("Plain");
  ASSERT_NE(p, nullptr);
  // 200 pixels are 2 units, so the centre lies 1 unit from the corner at (5, 5).
  EXPECT_NEAR(p->center.x, 6, 1e-5f);
  EXPECT_NEAR(p->center.y, 6, 1e-5f);
}

TEST(SpriteRendererTest, ViewFollowsTheMainCamera) {
  testworld::TestWorld w;
  Screen::SetSize(800, 600);
  w.Step();
  EXPECT_FALSE(Draw::System().View().hasCamera);
  Node* n = Node::Create("Cam");
  n->SetTag("MainCamera");
  n->SetPosition({1, 2, -10});
  auto* cam = n->AddComponent<Camera>();
  cam->orthographicSize = 3;
  cam->backgroundColor = {0, 0, 1, 1};
  w.Step();
  const DrawView& v = Draw::System().View();
  EXPECT_TRUE(v.hasCamera);
  EXPECT_EQ(v.center, Vector2(1, 2));
  EXPECT_EQ(v.orthographicSize, 3);
  EXPECT_EQ(v.background, (Color{0, 0, 1, 1}));
  EXPECT_EQ(v.screenWidth, 800);
  EXPECT_EQ(v.screenHeight, 600);

  // Frames that build no list leave the view as the last built frame saw it; the next built frame sees afresh.
  Draw::System().SetListEnabled(false);
  // Both the camera and the screen change while the list is off, so a view refreshed too early
  // would show in either check below.
  n->SetPosition({4, 5, -10});
  Screen::SetSize(640, 480);
  w.Step();
  EXPECT_TRUE(Draw::Current().Commands().empty());
  EXPECT_EQ(Draw::System().View().center, Vector2(1, 2));
  EXPECT_EQ(Draw::System().View().screenWidth, 800);
  Draw::System().SetListEnabled(true);
  w.Step();
  EXPECT_EQ(Draw::System().View().center, Vector2(4, 5));
  EXPECT_EQ(Draw::System().View().screenWidth, 640);
  EXPECT_EQ(Draw::System().View().screenHeight, 480);
}

// Adds one rectangle named after itself; may unregister or free another contributor meanwhile.
class Overlay : public DrawContributor {
 public:
  Overlay(std::string name, int order) : name_(std::move(name)), order_(order) {}
  void AddCommands(DrawList& list) override {
    DrawCommand c;
    c.space = DrawSpace::Canvas;
    c.source = name_;
    list.Add(c);
    // Runs after its own command is added, so what it frees here can be a contributor whose turn
    // is still to come.
    if (onDraw) onDraw();
  }
  int DrawOrder() const override { return order_; }
  std::function<void()> onDraw;

 private:
  std::string name_;
  int order_;
};

TEST(SpriteRendererTest, ContributorsDrawAroundTheWorldByOrderAndLeaveWhenFreed) {
  testworld::TestWorld w;
  Put("World", Square("sprites/a.svg", 100), 0);
  auto& draw = Draw::System();
  // Negative orders draw before the world's sprites, zero and above after them. Equal orders keep
  // the order of registration, which puts Canvas before Extra.
  Overlay top("Top", 10), canvas("Canvas", 0), under("Under", -5);
  auto extra = std::make_unique<Overlay>("Extra", 0);
  draw.AddContributor(&top);
  draw.AddContributor(&canvas);
  draw.AddContributor(&under);
  draw.AddContributor(extra.get());
  draw.AddContributor(&canvas);  // again: no effect
  w.Step();
  EXPECT_EQ(Sources(draw.List()), (std::vector<std::string>{"Under", "World", "Canvas", "Extra", "Top"}));

  // Freed by an earlier contributor in the same pass: skipped, never touched.
  canvas.onDraw = [&] { extra.reset(); };
  // Canvas comes before Extra in the pass, so Extra is gone before its turn; the pass must notice
  // this while it is running.
  w.Step();
  EXPECT_EQ(Sources(draw.List()), (std::vector<std::string>{"Under", "World", "Canvas", "Top"}));
  canvas.onDraw = nullptr;
  draw.RemoveContributor(&under);
  EXPECT_FALSE(draw.HasContributor(&under));
  w.Step();
  EXPECT_EQ(Sources(draw.List()), (std::vector<std::string>{"World", "Canvas", "Top"}));
}

// A folder of asset files for one test, removed afterwards.
class AssetFolder {
 public:
  AssetFolder() {
    static std::atomic<int> counter{0};
    // The random part keeps test processes apart, the counter keeps folders within one process
    // apart.
    path_ = fs::temp_directory_path() /
            ("tapgame-sprites-" + std::to_string(std::random_device{}()) + "-" + std::to_string(counter++));
    fs::create_directories(path_ / "sprites");
  }
  ~AssetFolder() {
    // The overload with an error code doesn't throw on a failed removal, which inside a destructor
    // would end the program.
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  void Write(const std::string& relative, const std::string& text) const {
    // Binary mode keeps line ends as written, so the byte offsets the size cases depend on stay
    // exact.
    std::ofstream(path_ / relative, std::ios::binary) << text;
  }
  std::string Path() const { return path_.string(); }

 private:
  fs::path path_;
};

TEST(SpriteRendererTest, LoadReadsTheSvgSizeAndWarnsOnceForAnUnreadableFile) {
  testworld::TestWorld w;
  AssetFolder assets;
  w.Engine().SetAssetDir(assets.Path());
  // Covers a px suffix and single quotes.
  assets.Write("sprites/sized.svg",
               "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256px\" height='128'>");
  assets.Write("sprites/boxed.svg", "<svg viewBox=\"0 0 300 150\" xmlns=\"http://www.w3.org/2000/svg\"><rect/></svg>");
  // With no height given, the viewBox supplies the ratio: 90 * 150 / 300 = 45 pixels, or 0.45
  // units.
  assets.Write("sprites/halfbox.svg", "<svg\n  width=\"90\"\n  viewBox=\"0, 0, 300, 150\"></svg>");
  // Percentages give no pixel size, so the sprite's size is zero and a message is logged.
  assets.Write("sprites/relative.svg", "<svg width=\"100%\" height=\"100%\"></svg>");
  // The root tag is looked for in the first 64 KiB only, however the file is read: a tag across a 4 KiB step is
  // found, one that starts or ends past 64 KiB is not.
  const std::string root = "<svg width=\"40\" height=\"20\">";
  // The first 4096 bytes end after "<s", so the tag's name itself is split.
  assets.Write("sprites/across.svg", std::string(4094, ' ') + root);
  // The tag starts before byte 4096 but its height comes after it, so a reader that stopped at the
  // first step would miss the height.
  assets.Write("sprites/longtag.svg",
               std::string(4000, ' ') + "<svg width=\"40\"" + std::string(300, ' ') + " height=\"20\">");
  assets.Write("sprites/late.svg", std::string(64 * 1024 - 2, ' ') + root);
  // Both attributes lie within the limit and just the closing bracket falls outside; the tag must
  // still be rejected.
  assets.Write("sprites/unclosed.svg",
               std::string(64 * 1024 - 40, ' ') + "<svg width=\"40\" height=\"20\"" + std::string(100, ' ') + ">");
  struct Case {
    const char* path;
    Vector2 size;  // world units at 100 pixels per unit
  };
  const Case cases[] = {
      {"sprites/sized.svg", {2.56f, 1.28f}}, {"sprites/boxed.svg", {3, 1.5f}}, {"sprites/halfbox.svg", {0.9f, 0.45f}},
      {"sprites/relative.svg", {0, 0}},      {"sprites/missing.svg", {0, 0}},  {"sprites/across.svg", {0.4f, 0.2f}},
      {"sprites/longtag.svg", {0.4f, 0.2f}}, {"sprites/late.svg", {0, 0}},     {"sprites/unclosed.svg", {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    Sprite s = Sprite::Load(c.path);
    EXPECT_EQ(s.Path(), c.path);
    EXPECT_EQ(s.DrawKey(), c.path);
    EXPECT_NEAR(s.Size().x, c.size.x, 1e-5f);
    EXPECT_NEAR(s.Size().y, c.size.y, 1e-5f);
  }
  // The second load of the missing file must not add a second message.
  Sprite::Load("sprites/missing.svg");
  EXPECT_EQ(w.Log().Count("sprites/missing.svg"), 1);
  EXPECT_EQ(w.Log().Count("sprites/relative.svg"), 1);
  // Pixels per unit applies to each load: the same 256 pixel width gives 2.56 units at 100 and 1
  // unit at 256.
  EXPECT_NEAR(Sprite::Load("sprites/sized.svg", 256).Size().x, 1, 1e-6f);
}

TEST(SpriteRendererTest, InMemoryPixelsAreCheckedAndFindableById) {
  testworld::TestWorld w;
  // 2 x 2 pixels at 4 bytes each need 16 bytes; with 15 the sprite comes back empty and its id is
  // not registered.
  Sprite bad = Sprite::FromPixels("ad-icon", 2, 2, std::vector<std::uint8_t>(15));
  EXPECT_TRUE(bad.IsEmpty());
  EXPECT_EQ(w.Log().Count("ad-icon"), 1);
  EXPECT_EQ(Sprite::FindPixels("ad-icon"), nullptr);

  // Two pixels per unit make the 2 x 1 image 1 by 0.5 units.
  Sprite icon = Sprite::FromPixels("ad-icon", 2, 1, {255, 0, 0, 255, 0, 255, 0, 255}, 2);
  ASSERT_FALSE(icon.IsEmpty());
  EXPECT_EQ(icon.DrawKey(), "mem:ad-icon");
  EXPECT_EQ(icon.Size(), Vector2(1, 0.5f));
  auto px = Sprite::FindPixels("ad-icon");
  ASSERT_NE(px, nullptr);
  // Byte 1 of the second pixel, its green channel.
  EXPECT_EQ(px->rgba[4 + 1], 255);

  SpriteRenderer* r = Put("Icon", icon, 0);
  w.Step();
  ASSERT_NE(Draw::Current().FindSource("Icon"), nullptr);
  EXPECT_EQ(Draw::Current().FindSource("Icon")->sprite, "mem:ad-icon");

  // Once no sprite holds the pixels, the id finds nothing.
  px.reset();
  // The pixels have three holders: px, icon and the renderer's copy. Each must let go before the
  // lookup returns null, so the lookup itself doesn't keep them alive.
  icon = Sprite{};
  r->SetSprite(Sprite{});
  EXPECT_EQ(Sprite::FindPixels("ad-icon"), nullptr);
}

}  // namespace
}  // namespace engine
