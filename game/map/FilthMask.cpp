#include "game/map/FilthMask.h"

#include <array>
#include <cmath>

#include "game/map/FilthManager.h"

namespace game {

using engine::Vector2;
using engine::Vector3;

namespace {
// The mask pixel (continuous) at the middle of the disc of offset (0, 0): its block's
// lower-left pixel plus the disc's centre, 66.5 pixels in, plus half a pixel.
constexpr double kMiddleX = 463.0 + 67.0;
constexpr double kMiddleY = 478.0 + 67.0;

double Det3(const std::array<std::array<double, 3>, 3>& m) {
  return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
         m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
         m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}
}  // namespace

std::optional<MaskMap::Rows> MaskMap::UvRows() const {
  // (ox, oy) = inverse(axisX axisY) * (world - origin), then pixels, then uv.
  const double a = axisX.x, b = axisY.x, c = axisX.y, d = axisY.y;
  const double det = a * d - b * c;
  if (std::fabs(det) < 1e-9) return std::nullopt;
  const double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
  const double w = FilthManager::_width, size = FilthManager::kMaskSize;
  const auto row = [&](double p, double q, double middle) {
    // ox = p * (x - origin.x) + q * (z - origin.y)
    const double k = w / size;
    return Vector3(static_cast<float>(k * p), static_cast<float>(k * q),
                   static_cast<float>(k * (-p * origin.x - q * origin.y) + middle / size));
  };
  return Rows{row(ia, ib, kMiddleX), row(ic, id, kMiddleY)};
}

std::optional<Vector2> MaskMap::Uv(Vector2 world) const {
  const std::optional<Rows> r = UvRows();
  if (!r) return std::nullopt;
  return Vector2(r->u.x * world.x + r->u.y * world.y + r->u.z,
                 r->v.x * world.x + r->v.y * world.y + r->v.z);
}

std::optional<MaskMap> FitMaskMap(int mapId, const std::vector<Vector2>& centres) {
  const std::size_t n = centres.size();
  if (n < 2) return std::nullopt;
  std::vector<std::array<double, 2>> offsets;
  for (std::size_t i = 0; i < n; ++i) {
    float ox = 0, oy = 0;
    FilthManager::GetOffset(mapId, static_cast<int>(i) + 1, ox, oy);
    offsets.push_back({ox, oy});
  }
  // Normal equations of world = origin + ox * axisX + oy * axisY, one per world axis.
  std::array<std::array<double, 3>, 3> m{};
  std::array<std::array<double, 3>, 2> rhs{};
  for (std::size_t i = 0; i < n; ++i) {
    const std::array<double, 3> x = {1.0, offsets[i][0], offsets[i][1]};
    const double world[2] = {centres[i].x, centres[i].y};
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 3; ++c) m[r][c] += x[r] * x[c];
      for (int k = 0; k < 2; ++k) rhs[k][r] += x[r] * world[k];
    }
  }
  const double det = Det3(m);
  if (std::fabs(det) > 1e-9) {
    std::array<std::array<double, 3>, 2> sol{};
    for (int k = 0; k < 2; ++k)
      for (int col = 0; col < 3; ++col) {
        auto mc = m;
        for (int r = 0; r < 3; ++r) mc[r][col] = rhs[k][r];
        sol[k][col] = Det3(mc) / det;
      }
    const auto f = [](double v) { return static_cast<float>(v); };
    return MaskMap{
        {f(sol[0][0]), f(sol[1][0])}, {f(sol[0][1]), f(sol[1][1])}, {f(sol[0][2]), f(sol[1][2])}};
  }
  // Offsets along one line: fit that line's direction, then turn it for the other axis.
  double mo[2] = {0, 0}, mw[2] = {0, 0};
  for (std::size_t i = 0; i < n; ++i)
    for (int k = 0; k < 2; ++k)
      mo[k] += offsets[i][k] / n, mw[k] += (k ? centres[i].y : centres[i].x) / n;
  double dir[2] = {0, 0}, sxx = 0, sxy = 0, syy = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double dx = offsets[i][0] - mo[0], dy = offsets[i][1] - mo[1];
    sxx += dx * dx, sxy += dx * dy, syy += dy * dy;
  }
  // The offsets' own direction (unit) and each point's distance along it.
  const double len = std::sqrt(sxx + syy);
  if (len < 1e-9) return std::nullopt;
  const bool alongX = sxx >= syy;
  dir[0] = alongX ? 1.0 : sxy / syy;
  dir[1] = alongX ? sxy / sxx : 1.0;
  const double dl = std::hypot(dir[0], dir[1]);
  dir[0] /= dl, dir[1] /= dl;
  double ss = 0, swx = 0, swz = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double s = (offsets[i][0] - mo[0]) * dir[0] + (offsets[i][1] - mo[1]) * dir[1];
    ss += s * s;
    swx += s * (centres[i].x - mw[0]);
    swz += s * (centres[i].y - mw[1]);
  }
  // World per unit along the line, and its quarter turn for the perpendicular.
  const double gx = swx / ss, gz = swz / ss;
  const double hx = -gz, hz = gx;
  // axisX, axisY from the line's frame (dir, its left normal) back to the offset axes.
  const double ax = gx * dir[0] - hx * dir[1], az = gz * dir[0] - hz * dir[1];
  const double bx = gx * dir[1] + hx * dir[0], bz = gz * dir[1] + hz * dir[0];
  const double ox = mw[0] - ax * mo[0] - bx * mo[1], oz = mw[1] - az * mo[0] - bz * mo[1];
  const auto f = [](double v) { return static_cast<float>(v); };
  return MaskMap{{f(ox), f(oz)}, {f(ax), f(az)}, {f(bx), f(bz)}};
}

}  // namespace game
