/*
 * Restores the shared ad flags by assigning each its default, which must stay equal to the
 * in-class initialiser in RemoteConfig.h.
 */
#include "services/Managers/RemoteConfig.h"

void RemoteConfig::ResetToDefaults() {
  camp_time_inter = 30;
  time_auto_inter = 100;
  enable_banner_or_native = false;
  enable_banner_admob_or_max = true;
  enable_mrec_or_native = true;
  enable_inter_or_appopen = true;
  idNative = 0;
  openGame = true;
  camp_time_inter_reward = 100;
  autoClick = false;
  showPopupReward = false;
}
