// Presentational attributes as style: the declarations legacy HTML attributes imply ("align",
// "border", list "type", FONT and BODY colours ...), by tag, then "dir" and "styleset" of any
// element. The cascade applies the list beneath the author's rules.
#include "html/css/style_ancestors.h"
#include "html/dom/attribute_styles.h"
#include "html/dom/document.h"
#include "html/dom/document_context.h"
#include "html/dom/element.h"
#include "html/markup/attribute_names.h"
#include "html/markup/tags.h"
#include "html/style/keyword_tables.h"
#include "html/style/presentational_attributes.h"
#include "html/style/style_prop_list.h"
#include "html/style/style_values.h"
#include "tool/text/ustring_ignore_case.h"

namespace html {

namespace {

using namespace attribute_styles;

// Styles a UL or OL by how deep it sits in other lists and by its "type". A bullet declared for
// the depth comes first and one from "type" after it, both for the same property.
void add_list_levels(element& e, tool::handle<style_prop_list>& out) {
  const ids& id = ids::get();
  // Nesting of UL, OL and DIR among the element and its ancestors, kept along the style walk.
  int level = style_ancestors::of(e).list_nesting(e);
  // A list inside another list loses its top and bottom margins, so nested lists add no vertical
  // gaps of their own.
  if (level >= 2) {
    add_declaration(out, id.margin_top, tool::value::make_length(0, tool::value::unit_px));
    add_declaration(out, id.margin_bottom, tool::value::make_length(0, tool::value::unit_px));
  }
  if (e.tag == tag_id::ul) {
    // OL and DIR count towards the depth too: a UL directly in an outermost OL is at level 2 and
    // gets circles, and a UL inside that one is at level 3 and gets squares, as do all deeper
    // ones.
    int32_t marker = level <= 1 ? 1 : level == 2 ? 2 : 3;  // disc, circle, square
    add_declaration(out, id.list_style_type, keyword_to_value(list_style_type_keywords(), marker));
  }
  tool::ustring type;
  if (e.tag == tag_id::dir || !e.attributes.try_get(id.a_type, type)) return;
  int32_t marker = list_marker_of_type(type.to_slice());
  // A negative marker means the "type" was not recognised, and the bullet chosen by depth stands.
  if (marker >= 0) add_declaration(out, id.list_style_type, keyword_to_value(list_style_type_keywords(), marker));
}

// "background": a picture tiled behind the element, its address relative to the document's.
void add_background_picture(element& e, tool::handle<style_prop_list>& out) {
  const ids& id = ids::get();
  if (!e.attributes.has(id.a_background)) return;
  document* d = e.get_owner_document();
  tool::string base = d ? d->get_base_url().compose() : tool::string();
  tool::string url = e.attributes.get_url(base.to_slice(), id.a_background);
  // Without an address neither the picture nor the tiling is declared.
  if (url.is_empty()) return;
  // The composed address is UTF-8 while style strings hold UTF-16, so it is converted before it
  // becomes a value.
  tool::ustring wide = tool::ustring::construct_utf8(tool::bytes(reinterpret_cast<const uint8_t*>(url.c_str()), url.length()));
  add_declaration(out, id.background_image, tool::value::make_string_shared(wide, tool::value::string_url));
  add_declaration(out, id.background_repeat, tool::value::make_symbol(u"repeat"));
}

// The four border styles solid and widths n dip (a table's and an image's "border").
void add_table_border(int32_t n, tool::handle<style_prop_list>& out) {
  const ids& id = ids::get();
  for (int side = 0; side < 4; ++side) {
    add_declaration(out, id.border_style[side], keyword_to_value(border_style_keywords(), 1));
    add_declaration(out, id.border_width[side], tool::value::make_length(n, tool::value::unit_dip));
  }
}

// Declares a table's or cell's "width" or "height" under the given property. A percentage becomes
// a flex fraction, divided as a double: "50%" gives 0.5 flex, while "120" gives 120 dip. A
// missing, unreadable or zero size declares nothing, which leaves the size to other rules.
void add_table_size(const attribute_list& a, uint32_t attribute, uint32_t property, tool::handle<style_prop_list>& out) {
  tool::ustring text;
  attribute_number n;
  if (!a.try_get(attribute, text) || !read_attribute_number(without_pixels_unit(text.to_slice()), n) || n.value == 0) return;
  add_declaration(out, property,
                  n.percent ? tool::value::make_length(double(n.value) / 100, tool::value::unit_flex)
                            : tool::value::make_length(double(n.value), tool::value::unit_dip));
}

void add_table_rules(element& e, tool::handle<style_prop_list>& out) {
  const ids& id = ids::get();
  int32_t border;
  // Zero is a valid border here: border="0" still declares four solid borders of width 0, unlike
  // an image's "border", where zero adds nothing.
  if (read_attribute_integer(e.attributes, id.a_border, border)) add_table_border(border, out);
  add_table_size(e.attributes, id.a_width, id.width, out);
  add_table_size(e.attributes, id.a_height, id.height, out);
  // One "align" serves two purposes: "left" and "right" float the table here, and "center" is
  // turned into automatic side margins further down.
  e.apply_align_as_float(out);
  add_background_picture(e, out);
  // "center" puts the table in the middle of its line.
  constexpr int32_t text_align_center = 2;
  if (presentational::text_align(e.attributes) == text_align_center) {
    const tool::value automatic = tool::value::make_null(tool::value::null_auto);
    add_declaration(out, id.margin_left, automatic);
    add_declaration(out, id.margin_right, automatic);
  }
  add_color(e.attributes, id.a_bgcolor, id.background_color, out);
}

// A cell without its own "align" or "valign" takes its row's, as legacy tables expect.
void add_cell_alignment(element& e, tool::handle<style_prop_list>& out) {
  const ids& id = ids::get();
  element* row = e.parent();
  if (row && row->tag != tag_id::tr) row = nullptr;
  // The two attributes are looked up separately, so a cell with its own "align" can still take
  // "valign" from the row. Presence alone decides: an "align" on the cell with an unusable value
  // also keeps the row's from applying.
  element& align = !e.attributes.has(id.a_align) && row ? *row : e;
  add_text_align(align.attributes, out);
  element& valign = !e.attributes.has(id.a_valign) && row ? *row : e;
  // Reads the attribute of the row or the cell, whichever was picked, but writes into the list of
  // the cell.
  valign.apply_valign(out);
}

// Cells take part of their look from the nearest enclosing table, so what is declared here depends
// on another element's attributes as well as the cell's own. A cell outside any table gets none of
// these rules, not even its own "bgcolor" or "width".
void add_cell_rules(element& e, tool::handle<style_prop_list>& out) {
  element* table = element::enclosing_table(&e);
  if (!table) return;
  const ids& id = ids::get();
  int32_t n;
  if (read_attribute_integer(table->attributes, id.a_border, n)) add_table_border(n, out);
  if (read_attribute_integer(table->attributes, id.a_cellspacing, n))
    for (int side = 0; side < 4; ++side)
      add_declaration(out, id.padding[side], tool::value::make_length(n, tool::value::unit_dip));
  add_color(e.attributes, id.a_bgcolor, id.background_color, out);
  add_background_picture(e, out);
  if (e.attributes.get_bool(id.a_nowrap, false))
    add_declaration(out, id.white_space, keyword_to_value(white_space_keywords(), 1));
  add_table_size(e.attributes, id.a_width, id.width, out);
  add_table_size(e.attributes, id.a_height, id.height, out);
  add_cell_alignment(e, out);
}

void add_font_rules(element& e, tool::handle<style_prop_list>& out) {
  const ids& id = ids::get();
  tool::ustring text;
  if (e.attributes.try_get(id.a_face, text)) add_declaration(out, id.font_family, tool::value::make_string(text.to_slice()));
  if (e.attributes.try_get(id.a_size, text)) {
    int32_t size;
    // The keyword is one above the parsed number, so a parsed 3 makes keyword 4. A size that does
    // not parse leaves the font size undeclared.
    if (font_size_number(text.to_slice(), size)) add_declaration(out, id.font_size, tool::value::make_length_keyword(size + 1));
  }
  add_color(e.attributes, id.a_color, id.color, out);
  add_color(e.attributes, id.a_bgcolor, id.background_color, out);
}

// Image-like tags and CANVAS: "width" and "height" as lengths.
void add_replaced_size(element& e, tool::handle<style_prop_list>& out) {
  const ids& id = ids::get();
  length w = presentational::width_length(e.attributes), h = presentational::height_length(e.attributes);
  // An undefined length means the attribute gave no usable size. That dimension stays undeclared,
  // so one of the two can be set while the other is left to layout and other rules.
  if (!w.is_undefined()) add_declaration(out, id.width, w.to_value());
  if (!h.is_undefined()) add_declaration(out, id.height, h.to_value());
  add_color(e.attributes, id.a_bgcolor, id.background_color, out);
}

// An image's "hspace" and "vspace": the room kept beside it and above and below it.
void add_image_spacing(const attribute_list& a, tool::handle<style_prop_list>& out) {
  const ids& id = ids::get();
  int32_t n;
  if (read_attribute_integer(a, id.a_hspace, n))
    for (uint32_t side : {id.margin_left, id.margin_right}) add_declaration(out, side, tool::value::make_length(n, tool::value::unit_dip));
  if (read_attribute_integer(a, id.a_vspace, n))
    for (uint32_t side : {id.margin_top, id.margin_bottom}) add_declaration(out, side, tool::value::make_length(n, tool::value::unit_dip));
}

// A picture's "align" other than a side: where it stands in its line of text.
void add_picture_line_alignment(const attribute_list& a, tool::handle<style_prop_list>& out) {
  struct line_alignment {
    const char16_t* align;
    int32_t vertical_align;
  };
  static constexpr line_alignment alignments[] = {{u"top", 1},    {u"texttop", 7},  {u"middle", 2},   {u"absmiddle", 2},
                                                  {u"center", 2}, {u"bottom", 6},   {u"baseline", 6}, {u"absbottom", 3}};
  tool::ustring text;
  if (!a.try_get(ids::get().a_align, text)) return;
  // Words are matched ignoring case, and several share a keyword: "middle", "absmiddle" and
  // "center" all give 2. "left" and "right" are not in the table and declare nothing here, because
  // apply_align_as_float handles them.
  for (const line_alignment& l : alignments)
    if (tool::ustring_ignore_case::equal(text, tool::wchars(l.align))) {
      add_declaration(out, ids::get().vertical_align, keyword_to_value(vertical_align_keywords(), l.vertical_align));
      return;
    }
}

// HR: a "width" narrower than the line, centred unless "align" puts it at a side.
void add_rule_width(const attribute_list& a, tool::handle<style_prop_list>& out) {
  const ids& id = ids::get();
  tool::ustring text;
  attribute_number n;
  // A rule without a usable width leaves here, so its "align" adds no margins either.
  if (!a.try_get(id.a_width, text) || !read_attribute_number(text.to_slice(), n) || n.value == 0) return;
  // The percentage is kept whole with the percent unit, not divided into a flex fraction as for
  // tables: "50%" gives 50 percent.
  add_declaration(out, id.width, tool::value::make_length(n.value, n.percent ? tool::value::unit_percent : tool::value::unit_dip));
  tool::ustring align;
  a.try_get(id.a_align, align);
  const tool::value automatic = tool::value::make_null(tool::value::null_auto), none = tool::value::make_length(0, tool::value::unit_dip);
  // An automatic margin takes up the free space on its side. With "left" the left margin is 0 and
  // the right one automatic, which pushes the rule left; with no "align" both are automatic and
  // the rule is centred.
  add_declaration(out, id.margin_left, align.to_slice() == tool::wchars(u"left") ? none : automatic);
  add_declaration(out, id.margin_right, align.to_slice() == tool::wchars(u"right") ? none : automatic);
}

// An image's "border": a solid frame that many pixels wide, in the text's colour (0 none).
void add_image_border(const attribute_list& a, tool::handle<style_prop_list>& out) {
  int32_t n;
  if (!read_attribute_integer(a, ids::get().a_border, n) || n <= 0) return;
  add_table_border(n, out);
  for (uint32_t side : ids::get().border_color) add_declaration(out, side, make_currentcolor_value());
}

// HR: "size" is its thickness. With "noshade" or "color" it is a solid rule in one colour (a
// grey one, or the colour, which fills it too), half of "size" on each side.
void add_rule_look(const attribute_list& a, tool::handle<style_prop_list>& out) {
  const ids& id = ids::get();
  int32_t size = 0;
  // A size of zero counts as no size, and below the number is used only when this is true.
  bool sized = read_attribute_integer(a, id.a_size, size) && size > 0;
  gool::color_ref color = presentational::color_of(a, id.a_color);
  bool colored = color != gool::color_unset;
  if (!colored && !a.has(id.a_noshade)) {
    // A shaded rule keeps its borders from elsewhere and adjusts only its thickness. Size 1
    // removes one border; larger sizes set a height two less than asked for, so 10 gives 8 and 2
    // gives 0.
    if (sized && size == 1) add_declaration(out, id.border_width[2], tool::value::make_length(0, tool::value::unit_dip));
    else if (sized) add_declaration(out, id.height, tool::value::make_length(size - 2, tool::value::unit_dip));
    return;
  }
  // The rule's own top colour (button shadow) stands for the grey of an unshaded rule.
  constexpr uint32_t rule_grey = 16;
  tool::value side_color = tool::value::make_color(colored ? color : gool::color_unset + rule_grey);
  // The halving is done in floating point: size 5 gives 2.5 dip a side, so the borders above and
  // below add up to 5 and no height has to be declared. Without a size each side is 1 dip.
  tool::value width = tool::value::make_length(sized ? size / 2.0 : 1, tool::value::unit_dip);
  for (int side = 0; side < 4; ++side) {
    add_declaration(out, id.border_style[side], keyword_to_value(border_style_keywords(), 1));
    add_declaration(out, id.border_width[side], width);
    add_declaration(out, id.border_color[side], side_color);
  }
  // Under "noshade" alone the grey goes to the borders and the background stays undeclared.
  if (colored) add_declaration(out, id.background_color, side_color);
}

// BR: "clear" moves the next line below the floats of the side it names ("all" for both).
void add_break_clear(const attribute_list& a, tool::handle<style_prop_list>& out) {
  tool::ustring text;
  if (!a.try_get(ids::get().a_clear, text)) return;
  tool::wchars t = text.to_slice();
  // Any other word gives 0, and nothing is declared.
  int32_t sides = t == tool::wchars(u"left") ? 1 : t == tool::wchars(u"right") ? 2 : t == tool::wchars(u"both") || t == tool::wchars(u"all") ? 3 : 0;
  if (sides) add_declaration(out, ids::get().clear, keyword_to_value(clear_keywords(), sides));
}

// OPTION and OPTIONS: tree nodes are expanded or collapsed by "expanded".
void set_option_states(element& e) {
  // A node that is already expanded or collapsed keeps that state, so collecting its styles again
  // does not undo a change made since the first time.
  if (e.state & (state::expanded | state::collapsed)) return;
  bool present = e.attributes.has(attribute::id_expanded);
  bool node = present;
  for (const node_handle& child : e.children)
    if (child->is_element() && static_cast<element*>(child.ptr())->tag == tag_id::option) node = true;
  if (!node && !present) return;
  if (node) e.state |= state::tree_node;
  else e.state &= ~state::tree_node;
  bool expanded = present && e.attributes.get_bool(attribute::id_expanded, false);
  if (expanded) e.state = (e.state | state::expanded) & ~state::collapsed;
  else if (node) e.state = (e.state | state::collapsed) & ~state::expanded;
}

// The walk starts at the parent, so the element's own tag does not count, and an SVG ancestor at
// any height is enough.
bool is_inside_svg(const element& e) {
  for (const element* p = e.parent(); p; p = p->parent())
    if (p->is_svg()) return true;
  return false;
}

// Picks the rules by tag. Most branches return directly; the tags that reach the end of the switch
// are checked there for SVG shapes and for the blocks whose "align" sets the text alignment.
void add_rules_of_tag(element& e, view* v, context* ctx, tool::handle<style_prop_list>& out) {
  const ids& id = ids::get();
  switch (e.tag) {
    case tag_id::option:
    case tag_id::options: set_option_states(e); return;
    case tag_id::ul:
    case tag_id::ol: return add_list_levels(e, out);
    case tag_id::table: return add_table_rules(e, out);
    case tag_id::td:
    case tag_id::th: return add_cell_rules(e, out);
    case tag_id::tr:
      if (element::enclosing_table(&e)) add_color(e.attributes, id.a_bgcolor, id.background_color, out);
      return;
    case tag_id::tbody:
    case tag_id::thead:
    case tag_id::tfoot:
      if (!e.parent()) return;
      // Row groups take the spacing of their parent, so a table's border spacing reaches through
      // them to the rows.
      add_declaration(out, id.border_spacing_x, tool::value::make_null(tool::value::null_inherit));
      add_declaration(out, id.border_spacing_y, tool::value::make_null(tool::value::null_inherit));
      return;
    case tag_id::body:
      add_color(e.attributes, id.a_bgcolor, id.background_color, out);
      add_color(e.attributes, id.a_text, id.color, out);
      return add_background_picture(e, out);
    case tag_id::font: return add_font_rules(e, out);
    case tag_id::canvas:
      // Both calls read "align", but they accept different words, so a single value leads to a
      // float or to a line alignment, not to both.
      e.apply_align_as_float(out);
      add_picture_line_alignment(e.attributes, out);
      return add_replaced_size(e, out);
    case tag_id::hr:
      add_rule_width(e.attributes, out);
      return add_rule_look(e.attributes, out);
    case tag_id::br: return add_break_clear(e.attributes, out);
    case tag_id::img:
      add_image_spacing(e.attributes, out);
      add_image_border(e.attributes, out);
      [[fallthrough]];
    case tag_id::video:
    case tag_id::picture:
    case tag_id::icon:
      e.apply_align_as_float(out);
      add_picture_line_alignment(e.attributes, out);
      return add_replaced_size(e, out);
    case tag_id::svg:
      e.apply_align_as_float(out);
      add_picture_line_alignment(e.attributes, out);
      add_replaced_size(e, out);
      return element::apply_svg_presentation_attributes(v, ctx, &e, e.attributes, out);
    case tag_id::text:
      // TEXT is an SVG element only below an SVG ancestor. Elsewhere, or when marked synthetic, it
      // gets no attribute styles.
      if (e.has_state(state::synthetic) || !is_inside_svg(e)) return;
      // With its maximum content width the text has no need to wrap.
      add_declaration(out, id.width, tool::value::make_length_keyword(length::kw_max_content));
      return element::apply_svg_presentation_attributes(v, ctx, &e, e.attributes, out);
    case tag_id::use: return apply_use_attributes(e, v, ctx, out);
    default: break;
  }
  if (is_svg_shape_tag(e.tag)) return element::apply_svg_presentation_attributes(v, ctx, &e, e.attributes, out);
  // The heading test needs the ids from h1 to h6 to stay consecutive and in order.
  if (e.tag == tag_id::p || e.tag == tag_id::div || (e.tag >= tag_id::h1 && e.tag <= tag_id::h6))
    add_text_align(e.attributes, out);
}

// Declares the direction and also records it in the element's state, where setting one of the two
// bits clears the other.
void add_direction(element& e, tool::handle<style_prop_list>& out) {
  const ids& id = ids::get();
  tool::ustring dir;
  if (!e.attributes.try_get(id.a_dir, dir)) return;
  if (dir.to_slice() == tool::wchars(u"ltr")) {
    add_declaration(out, id.direction, keyword_to_value(direction_keywords(), 0));
    e.state = (e.state | state::ltr) & ~state::rtl;
  } else if (dir.to_slice() == tool::wchars(u"rtl")) {
    add_declaration(out, id.direction, keyword_to_value(direction_keywords(), 1));
    e.state = (e.state | state::rtl) & ~state::ltr;
  }
  // This tests the state bits, not the text just read: with a "dir" of some other value, a
  // direction bit set earlier still brings the alignment along.
  if (e.state & (state::ltr | state::rtl)) add_declaration(out, id.horizontal_align, keyword_to_value(text_align_keywords(), 5));
}

// "styleset": "document#name", a trailing "!" on the name forcing the set.
void assign_style_set(element& e) {
  if (!e.attributes.has(ids::get().a_styleset)) return;
  document* d = e.get_owner_document();
  tool::string base = d ? d->get_base_url().compose() : tool::string();
  tool::string url = e.attributes.get_url(base.to_slice(), ids::get().a_styleset);
  tool::chars text = url.to_slice();
  int64_t hash = text.index_of('#');
  // Without a "#" there is no set name, and the element's style set is not changed.
  if (hash < 0) return;
  tool::chars name = text.sub(size_t(hash) + 1);
  uint8_t forced = name.ends_with(tool::chars("!"));
  // For example, a resolved "a.css#main!" is split into the document "a.css" and the name "main",
  // with forced at 1. Both parts are slices of the local address, so they are made into strings
  // before it goes away.
  if (forced) name = name.head(name.length - 1);
  e.set_style_set(tool::string(name), tool::string(text.head(size_t(hash))), forced);
}

}  // namespace

// Runs the tag's rules first and those common to all tags after them. Besides filling the list it
// can change the element's option and direction states and its style set, so a call is not a pure
// query. If out came in null and nothing was declared, the result is null.
style_prop_list* element::collect_attribute_styles(tool::handle<style_prop_list>& out, view* v, context* ctx) {
  add_rules_of_tag(*this, v, ctx, out);
  if (has_state(state::popup)) add_declaration(out, ids::get().cursor, tool::value::make_symbol(u"default"));
  add_direction(*this, out);
  assign_style_set(*this);
  return out.ptr();
}

style_prop_list& element::attribute_style_list(tool::handle<style_prop_list>& out) {
  // The list is created on first use, so elements without such attributes need none. The handle
  // owns it, and the reference is good only while the list lives.
  if (!out) out = new style_prop_list();
  return *out;
}

// Turns "left" into float keyword 1 and "right" into 2. Other values declare nothing and are left
// to the callers, which treat "center" or the line alignments themselves.
void element::apply_align_as_float(tool::handle<style_prop_list>& out) const {
  tool::ustring align;
  if (!attributes.try_get(ids::get().a_align, align)) return;
  int32_t side = align.to_slice() == tool::wchars(u"left") ? 1 : align.to_slice() == tool::wchars(u"right") ? 2 : 0;
  if (side) add_declaration(out, ids::get().float_, keyword_to_value(float_keywords(), side));
}

void element::apply_valign(tool::handle<style_prop_list>& out) const {
  tool::ustring text;
  int32_t n = keyword_marker::not_set;
  // The keyword number is used only after a successful parse, so an unknown word declares nothing.
  if (attributes.try_get(ids::get().a_valign, text) && parse_vertical_align(n, text.to_slice()))
    add_declaration(out, ids::get().vertical_align, keyword_to_value(vertical_align_keywords(), n));
}

// The search begins with the element itself, so a table is its own answer. In nested tables the
// innermost one wins, and a null element gives null.
element* element::enclosing_table(element* e) {
  for (; e; e = e->parent())
    if (e->tag == tag_id::table) return e;
  return nullptr;
}

}  // namespace html
