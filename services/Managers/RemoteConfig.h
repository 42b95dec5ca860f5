#pragma once
// Process-wide ad flags: compiled-in defaults, partly replaced by remote values once they are fetched.
// Never saved; every launch starts from the defaults.

class RemoteConfig {
 public:
  static inline int camp_time_inter = 30;
  static inline int time_auto_inter = 100;
  static inline bool enable_banner_or_native = false;
  static inline bool enable_banner_admob_or_max = true;
  static inline bool enable_mrec_or_native = true;
  static inline bool enable_inter_or_appopen = true;
  static inline int idNative = 0;
  static inline bool openGame = true;
  static inline int camp_time_inter_reward = 100;
  static inline bool autoClick = false;
  static inline bool showPopupReward = false;

  // Puts every flag back to its default; run once at launch (and by tests between runs).
  static void ResetToDefaults();
};
