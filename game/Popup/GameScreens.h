#pragma once
// Taps on the target pause while a game screen (shop, skin gallery, new-skin popup, settings) is open. Screens can
// stack — a level reached by income opens the new-skin popup over the shop — so closing one resumes taps only when
// no other screen is still open and the tutorial is not guiding the player.
class GameScreens {
 public:
  // A screen opened: taps stop scoring.
  static void Opened();
  // A screen closed (its Instance already cleared): taps score again unless something above still pauses them.
  static void Closed();
  // Whether any game screen is open now.
  static bool AnyOpen();
};
