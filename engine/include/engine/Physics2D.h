#pragma once
// 2D hit tests against colliders: which collider contains a point, and which one a ray meets first.
//
// A collider takes part only while it is live: enabled, on a node active in the hierarchy, and not asked to
// be destroyed. Its shape is placed by its node: the centre is the node's transform of `offset`, sizes are
// multiplied by the node's lossy scale, boxes turn with the node.
//
// Several colliders under the point (or met at the same distance): the one drawn on top wins.
// | compared first  | the sortingOrder of a Renderer on the collider's node (0 without one), higher wins |
// | then            | scene order: the later node in the tree (children after parents), later wins       |
// | then            | the later collider on the same node                                                |
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Math.h"

namespace engine {

// A set of the 32 node layers.
struct LayerMask {
  int value = 0;

  constexpr LayerMask() = default;
  constexpr LayerMask(int bits) : value(bits) {}  // NOLINT: a mask reads as its bits, as in layer tests
  constexpr operator int() const { return value; }

  // The mask of the given layers (0..31); a layer outside that range is left out.
  template <class... Layers>
  static constexpr LayerMask GetMask(Layers... layers) {
    std::uint32_t bits = 0;
    ((bits |= (layers >= 0 && layers <= 31) ? (1u << layers) : 0u), ...);
    return LayerMask(static_cast<int>(bits));
  }
  static constexpr LayerMask Everything() { return LayerMask(-1); }
  static constexpr LayerMask Nothing() { return LayerMask(0); }
  constexpr bool Contains(int layer) const {
    return layer >= 0 && layer <= 31 && ((static_cast<std::uint32_t>(value) >> layer) & 1u) != 0;
  }
};

class Collider2D : public Component {
 public:
  ~Collider2D() override;

  // Whether the shape, placed in the world, contains the point (borders included).
  virtual bool OverlapPoint(Vector2 point) const = 0;
  // Where the segment origin + direction × t, t in [0, maxT], first meets the shape: t and the surface normal.
  // A segment starting inside meets it at t = 0 with the normal against the direction.
  virtual bool IntersectSegment(Vector2 origin, Vector2 direction, float maxT, float& t, Vector2& normal) const = 0;
  // The centre of the placed shape.
  Vector2 WorldCenter() const;

  Vector2 offset{};

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

class CircleCollider2D : public Collider2D {
 public:
  // The placed radius: radius × the larger of the node's absolute x and y scale.
  float WorldRadius() const;
  bool OverlapPoint(Vector2 point) const override;
  bool IntersectSegment(Vector2 origin, Vector2 direction, float maxT, float& t, Vector2& normal) const override;

  float radius = 0.5f;
};

class BoxCollider2D : public Collider2D {
 public:
  // The placed size: size × the node's absolute scale.
  Vector2 WorldSize() const;
  bool OverlapPoint(Vector2 point) const override;
  bool IntersectSegment(Vector2 origin, Vector2 direction, float maxT, float& t, Vector2& normal) const override;

  Vector2 size{1, 1};
};

struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Vector2 point{};
  Vector2 normal{};
  float distance = 0;
  float fraction = 0;  // distance / the ray's length (0 for point queries and endless rays)

  explicit operator bool() const { return collider != nullptr; }
};

class Physics2D {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  // The first collider on `layerMask` that the ray from `origin` along `direction` meets within `distance`.
  // A zero direction or a zero distance asks for a collider containing `origin`. A negative or NaN distance,
  // or a non-finite origin, is refused with an error and hits nothing.
  static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = kInfinity,
                              int layerMask = LayerMask::Everything());
  // The collider on `layerMask` containing `point`, drawn on top; nullptr when none.
  static Collider2D* OverlapPoint(Vector2 point, int layerMask = LayerMask::Everything());
  // Every live collider on `layerMask` containing `point`, the one on top first.
  static std::vector<Collider2D*> OverlapPointAll(Vector2 point, int layerMask = LayerMask::Everything());
};

// The current engine's live colliders (in the order they became live).
class Physics2DSystem : public EngineSystem {
 public:
  const std::vector<Collider2D*>& Colliders() const { return live_; }

 private:
  friend class Collider2D;
  void Add(Collider2D* c);
  void Remove(Collider2D* c);
  std::vector<Collider2D*> live_;
};

}  // namespace engine
