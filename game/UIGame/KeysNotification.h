#pragma once
// The notices the game can show: a key (for reference) and the message a player reads.

struct KeysNotification {
  struct Notice {
    const char* key;
    const char* message;
  };
  static constexpr Notice noti_fail_Ads{"noti_fail_Ads", "Ads not ready"};
  static constexpr Notice noti_claim_skin{"noti_claim_skin", "You have received a new skin!"};
};
