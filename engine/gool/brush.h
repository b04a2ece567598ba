// Paint sources that a surface fills or strokes with. The back ends keep their native brushes
// in a cache keyed by get_hash and equals, so equal brushes must hash equally.
#pragma once

#include <cstdint>

#include "gool/affine_matrix.h"
#include "gool/color.h"
#include "gool/color_stop.h"
#include "gool/geom.h"
#include "tool/containers/array.h"
#include "tool/resource.h"

namespace gool {

class graphics;
class image;

class brush : public tool::resource_x<brush> {
public:
  enum type_code : int { gradient = 0, solid = 1, linear = 2, radial = 3, tile = 4 };

  virtual int get_type() const = 0;
  virtual uint32_t get_hash() = 0;
  virtual void apply_as_fill(graphics* g) = 0;
  virtual void apply_as_stroke(graphics* g) = 0;
  virtual affine_matrix get_transform() const = 0;
  virtual void set_transform(const affine_matrix& m) = 0;
  virtual bool is_gradient() const = 0;
  virtual bool equals(const brush* other) const = 0;
};

// One colour everywhere; equal colours make equal brushes.
class solid_brush : public brush {
public:
  explicit solid_brush(argb color) : color_(color) {}

  int get_type() const override { return solid; }
  // The type plus the colour in its packed form.
  uint32_t get_hash() override { return uint32_t(solid) + packed_from_argb(color_); }
  void apply_as_fill(graphics* g) override;
  void apply_as_stroke(graphics* g) override;
  affine_matrix get_transform() const override { return {}; }
  void set_transform(const affine_matrix&) override {}
  bool is_gradient() const override { return false; }
  bool equals(const brush* other) const override {
    return other && other->get_type() == solid && static_cast<const solid_brush*>(other)->color_ == color_;
  }

  argb color() const { return color_; }

private:
  argb color_;
};

// The two gradients share their transform, colour stops and the hash and equality over those
// and the numbers of their geometry.
class gradient_brush : public brush {
public:
  int get_type() const override { return gradient; }
  // Computed on first request and kept.
  uint32_t get_hash() override;
  void apply_as_fill(graphics* g) override;
  void apply_as_stroke(graphics* g) override;
  affine_matrix get_transform() const override { return transform_; }
  void set_transform(const affine_matrix& m) override { transform_ = m; }
  bool is_gradient() const override { return true; }
  bool equals(const brush* other) const override;

  tool::array<color_stop>& stops() { return stops_; }
  const tool::array<color_stop>& stops() const { return stops_; }

protected:
  // The numbers that place the gradient.
  virtual tool::slice<float> geometry() const = 0;

private:
  affine_matrix transform_;
  tool::array<color_stop> stops_;
  int64_t hash_ = -1;
};

class linear_brush : public gradient_brush {
public:
  linear_brush() = default;
  linear_brush(pointf start, pointf end) : points_{start.x, start.y, end.x, end.y} {}

  int get_type() const override { return linear; }
  void apply_as_fill(graphics* g) override;
  void apply_as_stroke(graphics* g) override;

  pointf start() const { return {points_[0], points_[1]}; }
  pointf end() const { return {points_[2], points_[3]}; }

protected:
  tool::slice<float> geometry() const override { return {points_, 4}; }

private:
  float points_[4] = {};
};

// Its six numbers are laid out by its creators and read by the back ends.
class radial_brush : public gradient_brush {
public:
  radial_brush() = default;
  explicit radial_brush(const float (&numbers)[6]) {
    for (int i = 0; i < 6; ++i) numbers_[i] = numbers[i];
  }

  int get_type() const override { return radial; }
  void apply_as_fill(graphics* g) override;
  void apply_as_stroke(graphics* g) override;

  float* numbers() { return numbers_; }
  const float* numbers() const { return numbers_; }

protected:
  tool::slice<float> geometry() const override { return {numbers_, 6}; }

private:
  float numbers_[6] = {};
};

// An image repeated over the area filled (nothing without an image); as a stroke it does
// nothing. Equal when both hold the same image.
class tile_brush : public brush {
public:
  explicit tile_brush(image* img);
  ~tile_brush() override;

  int get_type() const override { return tile; }
  uint32_t get_hash() override;
  void apply_as_fill(graphics* g) override;
  void apply_as_stroke(graphics*) override {}
  affine_matrix get_transform() const override { return {}; }
  void set_transform(const affine_matrix&) override {}
  bool is_gradient() const override { return false; }
  bool equals(const brush* other) const override;

  image* get_image() const { return image_.ptr(); }

private:
  tool::handle<image> image_;
};

}  // namespace gool
