// SVG content as drawing: the geometry build, the paint a style gives an element, gradient
// brushes, drawing of roots and elements, and hit testing in user space.
#pragma once

#include "gool/affine_matrix.h"
#include "gool/brush.h"
#include "gool/geom.h"
#include "html/dom/svg_root_data.h"
#include "html/layout/kinds/block_svg_element.h"

namespace gool {
class graphics;
}

namespace html {

class element;
class view;

// The record of an SVG element, its layout object made first when it has none yet; null for
// any other element.
block_svg_element::layout_data* svg_element_data(view* v, element& e);
// The element of the root's document with that id, through the document's id table (a walk of
// the tree per reference would make long "use" chains quadratic); null for an empty id.
element* svg_find_by_id(element& root, tool::wchars id);
// An attribute of an element in SVG content as a length in user units, percentages of its
// root's viewbox; 0 when missing or unreadable.
float svg_user_length(view* v, element& e, uint32_t id, bool horizontal);
// The matrix of the style's "transform" functions, applied from the last to the first.
gool::affine_matrix svg_style_matrix(view* v, element& e, const style& s);
// Builds the element's path, matrix and paint when its style or attributes changed.
void build_svg_geometry(view* v, element& e);
// The element's bounds in user units, after a build.
gool::rectf get_svg_bounds(view* v, element& e);
// The element's bounds in its parent's user space: the box around its corners moved by its
// matrix.
gool::rectf svg_child_bounds(view* v, element& child);
// A paint colour as drawn: the currentcolor marker is the style's own colour.
gool::color_ref svg_used_color(gool::color_ref c, const style& s);
// The style step: stroke settings, bounds, fill and stroke brushes.
void svg_apply_paint_style(view* v, element& e, block_svg_element::layout_data& d, const style& s);
// The brush of the gradient element with this id, laid over the shape's bounds when the
// gradient is in bounding-box units; null when no gradient has the id.
tool::handle<gool::brush> svg_gradient_brush(view* v, element& e, tool::chars id, const gool::rectf& shape_bounds);
// Appends the stops of a gradient element; true when an offset was a percentage.
bool svg_read_gradient_stops(view* v, tool::array<gool::color_stop>& stops, element& gradient);

// User space mapped by the record (the root's, or a fragment's) onto the content box of the
// drawn element's SVG root, at the origin and clipped to it; the drawn element is the root
// (its children are drawn) or one element of it.
void draw_svg_viewport(const svg_root_data& d, view* v, element& drawn, gool::graphics* gx, gool::point origin);
void draw_svg_geometry(view* v, element& e, gool::graphics* gx);
// The SVG children of a root or element, in document order, and the inline foreign content
// among them.
void draw_svg_children(view* v, gool::graphics* gx, element& parent);
// Foreign content drawn in user space: inline elements, and "text" whatever its display.
bool svg_is_foreign(view* v, element& e);
// Lays out foreign content (such as "text") and places it by its "x", "y", "text-anchor" and
// "vertical-align" in user units; false when it has no box.
bool svg_place_foreign(view* v, element& e);
void draw_svg_foreign(view* v, gool::graphics* gx, element& e);
// Registers the positioned foreign content of an SVG root with its layer root, which places
// and draws it as it does its other positioned members.
void svg_register_positioned(view* v, element& root);

// A point of the root's content box in user space; false when the mapping is singular.
bool svg_box_to_user(const svg_root_data& d, element& root, gool::pointf box_point, gool::pointf& out);
// The point mapped into the element's own user space; false when its matrix is singular.
bool svg_to_local(const gool::affine_matrix& m, gool::pointf p, gool::pointf& out);
element* svg_find_element_at(view* v, element& e, gool::pointf p);
// The children from the last to the first, each asked at the point.
element* hit_test_svg_children(view* v, element& parent, gool::pointf p);

}  // namespace html
