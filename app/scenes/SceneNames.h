/*
 * Gives node names as constants, so that code which builds a node and code which looks for it
 * spell it the same way. The constants hold no state and need no set-up: they are compile-time
 * pointers to string literals, and inline lets many source files include them while sharing one
 * definition. A misspelt constant stops the build, where a misspelt literal would just be another
 * name. Constant and text often differ, so search for both before changing either.
 */
#pragma once
// Names of the game scene's nodes, shared by the scene, its templates, the front ends and the tests (draw commands
// carry their node's name as their source).
namespace app::names {

inline constexpr const char* kGameScene = "Game";
// The text is "Loading"; kLoadingScene below holds "LoadingScene", a separate name that cannot
// stand in for this one.
inline constexpr const char* kLoadingSceneName = "Loading";

// The loading scene and the persistent services placed in it.
inline constexpr const char* kLoadingCanvas = "LoadingCanvas";
inline constexpr const char* kLoadingTitle = "LoadingTitle";
inline constexpr const char* kLoadingBar = "LoadingBar";
inline constexpr const char* kLoadingFill = "LoadingFill";
inline constexpr const char* kLoadingLabel = "LoadingLabel";
inline constexpr const char* kLoadingScene = "LoadingScene";
inline constexpr const char* kAdmobAdsManager = "AdmobAdsManager";
inline constexpr const char* kFirebaseManager = "FirebaseManager";
inline constexpr const char* kUmpManager = "UMPManager";

// The constant says Service where its text says Manager, as with kAdsService and kMaxAdsService; a
// search for the text alone misses the uses of the constant.
inline constexpr const char* kDataService = "DataManager";
inline constexpr const char* kAdsService = "AdsManager";
inline constexpr const char* kAutoClick = "AutoClickController";
inline constexpr const char* kNotification = "Notification";
// Just "Banner"; the BannerNative names further down are separate texts.
inline constexpr const char* kNotificationBanner = "Banner";
inline constexpr const char* kNotificationText = "NotificationText";
inline constexpr const char* kBtnRewardFace = "BtnRewardFace";  // the part of the reward button its animation moves
inline constexpr const char* kMaxAdsService = "MaxAdsManager";
inline constexpr const char* kCamera = "Main Camera";
inline constexpr const char* kBackground = "Background";
inline constexpr const char* kTarget = "Target";
inline constexpr const char* kGameManager = "GameManager";
inline constexpr const char* kAudio = "Audio";
inline constexpr const char* kNativeAdsManager = "OrvaneNativeAdsManager";
inline constexpr const char* kBannerNativeAds = "BannerNativeAds";
inline constexpr const char* kBannerNativeManager = "BannerNativeManager";

inline constexpr const char* kHud = "HUD";
inline constexpr const char* kFloatingTexts = "FloatingTexts";
inline constexpr const char* kScore = "Score";
inline constexpr const char* kScorePerClick = "ScorePerClick";
inline constexpr const char* kScorePerSecond = "ScorePerSecond";
inline constexpr const char* kPowerBar = "PowerBar";
inline constexpr const char* kPowerFill = "PowerFill";
inline constexpr const char* kMultiplier = "Multiplier";
inline constexpr const char* kTextAutoClick = "TextAutoClick";
inline constexpr const char* kBtnShop = "BtnShop";
inline constexpr const char* kBtnSetting = "BtnSetting";
inline constexpr const char* kBtnSkin = "BtnSkin";
inline constexpr const char* kBtnReward = "BtnReward";
inline constexpr const char* kIcon = "Icon";

inline constexpr const char* kPopups = "Popups";
inline constexpr const char* kSubPopups = "SubPopups";
inline constexpr const char* kTutorial = "Tutorial";
inline constexpr const char* kHandPos1 = "HandPos1";
inline constexpr const char* kHandPos2 = "HandPos2";
inline constexpr const char* kHandPos3 = "HandPos3";
inline constexpr const char* kInputBlocker = "InputBlocker";

inline constexpr const char* kClickCfx = "ClickCfx";
// "TextScore" here and "Score" in kScore are two different names.
inline constexpr const char* kTextScore = "TextScore";

}  // namespace app::names
