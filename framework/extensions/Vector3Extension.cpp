/*
 * Compares vectors by squared distance and rounds their components to a number of decimal digits.
 * Round checks the digit before anything else, because it indexes the power table. Each component
 * is then scaled up as a double, rounded to an integer and scaled back.
 */
#include "framework/extensions/Vector3Extension.h"

#include <cmath>
#include <string>

#include "engine/Log.h"

namespace {

constexpr int kMaxDigits = 15;
constexpr double kPowersOf10[kMaxDigits + 1] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
// At or above this a double has no fractional digits left to round.
constexpr double kRoundLimit = 1e16;

double RoundInteger(double value, MidpointRounding rounding) {
  const double away = std::round(value);
  if (rounding == MidpointRounding::AwayFromZero) return away;
  if (std::fabs(value - std::trunc(value)) != 0.5) return away;
  // 2.5 halves to 1.25, rounds to 1 and gives 2; 3.5 halves to 1.75, rounds to 2 and gives 4.
  return 2.0 * std::round(value / 2.0);  // a half: take the even neighbour
}

float RoundComponent(float component, int digit, MidpointRounding rounding) {
  double value = component;
  if (!(std::fabs(value) < kRoundLimit)) return component;  // also lets NaN and infinities through unchanged
  const double power = kPowersOf10[digit];
  // With one digit, 1.25 becomes 12.5, then 12 or 13 by the rule, and returns as 1.2 or 1.3.
  value = RoundInteger(value * power, rounding) / power;
  return static_cast<float>(value);
}

bool DigitsValid(int digit) {
  if (digit >= 0 && digit <= kMaxDigits) return true;
  engine::Log::Error("Vector3Extension.Round: digit must be between 0 and 15, got " + std::to_string(digit) +
                     "; the vector is left unrounded.");
  return false;
}

}  // namespace

bool Vector3Extension::Compare(engine::Vector3 v1, engine::Vector3 v2, double epsilon) {
  // epsilon bounds the squared distance: 0.01 accepts points up to 0.1 apart.
  return static_cast<double>((v1 - v2).SqrMagnitude()) <= epsilon;
}

bool Vector3Extension::InsideCircle(engine::Vector3 v, engine::Vector3 center, float radius) {
  // z counts too, so this tests a sphere, border included; the sign of radius is lost in the
  // square.
  return (v - center).SqrMagnitude() <= radius * radius;
}

engine::Vector3 Vector3Extension::Round(engine::Vector3 vector3, int digit, MidpointRounding rounding) {
  if (!DigitsValid(digit)) return vector3;
  return {RoundComponent(vector3.x, digit, rounding), RoundComponent(vector3.y, digit, rounding),
          RoundComponent(vector3.z, digit, rounding)};
}

engine::Vector2 Vector3Extension::Round(engine::Vector2 vector3, int digit, MidpointRounding rounding) {
  if (!DigitsValid(digit)) return vector3;
  return {RoundComponent(vector3.x, digit, rounding), RoundComponent(vector3.y, digit, rounding)};
}
