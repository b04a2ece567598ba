// Image element sizes: the image's own size (device-independent pixels) scaled to the view's
// resolution is the intrinsic and replaced size; a declared height scales the replaced width
// and a laid-out width the replaced height, keeping the image's proportions.
#include "html/layout/kinds/block_image.h"

#include <algorithm>

#include "gool/image.h"
#include "html/layout/layout_pixels.h"
#include "html/style/style.h"
#include "html/view/view.h"

namespace html {

// The address of the static byte serves as the type's identity: is_of_type compares pointers, so
// the byte's value is irrelevant and each record class needs a static of its own.
const void* block_image::layout_data::image_type_id() {
  static const char id = 0;
  return &id;
}

const block_image& block_image::instance() {
  static const block_image k;
  return k;
}

block_image::layout_data* block_image::data_of(element& e) {
  // The record's type is checked as well as the element's class, because the cast below is
  // unchecked and only valid for a record carrying this id.
  if (&e.klass() != &instance() || !e.has_layout_data() || !e.layout->is_of_type(layout_data::image_type_id()))
    return nullptr;
  return static_cast<layout_data*>(e.layout.ptr());
}

block_image::layout_data& block_image::morph(element& e, view* v) {
  if (layout_data* d = data_of(e)) {
    load_source(e, v);
    return *d;
  }
  // Class and record must both be in place before load_source runs: it finds the record through
  // data_of and returns without loading when either is missing.
  e.internal_flags |= flag::has_layout_object;
  e.reclass(instance());
  tool::handle<layout_data> fresh(new layout_data());
  e.layout = fresh;
  load_source(e, v);
  return *fresh;
}

gool::size block_image::pixel_size(view* v, gool::image* img) {
  gool::size own = img ? img->get_size() : gool::size{16, 16};
  gool::point dpi = v ? v->get_resolution() : gool::point{96, 96};
  // Scales from 96 dpi and truncates: 200 pixels at 144 dpi become 300. A resolution of zero or
  // less counts as 96, leaving the size unchanged.
  auto scale = [](int n, int d) { return int(float(n) * float(d > 0 ? d : 96) / 96.0f); };
  return {scale(own.width, dpi.x), scale(own.height, dpi.y)};
}

void block_image::measure_intrinsic_widths(element& e, view* v) const {
  tool::handle<gool::image> img = e.foreground_image(v);
  if (!img || !e.has_layout_data()) return;
  gool::size px = pixel_size(v, img.ptr());
  html::layout_data& d = *e.layout;
  d.min_content_width = 0;
  d.max_content_width = px.width;
  d.min_content_height = 0;
  d.max_content_height = px.height;
}

int block_image::layout_for_width(element& e, view*, int w) const {
  if (!e.has_layout_data()) return 0;
  e.layout->content_width = w;
  return e.layout->content_height;
}

int block_image::layout_for_height(element& e, view*, int h) const {
  if (!e.has_layout_data()) return 0;
  e.layout->content_height = h;
  return e.layout->content_width;
}

// Axis 0 asks for the width, any other axis for the height. The height follows content_width, so
// layout_for_width has to store the width first.
bool block_image::replaced_size(element& e, view* v, int axis, int32_t& out) const {
  gool::size px = pixel_size(v, e.foreground_image(v).ptr());
  if (axis == 0) {
    const length& h = e.get_style(v)->height;
    if (h.is_undefined() || h.is_keyword(length::kw_auto)) {
      out = px.width;
    } else {
      element* p = e.parent();
      int32_t reference = p && h.unit() == length::percent ? p->reference_height(v) : 0;
      int64_t height = layout_pixels(v, &e, h, {0, reference}, false);
      // A 200 by 100 image with a declared height of 50 gets 200 * 50 / 100 = 100. The product is
      // taken in 64 bits, and the divisor is at least 1 for an image without height.
      out = int32_t(std::clamp<int64_t>(int64_t(px.width) * height / std::max(px.height, 1), 0, INT32_MAX / 2));
    }
    return true;
  }
  int32_t laid_out = e.has_layout_data() ? e.layout->content_width : px.width;
  // At the natural width the height is taken as it is, without division; otherwise 200 by 100 laid
  // out 300 wide gives 100 * 300 / 200 = 150.
  if (laid_out == px.width)
    out = px.height;
  else
    out = int32_t(std::clamp<int64_t>(int64_t(px.height) * laid_out / std::max(px.width, 1), 0, INT32_MAX / 2));
  return true;
}

bool block_image::own_foreground_image(element& e, view* v, tool::handle<gool::image>& out) const {
  layout_data* d = data_of(e);
  if (!d) return false;
  if (d->explicit_image) {
    out = d->explicit_image;
    return true;
  }
  // Without a record the source is loaded on demand; the image may still be on its way then, and
  // the result is false.
  if (!d->image_ref.rec) load_source(e, v);
  out = d->image_ref.get_image();
  return bool(out);
}

}  // namespace html
