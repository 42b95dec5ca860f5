/*
 * Checks a distance comparison, a circle test and rounding to decimal digits. Compare takes its
 * limit as a squared distance and InsideCircle as a plain radius, and both count the limit itself
 * as inside. Rounding runs through one table in both midpoint modes and on both vector types, then
 * through bad digit counts and through values that have no decimals to round.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Log.h"
#include "framework/extensions/Vector3Extension.h"

using engine::Vector2;
using engine::Vector3;

namespace {

TEST(Vector3ExtensionTest, CompareUsesTheSquaredDistance) {
  const Vector3 origin{0, 0, 0};
  const Vector3 half{0.5f, 0, 0};  // distance 0.5, squared 0.25
  EXPECT_TRUE(Vector3Extension::Compare(origin, half, 0.25)) << "the limit itself counts";
  EXPECT_FALSE(Vector3Extension::Compare(origin, half, 0.24));
  EXPECT_FALSE(Vector3Extension::Compare(origin, {2, 0, 0}, 3.0)) << "distance 2 is within 3, its square 4 is not";
  // A limit of zero still accepts identical points, because the limit is inclusive.
  EXPECT_TRUE(Vector3Extension::Compare({1, 2, 3}, {1, 2, 3}, 0.0));
  EXPECT_FALSE(Vector3Extension::Compare({0, 0, 0}, {0, 0, 0.1f}, 0.0)) << "z counts";
}

TEST(Vector3ExtensionTest, InsideCircleCountsAllAxesAndTheEdge) {
  const Vector3 center{1, 1, 0};
  EXPECT_TRUE(Vector3Extension::InsideCircle({1, 3, 0}, center, 2.0f)) << "on the edge";
  // Just past the edge: 2.01 squared is 4.0401, over the squared radius of 4.
  EXPECT_FALSE(Vector3Extension::InsideCircle({1, 3.01f, 0}, center, 2.0f));
  // x and y equal the centre's, so only z (2.5 squared is 6.25) can put this point outside; a flat
  // test would accept it.
  EXPECT_FALSE(Vector3Extension::InsideCircle({1, 1, 2.5f}, center, 2.0f)) << "far along z";
  EXPECT_TRUE(Vector3Extension::InsideCircle({2, 2, 1}, center, 2.0f));  // squared distance 3 <= 4
}

// An input with its expected result in each midpoint mode. The two results differ only for a true
// half whose even neighbour lies nearer zero: 2.5 gives 2 or 3, while 3.5 gives 4 in both modes.
struct RoundCase {
  float value;
  int digit;
  float toEven;
  float awayFromZero;
};

TEST(Vector3ExtensionTest, RoundHalvesToEvenByDefaultOrAwayFromZero) {
  const RoundCase cases[] = {
      {2.5f, 0, 2.0f, 3.0f},
      {3.5f, 0, 4.0f, 4.0f},
      {-2.5f, 0, -2.0f, -3.0f},
      {0.125f, 2, 0.12f, 0.13f},  // 0.125 is exact in binary: a true half
      {-0.375f, 2, -0.38f, -0.38f},
      {1.23456f, 3, 1.235f, 1.235f},
      {1.2344f, 3, 1.234f, 1.234f},
      {7.0f, 0, 7.0f, 7.0f},
      {123456.5f, 0, 123456.0f, 123457.0f},
  };
  for (const RoundCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " to " << c.digit << " digits");
    // The negated y runs each case with the opposite sign too, so rounding has to be symmetric
    // about zero.
    const Vector3 v{c.value, -c.value, c.value};
    const Vector3 even = Vector3Extension::Round(v, c.digit);
    EXPECT_EQ(even, (Vector3{c.toEven, -c.toEven, c.toEven}));
    EXPECT_EQ(Vector3Extension::Round(v, c.digit, MidpointRounding::ToEven), even);
    EXPECT_EQ(Vector3Extension::Round(v, c.digit, MidpointRounding::AwayFromZero),
              (Vector3{c.awayFromZero, -c.awayFromZero, c.awayFromZero}));

    const Vector2 flat{c.value, c.value};
    EXPECT_EQ(Vector3Extension::Round(flat, c.digit), (Vector2{c.toEven, c.toEven}));
    EXPECT_EQ(Vector3Extension::Round(flat, c.digit, MidpointRounding::AwayFromZero),
              (Vector2{c.awayFromZero, c.awayFromZero}));
  }
}

TEST(Vector3ExtensionTest, RoundWithABadDigitCountLeavesTheVectorAndSaysSo) {
  engine::LogCapture log;
  const Vector3 v{1.25f, 2.5f, -3.75f};
  EXPECT_EQ(Vector3Extension::Round(v, -1), v);
  EXPECT_EQ(Vector3Extension::Round(Vector2{1.25f, 2.5f}, 16), (Vector2{1.25f, 2.5f}));
  // Two bad calls, two errors: each refusal is logged once, not once per component.
  EXPECT_EQ(log.Texts(engine::LogLevel::Error).size(), 2u);
  EXPECT_TRUE(log.Contains("got -1"));
  EXPECT_TRUE(log.Contains("got 16"));
}

TEST(Vector3ExtensionTest, RoundLeavesValuesWithoutFractionalDigitsAlone) {
  const float huge = 3.0e20f;
  const Vector3 rounded = Vector3Extension::Round(Vector3{huge, INFINITY, NAN}, 2);
  EXPECT_EQ(rounded.x, huge);
  EXPECT_EQ(rounded.y, INFINITY);
  // NaN compares unequal even to itself, so EXPECT_EQ could not check this component.
  EXPECT_TRUE(std::isnan(rounded.z));
}

}  // namespace
