// Boxes of an element by name and the references that move them.
#include "xdomjs/dom/element_boxes.h"

#include "html/behaviors/ctl.h"
#include "html/css/pixels.h"
#include "html/dom/scroll_info.h"
#include "html/view/view.h"
#include "xdomjs/dom/element_members.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/node_wrappers.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/runtime/xcontext.h"

namespace qjs {
namespace {

// Works out a rectangle in the element's own coordinates, then shifts it into those a reference
// asks for. The script-facing box converts its arguments, updates layout and calls place_box,
// which gets the rectangle from box_of_kind and adds or subtracts offsets. place_box also reports
// which sort of reference applied, and box uses that to choose the unit. Neither helper updates
// layout itself, so sizes and positions are only current when the caller has done so.
bool is_edge_box_kind(tool::chars kind) {
  return kind == tool::chars("inner") || kind == tool::chars("padding") || kind == tool::chars("border") ||
         kind == tool::chars("margin") || kind == tool::chars("client");
}

void box_move_by(gool::rect& r, gool::point by) { r.offset(by.x, by.y); }
void box_move_back(gool::rect& r, gool::point by) { r.offset(-by.x, -by.y); }

}  // namespace

gool::rect box_of_kind(html::view* v, html::element* e, tool::chars kind) {
  if (kind.length == 0 || kind == tool::chars("inner")) {
    // The content box's corner is the origin, so only the size has to be asked for.
    gool::size s = e->get_size();
    return {0, 0, s.width, s.height};
  }
  if (kind == tool::chars("padding")) return e->padding_box(v, 0);
  if (kind == tool::chars("border")) return e->border_box(v, 0);
  if (kind == tool::chars("margin")) return e->margin_box(v, 0);
  if (kind == tool::chars("client")) return e->get_viewport_rect(v);
  if (kind == tool::chars("content")) {
    html::scroll_info info;
    e->get_scroll_info(v, info);
    gool::rect r = info.content;
    // The scroll position is subtracted so that the box follows what is visible: content starting
    // at y = 0 in an element scrolled down by 30 is answered at y = -30.
    box_move_back(r, info.position);
    return r;
  }
  if (kind == tool::chars("clip")) return e->paint_clip_rect(v);
  gool::rect found;
  if (kind == tool::chars("caret")) {
    // The controls give the caret in view coordinates.
    if (!e->behavior_caret_rect(v, found)) return {};
    // With the element at (100, 40) in the view, a caret at (112, 45) becomes (12, 5).
    box_move_back(found, e->get_position_in_view(v));
    return found;
  }
  if (kind == tool::chars("selection")) {
    // The visitor hands nothing back and all behaviors write to the same rectangle, so the last
    // one to fill it decides.
    html::visit_behaviors(e->behaviors, [&](html::ctl* b) { return b->get_selection_rect(v, e, found); });
    return found;
  }
  if (kind == tool::chars("icon")) return e->foreground_image_box(v);
  return {};
}

placed_box place_box(JSContext* ctx, html::view* v, html::element* e, tool::chars kind, JSValueConst reference) {
  placed_box out;
  out.box = box_of_kind(v, e, kind);
  gool::rect& r = out.box;
  // An object carrying an element is tried before any text conversion, so it is never mistaken for
  // a name.
  if (html::element* other = element_of(ctx, reference)) {
    box_move_by(r, e->get_offset_from(v, other));
    out.reference = box_reference::moved;
    return out;
  }
  if (JS_IsUndefined(reference)) return out;
  tool::string text = js_to_string(ctx, reference);
  tool::chars name = text.to_slice();
  html::element* parent = e->parent();
  // The parent is used here unchecked, so callers must test it first. With the element at (50, 80)
  // and the parent at (20, 30) in the document, the box moves by (30, 50).
  auto from_parent = [&] {
    box_move_by(r, e->get_position_in_document(v));
    box_move_back(r, parent->get_position_in_document(v));
    out.reference = box_reference::moved;
  };
  if (name == tool::chars("window")) {
    box_move_by(r, e->get_position_in_view(v));
    out.reference = box_reference::window;
  } else if (name == tool::chars("screen")) {
    box_move_by(r, e->get_screen_position(v));
    out.reference = box_reference::screen;
  } else if (name == tool::chars("document")) {
    box_move_by(r, e->get_position_in_document(v));
    out.reference = box_reference::moved;
  } else if (name == tool::chars("parent")) {
    if (parent) from_parent();
  } else if (name == tool::chars("content")) {
    // Without a parent there is no scrolled content to place the box in: it stays.
    if (parent) {
      from_parent();
      // Adding the parent's scroll turns a position in its visible area into one in its whole
      // content: 50 down with a scroll of 200 becomes 250.
      box_move_by(r, parent->get_scroll_position(v));
    }
  } else if (name == tool::chars("container")) {
    // Without a containing block the box stays put and the reference remains own.
    if (html::element* block = e->get_containing_block(v)) {
      box_move_by(r, e->get_position_in_document(v));
      box_move_back(r, block->get_position_in_document(v));
      out.reference = box_reference::moved;
    }
  } else if (name == tool::chars("scroll")) {
    box_move_by(r, e->get_scroll_position(v));
    out.reference = box_reference::moved;
  } else if (is_edge_box_kind(name)) {
    // The first box is not moved; both are in the element's coordinates, so their edges can be
    // compared directly.
    out.edge = box_of_kind(v, e, name);
    out.reference = box_reference::edge;
  }
  return out;
}

namespace element_member {

JSValue box(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  // The third argument is a tri-state: missing or undefined leaves the unit to the reference.
  JSValueConst pixels = arg_at(argc, argv, 2);
  int device_pixels = JS_IsUndefined(pixels) ? -1 : JS_ToBool(ctx, pixels) > 0;
  JSValueConst reference = arg_at(argc, argv, 1);
  tool::string kind = argc > 0 && !JS_IsUndefined(argv[0]) ? js_to_string(ctx, argv[0]) : tool::string();
  html::element_handle e(element_this(ctx, self));
  xcontext x(ctx);
  html::view* v = x.get_view();
  // This has to come before place_box, which reads sizes and positions as they stand.
  html::ensure_element_layout(e.ptr(), v);
  placed_box placed = place_box(ctx, v, e.ptr(), kind.to_slice(), reference);
  // Only "screen" turns an unset unit into 1; "window" gives 0 like the rest. An explicit false is
  // already 0 and wins even for "screen".
  if (device_pixels < 0) device_pixels = placed.reference == box_reference::screen;
  return x.rect_to_js(html::pixels::provider_of(v), tool::chars("Rect"), placed.box, device_pixels);
}

}  // namespace element_member
}  // namespace qjs
