/*
 * Turns the parsed levels, scene and shop JSON into plain structs, or into one error line if a
 * value breaks a rule. Each file's reader shares one ContentContext among its ObjectReaders, so
 * the first fault silences the reads after it and the half-filled struct is dropped at the end.
 * Checks between values run only while there is no fault, since afterwards the values are mere
 * defaults. LoadGameContent stops at the first file that fails and reads the scene before the
 * shop, which is checked against a number from it.
 */
#include "app/content/GameContent.h"

#include <filesystem>

#include <limits>
#include <map>

#include "game/Gameplay/ClickableObject.h"
#include "app/content/ContentReader.h"

namespace app {
namespace {

constexpr float kNoLimit = std::numeric_limits<float>::max();
constexpr float kMaxPosition = 100000;

// Ends a read: true without a fault, otherwise the kept line is copied out. `error` may be null
// for a caller that needs no text, and it stays untouched on success.
bool Finish(const ContentContext& context, std::string* error) {
  if (!context.Failed()) return true;
  if (error) *error = context.Error();
  return false;
}

}  // namespace

// The field list depends on the kind, so an icon on a label or a font size on a plain element is
// refused as unknown. Set at most one flag: with both, the list is the label's, which has no icon,
// while the icon is read all the same.
WidgetContent ReadWidget(ObjectReader& parent, const char* field, bool label, bool button) {
  WidgetContent w;
  ObjectReader r = label    ? parent.Object(field, {"anchor", "position", "size", "fontSize"})
                   : button ? parent.Object(field, {"anchor", "position", "size", "icon"})
                            : parent.Object(field, {"anchor", "position", "size"});
  w.anchor = r.Vector("anchor", 0, 1);
  w.position = r.Vector("position", -kMaxPosition, kMaxPosition);
  w.size = r.Vector("size", 0, kMaxPosition, true);
  if (label) w.fontSize = r.Float("fontSize", 0, 1000, true);
  if (button) w.icon = r.Asset("icon", "sprites/", ".svg");
  return w;
}

std::optional<LevelsContent> ReadLevels(const engine::Json& json, const std::string& file, std::string* error) {
  ContentContext context(file);
  LevelsContent out;
  ObjectReader root(context, "", &json, {"artSize", "pixelsPerUnit", "levels"});
  out.artSize = root.Vector("artSize", 0, kMaxPosition, true);
  out.pixelsPerUnit = root.Float("pixelsPerUnit", 0, 100000, true);
  // The pointers lead into `json`, which outlives this call. A fault gives an empty list, so the
  // loop below is then skipped.
  const auto levels = root.Array("levels", 1);
  bool startsUnlocked = false;
  for (std::size_t i = 0; i < levels.size() && root.Ok(); ++i) {
    // Element readers are made outside root, so their path is built by hand: a bad score in the
    // third entry is reported at levels[2].unlockScore.
    const std::string path = "levels[" + std::to_string(i) + "]";
    ObjectReader r(context, path, levels[i], {"level", "unlockScore", "artX1", "artX2", "artX4", "clickSprites"});
    LevelContent level;
    level.level = r.Int32("level", 1);
    // Lists need not be sorted: the game takes the last qualifying position.
    level.unlockScore = r.Int64("unlockScore", 0);
    level.artX1 = r.Asset("artX1", "sprites/", ".svg");
    level.artX2 = r.Asset("artX2", "sprites/", ".svg");
    level.artX4 = r.Asset("artX4", "sprites/", ".svg");
    const auto frames = r.Array("clickSprites");
    for (std::size_t k = 0; k < frames.size() && r.Ok(); ++k)
      level.clickSprites.push_back(
          r.AssetAt(r.PathOf("clickSprites") + "[" + std::to_string(k) + "]", *frames[k], "sprites/", ".svg"));
    // Negative scores are refused above, so testing for exactly 0 is enough. With scores 500, 0
    // and 2000 the flag turns true at the second level and stays true.
    startsUnlocked = startsUnlocked || level.unlockScore == 0;
    out.levels.push_back(std::move(level));
  }
  // Without a level at 0 a fresh player would be shown a locked skin.
  if (root.Ok() && !startsUnlocked)
    context.Fail("levels", "no level has unlockScore 0, so nothing is unlocked at the start");
  if (!Finish(context, error)) return std::nullopt;
  return out;
}

// A missing section is reported once and the reads on its empty reader stay quiet, so nothing has
// to be checked between sections. A new field must also go into the name list of its section, or
// files that use it are refused for an unknown field.
std::optional<SceneContent> ReadScene(const engine::Json& json, const std::string& file, std::string* error) {
  ContentContext context(file);
  SceneContent s;
  ObjectReader root(context, "", &json,
                    {"timeAutoClick", "firstItemCost", "camera", "slider", "target", "background", "music", "effects",
                     "tapEffect", "floatingText", "hud"});
  // The reward needs a positive length; an hour is far beyond any sensible reward.
  s.timeAutoClick = root.Int32("timeAutoClick", 1, 3600);
  // At 0 the tutorial would start before the player has tapped at all.
  s.firstItemCost = root.Int64("firstItemCost", 1);

  ObjectReader camera = root.Object("camera", {"orthographicSize"});
  s.cameraSize = camera.Float("orthographicSize", 0, 100000, true);

  ObjectReader slider = root.Object("slider", {"increasePerClick", "decreaseSpeed"});
  s.increasePerClick = slider.Float("increasePerClick", 0, 1, true);
  s.decreaseSpeed = slider.Float("decreaseSpeed", 0, 1000);

  ObjectReader target = root.Object("target", {"position", "restScale", "layer", "colliderRadius"});
  s.targetPosition = target.Vector("position", -kMaxPosition, kMaxPosition);
  // The range leaves the upper end open because the comparison below decides: 0.4 passes here and
  // is refused there. That comparison has no tolerance, and the number in its message is plain
  // text that must follow kRestScale.
  s.targetRestScale = target.Float("restScale", 0, kNoLimit, true);
  // A tap's squash always returns the target to this scale; any other rest scale would jump at the first tap.
  if (target.Ok() && s.targetRestScale != ClickableObject::kRestScale)
    context.Fail(target.PathOf("restScale"), "must be 0.35, the scale a tap's squash returns the target to");
  s.targetLayer = target.Int32("layer", 0, 31);
  s.targetColliderRadius = target.Float("colliderRadius", 0, kMaxPosition, true);

  ObjectReader bg = root.Object("background", {"normal", "x4", "size", "pixelsPerUnit"});
  s.backgroundNormal = bg.Asset("normal", "sprites/", ".svg");
  s.backgroundX4 = bg.Asset("x4", "sprites/", ".svg");
  s.backgroundSize = bg.Vector("size", 0, kMaxPosition, true);
  s.backgroundPixelsPerUnit = bg.Float("pixelsPerUnit", 0, 100000, true);

  ObjectReader music = root.Object("music", {"idle", "battle"});
  s.musicIdle = music.Asset("idle", "sounds/", ".wav");
  s.musicBattle = music.Asset("battle", "sounds/", ".wav");

  ObjectReader sfx = root.Object("effects", {"click", "buy", "itemCollected", "unlockLevel"});
  s.sfxClick = sfx.Asset("click", "sounds/", ".wav");
  s.sfxBuy = sfx.Asset("buy", "sounds/", ".wav");
  s.sfxItemCollected = sfx.Asset("itemCollected", "sounds/", ".wav");
  s.sfxUnlockLevel = sfx.Asset("unlockLevel", "sounds/", ".wav");

  ObjectReader tap =
      root.Object("tapEffect", {"sprite", "burstCount", "duration", "lifetime", "speed", "size", "gravity"});
  s.tapEffect.sprite = tap.Asset("sprite", "sprites/", ".svg");
  s.tapEffect.burstCount = tap.Int32("burstCount", 1, 500);
  s.tapEffect.duration = tap.Float("duration", 0, 10, true);
  // Range wants its two numbers in rising order or equal: [0.3, 0.6] passes and [0.6, 0.3] is a
  // fault. A lifetime or size may not start at 0, but a speed may.
  s.tapEffect.lifetime = tap.Range("lifetime", 0, 10, true);
  s.tapEffect.speed = tap.Range("speed", 0, 1000);
  s.tapEffect.size = tap.Range("size", 0, 100, true);
  s.tapEffect.gravity = tap.Float("gravity", -1000, 1000);

  ObjectReader text = root.Object("floatingText", {"fontSize", "rise", "fadeAfter"});
  s.floatingText.fontSize = text.Float("fontSize", 0, 1000, true);
  s.floatingText.rise = text.Float("rise", -kMaxPosition, kMaxPosition);
  // The text lives exactly ClickableObject::kTextLife; a fade that starts later would never be seen.
  s.floatingText.fadeAfter = text.Float("fadeAfter", 0, kNoLimit);
  // With a life of 0.7, a fade after 0.3 passes and one after 0.8 is a fault. The number in the
  // message must follow kTextLife.
  if (text.Ok() && s.floatingText.fadeAfter >= ClickableObject::kTextLife)
    context.Fail(text.PathOf("fadeAfter"), "must be below 0.7, the floating text's life");

  ObjectReader hud = root.Object(
      "hud", {"referenceResolution", "buttonSprite", "barFrame", "barFill", "score", "scorePerClick", "scorePerSecond",
              "multiplier", "powerBar", "autoClickText", "shop", "settings", "skins", "reward"});
  s.hud.referenceResolution = hud.Vector("referenceResolution", 0, kMaxPosition, true);
  s.hud.buttonSprite = hud.Asset("buttonSprite", "sprites/", ".svg");
  s.hud.barFrame = hud.Asset("barFrame", "sprites/", ".svg");
  s.hud.barFill = hud.Asset("barFill", "sprites/", ".svg");
  // The flags are label, then button: texts pass true and false, icon buttons false and true. The
  // power bar passes false twice and so takes neither a font size nor an icon.
  s.hud.score = ReadWidget(hud, "score", true, false);
  s.hud.scorePerClick = ReadWidget(hud, "scorePerClick", true, false);
  s.hud.scorePerSecond = ReadWidget(hud, "scorePerSecond", true, false);
  s.hud.multiplier = ReadWidget(hud, "multiplier", true, false);
  s.hud.powerBar = ReadWidget(hud, "powerBar", false, false);
  s.hud.autoClickText = ReadWidget(hud, "autoClickText", true, false);
  s.hud.shop = ReadWidget(hud, "shop", false, true);
  s.hud.settings = ReadWidget(hud, "settings", false, true);
  s.hud.skins = ReadWidget(hud, "skins", false, true);
  s.hud.reward = ReadWidget(hud, "reward", false, true);

  if (!Finish(context, error)) return std::nullopt;
  return s;
}

std::optional<ShopContent> ReadShop(const engine::Json& json, const std::string& file, std::int64_t firstItemCost,
                                    std::string* error) {
  ContentContext context(file);
  ShopContent out;
  ObjectReader root(context, "", &json, {"items"});
  const auto items = root.Array("items", 1);
  // Serves the duplicate check and the search for item 1 after the loop. emplace does not
  // overwrite, so with id 3 at items[0] and again at items[4] the message names items[0].
  std::map<std::int32_t, std::size_t> seen;  // id → first position
  for (std::size_t i = 0; i < items.size() && root.Ok(); ++i) {
    const std::string path = "items[" + std::to_string(i) + "]";
    ObjectReader r(context, path, items[i], {"id", "itemname", "desc", "icon", "cost", "value", "type"});
    ShopItemContent item;
    item.id = r.Int32("id", 1);
    // Allowed by the shop (the two would share one purchase counter), but never what a designer means.
    if (r.Ok() && !seen.emplace(item.id, i).second)
      context.Fail(r.PathOf("id"), std::to_string(item.id) + " is already the id of items[" +
                                       std::to_string(seen[item.id]) + "]; each item keys its own purchase counter");
    item.itemname = r.Text("itemname", true);
    item.desc = r.Text("desc", false);
    item.icon = r.AssetOrNull("icon", "sprites/", ".svg");
    item.cost = r.Int64("cost", 1);
    item.value = r.Int64("value", 1);
    // Choice returns a position, so the order of the names matters: ScorePerClick is 0 and gives
    // false, ScorePerSecond is 1 and gives true.
    item.perSecond = r.Choice("type", {"ScorePerClick", "ScorePerSecond"}) == 1;
    // Ties only item 1 to the scene: with a firstItemCost of 75, item 1 at 80 is a fault, while
    // item 2 may cost 80.
    if (r.Ok() && item.id == 1 && item.cost != firstItemCost)
      context.Fail(r.PathOf("cost"), "must equal firstItemCost of scene.json (" + std::to_string(firstItemCost) +
                                         "), the score at which the tutorial sends the player to buy item 1; got " +
                                         std::to_string(item.cost));
    out.items.push_back(std::move(item));
  }
  if (root.Ok() && !seen.count(1)) context.Fail("items", "no item has id 1, the first purchase the tutorial leads to");
  if (!Finish(context, error)) return std::nullopt;
  return out;
}

std::optional<GameContent> LoadGameContent(const std::string& assetDir, std::string* error,
                                           const std::string& contentDir) {
  // Chooses file by file, so a folder holding only shop.json is combined with the game's own
  // scene, and item 1 is then checked against that scene's cost.
  auto path = [&](const char* name) {
    std::error_code ec;
    const std::string own = contentDir + "/" + name;
    // The error_code overload turns a failed lookup into a fallback to the game's file instead of
    // an exception. A file that exists but is broken gets no fallback: its fault ends the load.
    if (!contentDir.empty() && std::filesystem::is_regular_file(own, ec)) return own;
    return assetDir + "/data/" + name;
  };
  GameContent content;
  {
    const std::string file = path("levels.json");
    // Covers only reading and parsing. ReadLevels makes its own context for the same file name and
    // fills `error` itself, so its failure needs no Finish here.
    ContentContext context(file);
    auto json = ReadContentFile(file, context);
    if (!json) {
      Finish(context, error);
      return std::nullopt;
    }
    auto levels = ReadLevels(*json, file, error);
    if (!levels) return std::nullopt;
    content.levels = std::move(*levels);
  }
  {
    const std::string file = path("scene.json");
    ContentContext context(file);
    auto json = ReadContentFile(file, context);
    if (!json) {
      Finish(context, error);
      return std::nullopt;
    }
    auto scene = ReadScene(*json, file, error);
    if (!scene) return std::nullopt;
    content.scene = std::move(*scene);
  }
  {
    const std::string file = path("shop.json");
    ContentContext context(file);
    auto json = ReadContentFile(file, context);
    if (!json) {
      Finish(context, error);
      return std::nullopt;
    }
    // Needs the scene stored just above, so this block has to stay after it.
    auto shop = ReadShop(*json, file, content.scene.firstItemCost, error);
    if (!shop) return std::nullopt;
    content.shop = std::move(*shop);
  }
  return content;
}

}  // namespace app
