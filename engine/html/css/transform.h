// The functions of the transform property: translation, rotation, scaling, skew and matrix.
// Each multiplies itself into an affine matrix for an element, compares, hashes, blends
// and writes itself back as CSS text and as a script value. Angles are radians.
#pragma once

#include <cstdint>

#include "gool/affine_matrix.h"
#include "html/css/length.h"
#include "tool/containers/array.h"
#include "tool/resource.h"
#include "tool/value/value.h"

namespace html {

class element;
class view;

class transform_t : public tool::resource {
public:
  enum kind_code : int { translation = 0, rotation = 1, scaling = 2, skew = 3, matrix = 4 };

  virtual int type_code() const = 0;
  virtual void apply(view* v, element* e, gool::affine_matrix& m) const = 0;
  virtual tool::handle<transform_t> make_default() const = 0;
  virtual tool::handle<transform_t> clone() const = 0;
  virtual bool equals(const transform_t& other) const = 0;
  // Sets this object's values between from and to at t; from and to of another kind leave it.
  virtual void interpolate(view* v, element* e, const transform_t& from, const transform_t& to, float t) = 0;
  virtual tool::ustring to_css_text() const = 0;
  virtual tool::value to_value() const = 0;
  virtual uint32_t hash() const = 0;
};

class x_translation : public transform_t {
public:
  int type_code() const override { return translation; }
  void apply(view* v, element* e, gool::affine_matrix& m) const override;
  tool::handle<transform_t> make_default() const override { return new x_translation; }
  tool::handle<transform_t> clone() const override { return new x_translation(*this); }
  bool equals(const transform_t& other) const override;
  void interpolate(view* v, element* e, const transform_t& from, const transform_t& to, float t) override;
  tool::ustring to_css_text() const override;
  tool::value to_value() const override;
  uint32_t hash() const override { return y.hash() + x.hash(); }

  length x = length::make_ppx(0), y = length::make_ppx(0);
};

class x_rotation : public transform_t {
public:
  int type_code() const override { return rotation; }
  void apply(view* v, element* e, gool::affine_matrix& m) const override;
  tool::handle<transform_t> make_default() const override { return new x_rotation; }
  tool::handle<transform_t> clone() const override { return new x_rotation(*this); }
  bool equals(const transform_t& other) const override;
  void interpolate(view* v, element* e, const transform_t& from, const transform_t& to, float t) override;
  tool::ustring to_css_text() const override;
  tool::value to_value() const override;
  uint32_t hash() const override;

  float angle = 0;
  length origin_x, origin_y;
};

class x_scaling : public transform_t {
public:
  int type_code() const override { return scaling; }
  void apply(view* v, element* e, gool::affine_matrix& m) const override;
  tool::handle<transform_t> make_default() const override { return new x_scaling; }
  tool::handle<transform_t> clone() const override { return new x_scaling(*this); }
  bool equals(const transform_t& other) const override;
  void interpolate(view* v, element* e, const transform_t& from, const transform_t& to, float t) override;
  tool::ustring to_css_text() const override;
  tool::value to_value() const override;
  uint32_t hash() const override;

  float sx = 1, sy = 1;
};

class x_skew : public transform_t {
public:
  int type_code() const override { return skew; }
  void apply(view* v, element* e, gool::affine_matrix& m) const override;
  tool::handle<transform_t> make_default() const override { return new x_skew; }
  tool::handle<transform_t> clone() const override { return new x_skew(*this); }
  bool equals(const transform_t& other) const override;
  void interpolate(view* v, element* e, const transform_t& from, const transform_t& to, float t) override;
  tool::ustring to_css_text() const override;
  tool::value to_value() const override;
  uint32_t hash() const override;

  float ax = 0, ay = 0;
};

class x_matrix : public transform_t {
public:
  int type_code() const override { return matrix; }
  void apply(view* v, element* e, gool::affine_matrix& m) const override;
  tool::handle<transform_t> make_default() const override { return new x_matrix; }
  tool::handle<transform_t> clone() const override { return new x_matrix(*this); }
  bool equals(const transform_t& other) const override;
  // A matrix does not blend: it keeps its values.
  void interpolate(view*, element*, const transform_t&, const transform_t&, float) override {}
  tool::ustring to_css_text() const override;
  tool::value to_value() const override;
  uint32_t hash() const override;

  gool::affine_matrix values;
};

// The value of "transform": the functions in the order they apply.
class transforms : public tool::resource {
public:
  tool::chars get_type_name() const override { return tool::chars("html.transforms"); }
  // Item i, or null when out of range.
  const tool::handle<transform_t>& at(int64_t i) const;
  void apply(view* v, element* e, gool::affine_matrix& m) const;
  // Each item's default-constructed sibling: what the list blends from when none is set.
  tool::handle<transforms> neutral() const;
  tool::handle<transforms> clone() const;
  // The same count and the same kind at every position, so the lists blend item by item.
  bool same_shape(const transforms& other) const;
  // Item by item in order; a null other stands for this list's neutral list.
  bool equals(const transforms* other) const;

  tool::array<tool::handle<transform_t>> items;
};

// Whole degrees of an angle in radians, truncated toward zero and saturated.
int32_t whole_degrees(float radians);

}  // namespace html
