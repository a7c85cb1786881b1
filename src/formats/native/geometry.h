#pragma once

#include <optional>

// What the native readers derive from measured points. Lengths are in mm, angles in degrees.
namespace veltra::formats {

// Whether a cornea can have this radius of curvature.
constexpr bool is_corneal_radius(double radius) {
  return radius >= 4 && radius <= 15;
}

// From 0 up to, but without, 180.
double normalise_axis(double degrees);

// The least-squares conic d² = a·z + b·z² through points of a meridian.
class ConicFit {
 public:
  void add(double distance, double height);

  // The same, for a finite point within 4 mm of the centre. Others are left out.
  void add_if_central(double distance, double height);

  // To 3 decimals, and negative for an oblate shape. Nothing with fewer than 8 points, or when the
  // conic is no cornea.
  std::optional<double> eccentricity() const;

 private:
  int count_ = 0;
  double z2_ = 0;  // Sums of powers of the height, and of their products with d².
  double z3_ = 0;
  double z4_ = 0;
  double d2z_ = 0;
  double d2z2_ = 0;
};

// Rebuilds the heights of one half-meridian from its axial radii, by integrating the slope outwards.
class HeightProfile {
 public:
  enum class Start {
    AtApex,   // The first point is integrated from the centre.
    OnSphere  // The first point lies on the sphere of its own radius.
  };

  explicit HeightProfile(Start start) : started_(start == Start::AtApex) {}

  // The height of the next point, which must satisfy 0 < distance < axial_radius.
  double advance(double distance, double axial_radius);

 private:
  bool started_;
  double distance_ = 0;
  double slope_ = 0;
  double height_ = 0;
};

}  // namespace veltra::formats
