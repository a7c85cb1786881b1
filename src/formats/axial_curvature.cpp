#include "formats/axial_curvature.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <vector>

namespace veltra::formats {
namespace {

using Samples = std::span<TopoPoint* const>;

bool has_curvature(const TopoPoint& point) {
  return point.curvature > 0 && std::isfinite(point.curvature) && point.distance >= 0 &&
         std::isfinite(point.distance);
}

// A meridian's curvature near the apex, a + b·d².
struct Centre {
  // Through the first sample and the first at twice its distance (or the last), or level with the first.
  explicit Centre(Samples samples) : a(samples[0]->curvature) {
    const TopoPoint& first = *samples[0];
    const auto further = std::ranges::find_if(
        samples, [&](const TopoPoint* point) { return point->distance >= 2 * first.distance; });
    const TopoPoint& next = further == samples.end() ? *samples.back() : **further;
    if (next.distance <= first.distance) return;
    b = (next.curvature - first.curvature) /
        (next.distance * next.distance - first.distance * first.distance);
    a = first.curvature - b * first.distance * first.distance;
  }

  // From the centre out to `distance`.
  double integral(double distance) const { return a * distance + b * std::pow(distance, 3) / 3; }
  double mean(double distance) const { return a + b * distance * distance / 3; }

  double a;
  double b = 0;
};

// The second divided difference of three samples of increasing distances.
double bend(const TopoPoint& a, const TopoPoint& b, const TopoPoint& c) {
  const double first = (b.curvature - a.curvature) / (b.distance - a.distance);
  const double second = (c.curvature - b.curvature) / (c.distance - b.distance);
  return (second - first) / (c.distance - a.distance);
}

// Between samples i - 1 and i: the trapezoid, bent by the parabola through a third sample, the one
// before when there is one.
double between(Samples samples, std::size_t i) {
  const TopoPoint& left = *samples[i - 1];
  const TopoPoint& right = *samples[i];
  const double width = right.distance - left.distance;
  const double trapezoid = width * (left.curvature + right.curvature) / 2;
  if (width <= 0) return trapezoid;
  if (i >= 2 && samples[i - 2]->distance < left.distance) {
    return trapezoid - bend(*samples[i - 2], left, right) * std::pow(width, 3) / 6;
  }
  if (i + 1 < samples.size() && samples[i + 1]->distance > right.distance) {
    return trapezoid - bend(left, right, *samples[i + 1]) * std::pow(width, 3) / 6;
  }
  return trapezoid;
}

void convert_meridian(std::vector<TopoPoint*>& samples) {
  std::ranges::stable_sort(samples, {}, [](const TopoPoint* point) { return point->distance; });
  const Centre centre(samples);
  std::vector<double> integrals(samples.size());
  integrals[0] = centre.integral(samples[0]->distance);
  for (std::size_t i = 1; i < samples.size(); ++i) integrals[i] = integrals[i - 1] + between(samples, i);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (samples[i]->distance > 0) samples[i]->curvature = integrals[i] / samples[i]->distance;
  }
}

}  // namespace

void tangential_to_axial(std::span<TopoPoint> points) {
  std::map<std::uint64_t, std::vector<TopoPoint*>> meridians;
  for (TopoPoint& point : points) {
    if (has_curvature(point)) meridians[point.meridian].push_back(&point);
  }
  for (auto& [meridian, samples] : meridians) convert_meridian(samples);
}

}  // namespace veltra::formats
