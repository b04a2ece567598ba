// What an SVG root keeps about its user space: its intrinsic size, its "viewbox" and its
// "preserveaspectratio". The layout data of SVG roots carries one; SVG layout fills it
// (layout/svg/svg_root_data.cpp).
#pragma once

#include <cstdint>

#include "gool/affine_matrix.h"
#include "gool/geom.h"
#include "html/dom/element.h"
#include "html/style/style.h"
#include "tool/resource.h"
#include "tool/text/slice.h"

namespace html {

class view;

struct svg_root_data {
  // preserveAspectRatio bits; the last two cap the scale at 1 from above or below.
  enum : int32_t {
    x_min = 0x01, x_max = 0x02, x_mid = 0x04, y_min = 0x08, y_max = 0x10, y_mid = 0x20,
    no_aspect = 0x40, slice = 0x80, at_most_one = 0x100, at_least_one = 0x200,
  };

  // The next update recomputes even when the style did not change.
  bool dirty = true;
  float width = 0, height = 0;
  float viewbox_x = 0, viewbox_y = 0, viewbox_width = 0, viewbox_height = 0;
  int32_t aspect = x_mid | y_mid;
  // The style the record was last computed with.
  tool::handle<style> laid_out_style;

  // Recomputes the size, viewbox and aspect from the root's attributes and style when they
  // may have changed; always refreshes the root's intrinsic sizes from the stored size.
  void update(view* v, element& root);
  // The intrinsic size in device pixels at the view's resolution; 0x80000000 when not positive.
  int32_t replaced_width(view* v, element& root);
  int32_t replaced_height(view* v, element& root);
  // The size as stored in device pixels along an axis (0 horizontal); 0x80000000 when not positive.
  int32_t replaced(view* v, int axis) const;
  // User space onto a box of that size at the origin.
  gool::affine_matrix user_to_box(gool::sizef box) const;
};

// An SVG image showing one element of its document: the document root's record narrowed to
// that element's viewbox, whose width and height are the image's intrinsic size.
struct svg_fragment_view : svg_root_data {
  // The element shown; null when no element has the id, and the whole document is shown.
  element_handle resolved;
  // Takes the root's record again, and the element with the id, when this record asks for it
  // or the root's style changed.
  void update_for_fragment(view* v, element& document_root, tool::wchars id);
};

// The matrix that maps the viewbox (left, top, right, bottom) onto the viewport by the aspect
// bits; the identity for an empty viewbox.
gool::affine_matrix svg_viewbox_transform(int32_t aspect, const gool::rectf& viewbox, const gool::rectf& viewport);
// The aspect bits of a "preserveaspectratio" text.
int32_t svg_parse_aspect(tool::wchars text);

}  // namespace html
