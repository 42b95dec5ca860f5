#pragma once
// The event records of the global dispatcher, one nested value type per event.
#include "framework/IEventParam.h"

struct EventDefine {
  EventDefine() = delete;

  struct OnUpdateCanvasButton : IEventParam {};
  struct OnUpdateCurrency : IEventParam {};
  struct OnScratchCharacter : IEventParam {};
  struct OnHoldObject : IEventParam {};
  struct OnStartGame : IEventParam {};
  struct OnWin : IEventParam {};
  struct OnLose : IEventParam {};
  struct OnRevive : IEventParam {};

  struct OnPause : IEventParam {
    constexpr OnPause() = default;
    constexpr explicit OnPause(bool isPause) : IsPause(isPause) {}
    bool IsPause = false;
  };
};
