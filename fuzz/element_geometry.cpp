// Fuzzes the sums of element geometry: the input is cut at "\x00\x01" into markup, a style
// sheet and operations. Elements get extreme edges, offsets and positions, and the accessors
// that add them (offset and relative positions, placement by an outer corner, moves, positioned
// placement, point mapping) are called with extreme points. Every sum stays in range.
#include <climits>
#include <cstdint>
#include <iterator>

#include "fuzz_document.h"
#include "html/dom/element.h"

namespace {

// Names and values are drawn apart, so many pairs make no sense, such as "position" with "1e9em",
// and the style setter has to take those too.
const char* const geometry_fuzz_properties[] = {
    "padding-top", "padding-left", "margin-top", "margin-left", "border-top", "top", "left", "bottom", "right",
    "position", "width", "height", "transform",
};
const char* const geometry_fuzz_values[] = {
    "1e9em", "1e9%", "1e308*", "5000000px", "-5000000px", "2147483647px", "-2147483647px", "99999999px", "relative",
    "absolute", "fixed", "1*", "-1e9em", "0", "auto", "32767px solid", "scale(1e30)", "translate(1e9px, -1e9px)",
};

// Bytes 0 to 8 pick an edge, the others read a whole word. The edges sit where sums break: 1 << 30
// added to itself is one more than INT32_MAX, and INT32_MIN has no positive counterpart.
int32_t geometry_fuzz_coordinate(fuzz_bytes& in) {
  static const int32_t edges[] = {0, 1, -1, INT32_MAX, INT32_MIN, INT32_MAX - 1, INT32_MIN + 2, 1 << 30, -(1 << 30)};
  uint8_t pick = in.byte();
  return pick < std::size(edges) ? edges[pick] : int32_t(in.word());
}

// x is read before y, so the same bytes always name the same point.
gool::point geometry_fuzz_point(fuzz_bytes& in) {
  int32_t x = geometry_fuzz_coordinate(in);
  return {x, geometry_fuzz_coordinate(in)};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_document page(data, size);
  fuzz_document_view* v = page.view.ptr();
  html::document* doc = page.doc.ptr();
  fuzz_bytes in = page.ops();
  v->client_size = {800, 600};
  doc->layout_as_root(v, v->client_size);
  html::element_list elements;
  for (int step = 0; step < 48 && in.more(); ++step) {
    page.collect(elements);
    // The modulo relies on collect leaving at least one element in the list.
    html::element* e = elements[in.half() % elements.length()].ptr();
    // Drawn before the operation is chosen, so steps that ignore the point use up its bytes as
    // well.
    gool::point p = geometry_fuzz_point(in);
    switch (in.small(10)) {
      case 0: {
        const char* name = geometry_fuzz_properties[in.small(int(std::size(geometry_fuzz_properties)))];
        const char* value = geometry_fuzz_values[in.small(int(std::size(geometry_fuzz_values)))];
        tool::ustring text = tool::ustring::construct_utf8(tool::bytes(reinterpret_cast<const uint8_t*>(value), strlen(value)));
        // This step asks for no layout itself; case 1 does, so other members can run between a
        // style change and the next full layout.
        e->set_style_property(v, tool::chars(name), text.to_slice());
        break;
      }
      case 1: doc->layout_as_root(v, v->client_size); break;
      case 2: e->set_position(p); break;
      case 3: e->place_at_outer(p); break;
      case 4: e->place_at_margin_box(p); break;
      case 5: e->move_by(v, p, in.small(2) != 0); break;
      case 6: e->place_x_at_outer(p.x), e->place_y_at_outer(p.y); break;
      case 7: {
        // The coordinates serve as a size unchanged, so width and height may be negative.
        gool::size s{p.x, p.y};
        e->set_border_box_size(s);
        break;
      }
      case 8:
        e->to_content_coords(v, p);
        e->apply_transform_to_point(v, p);
        e->apply_inverse_transform_to_point(v, p);
        break;
      default:
        // The results are not compared here: a sum out of range shows only through checks in the
        // engine or in the build.
        e->get_offset_position(v);
        e->get_relative_offset(v, nullptr);
        e->offset_in(v, nullptr);
        e->origin_in(v, nullptr);
        // The root of the tree has no parent to be placed in, so it is passed over.
        if (e->parent()) e->layout_positioned(v, doc);
        break;
    }
  }
  // Done while the view is still alive, before page goes out of scope.
  doc->dispose_node(v);
  return 0;
}
