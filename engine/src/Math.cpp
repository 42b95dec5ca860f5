/*
 * Builds a rotation from a view direction and rotates vectors by a quaternion.
 */
#include "engine/Math.h"

namespace engine {

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  Vector3 f = Normalized(forward);
  if (f.SqrMagnitude() == 0) return Identity();
  Vector3 r = Normalized(Cross(up, f));
  // With up parallel to forward the cross product is zero, so the x axis stands in for up.
  if (r.SqrMagnitude() == 0) r = Normalized(Cross(Vector3{1, 0, 0}, f));
  Vector3 u = Cross(f, r);
  // Rotation matrix columns: r, u, f.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quaternion q;
  // Each branch divides by a component that is large enough, which keeps s away from zero.
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q;
}

Vector3 Quaternion::operator*(Vector3 v) const {
  Vector3 qv{x, y, z};
  // Expands q * v * q^-1 into two cross products, which holds for unit quaternions.
  Vector3 t = Cross(qv, v) * 2.0f;
  return v + t * w + Cross(qv, t);
}

}  // namespace engine
