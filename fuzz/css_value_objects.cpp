// Fuzzes the CSS value objects with fuzzed numbers: transforms applied, blended, printed and
// hashed; image filters run over a small bitmap; gradients normalised and blended; easing
// curves evaluated.
#include <cstdint>
#include <cstring>

#include "fuzz_bytes.h"
#include "gool/bitmap.h"
#include "gool/image_filters.h"
#include "html/css/easing.h"
#include "html/css/easing_curves.h"
#include "html/css/gradient.h"
#include "html/css/shadow_def.h"
#include "html/css/transform.h"
#include "html/view/view.h"

namespace {

// Builds transforms, filters, gradients and easing inputs from a stream of fuzz bytes and calls
// their operations. Each pass of the entry point's loop picks one of four groups, and the helpers
// draw from the same fuzz_bytes, so what one draw consumes shifts those after it. Floats are
// copied bit for bit from a word, so NaN and infinities occur: 0x3F800000 gives 1.0, 0x7FC00000 a
// NaN.
float fuzz_float(fuzz_bytes& in) {
  uint32_t bits = in.word();
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

// Any unit but calc, whose payload is an object.
html::length fuzz_length(fuzz_bytes& in) {
  // A draw of calc becomes px instead of being repeated, so each length takes exactly one unit and
  // one word.
  int32_t unit = in.small(25);
  return html::length(int32_t(in.word()), unit == html::length::calc ? int32_t(html::length::px) : unit);
}

tool::handle<html::transform_t> fuzz_transform(fuzz_bytes& in) {
  switch (in.small(5)) {
    case 0: {
      auto* t = new html::x_translation;
      t->x = fuzz_length(in), t->y = fuzz_length(in);
      return t;
    }
    case 1: {
      auto* t = new html::x_rotation;
      t->angle = fuzz_float(in);
      // Only an odd byte sets the origin; an even one leaves both lengths as the constructor made
      // them.
      if (in.byte() & 1) t->origin_x = fuzz_length(in), t->origin_y = fuzz_length(in);
      return t;
    }
    case 2: {
      auto* t = new html::x_scaling;
      t->sx = fuzz_float(in), t->sy = fuzz_float(in);
      return t;
    }
    case 3: {
      auto* t = new html::x_skew;
      t->ax = fuzz_float(in), t->ay = fuzz_float(in);
      return t;
    }
    default: {
      auto* t = new html::x_matrix;
      t->values = {fuzz_float(in), fuzz_float(in), fuzz_float(in), fuzz_float(in), fuzz_float(in), fuzz_float(in)};
      return t;
    }
  }
}

tool::handle<gool::image_filter> fuzz_filter(fuzz_bytes& in) {
  switch (in.small(8)) {
    case 0: return new gool::image_filter_opacity(fuzz_float(in));
    case 1: return new gool::image_filter_hue(fuzz_float(in));
    case 2: return new gool::image_filter_saturation(fuzz_float(in));
    case 3: return new gool::image_filter_contrast_brightness_gamma(fuzz_float(in), fuzz_float(in), fuzz_float(in));
    case 4: return new gool::image_filter_color_schema_1(in.word());
    case 5: {
      gool::argb c[5] = {in.word(), in.word(), in.word(), in.word(), in.word()};
      return new gool::image_filter_color_schema_5(c);
    }
    case 6: return new gool::image_filter_flip_x;
    default: return new gool::image_filter_flip_y;
  }
}

void fuzz_gradients(fuzz_bytes& in, html::view* v) {
  html::linear_gradient a, b;
  int stops = in.small(40);
  for (int i = 0; i < stops; ++i) {
    // An even byte leaves the position unset, while b's stops are given one each time. The shift
    // binds tighter than the OR, so the last byte's low bit lands in bit 63, above the word:
    // 0xFF0000FF with an odd byte becomes 0x80000000FF0000FF.
    a.add_stop(in.byte() & 1 ? fuzz_float(in) : html::gradient_stop::unset_position, in.word() | uint64_t(in.byte() & 1) << 63);
    b.add_stop(fuzz_float(in), in.word());
  }
  a.angle = fuzz_float(in);
  a.start_x = fuzz_length(in);
  b.start_x = fuzz_length(in);
  a.normalize_stops();
  b.normalize_stops();
  // The blend is written into a clone of a; the cast below relies on that clone being a
  // linear_gradient, as a is.
  tool::handle<html::gradient> out = a.clone();
  static_cast<html::linear_gradient&>(*out).interpolate(v, nullptr, a, b, double(fuzz_float(in)));
  out->hash();
  out->has_transparency();
  out->same_shape(b);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Made once and shared by later runs. The extra reference is not released here, so handles
  // dropped during a run cannot bring the count to zero.
  static html::view* v = [] {
    auto* view = new html::view;
    view->add_ref();
    return view;
  }();
  fuzz_bytes in{data, size};
  while (in.more()) {
    switch (in.small(4)) {
      case 0: {
        tool::handle<html::transform_t> a = fuzz_transform(in), b = fuzz_transform(in);
        gool::affine_matrix m;
        a->apply(v, nullptr, m);
        // The target is made from a, while b is drawn independently, so interpolate also meets
        // mixed pairs such as a rotation and a skew.
        tool::handle<html::transform_t> c = a->make_default();
        c->interpolate(v, nullptr, *a, *b, fuzz_float(in));
        c->to_css_text();
        c->to_value();
        c->hash();
        a->equals(*b);
        break;
      }
      case 1: {
        tool::handle<gool::bitmap> bmp(new gool::bitmap(gool::size{3, 2}, true, true));
        for (gool::argb& p : bmp->pixels_for_write()) p = in.word();
        tool::handle<gool::image_filter> f = fuzz_filter(in);
        f->apply(*bmp);
        tool::array<char16_t> text;
        f->to_css_text(text);
        f->hash();
        break;
      }
      case 2: fuzz_gradients(in, v); break;
      default: {
        auto curves = html::ease::named_curves();
        const auto& n = curves[size_t(in.small(int(curves.length)))];
        float t = fuzz_float(in);
        n.curve({}, t, 0, 1, 1);
        html::ease::cubic_bezier({fuzz_float(in), fuzz_float(in), fuzz_float(in), fuzz_float(in)}, t, 0, 1, 1);
        html::corner_radius r[4];
        // Words from 0x80000000 up turn negative, so radii and box sizes cover the whole int32_t
        // range: 0xFFFFFFFF is -1.
        for (auto& c : r) c = {int32_t(in.word()), int32_t(in.word())};
        html::fit_corner_radii({int32_t(in.word()), int32_t(in.word())}, r[0], r[1], r[2], r[3]);
        break;
      }
    }
  }
  return 0;
}
