// Where a popup's window goes: the popup is laid out for the room it has, one of its points is
// put on a point of the anchor (or of the view), the result is kept inside the work area of the
// monitor, the other side is tried when it does not fit, and the chosen placement is written
// onto the popup for style sheets. Sums run in 64 bits and saturate, so that anchors near the
// coordinate limits cannot wrap around.
#include <algorithm>

#include "html/dom/element.h"
#include "html/layout/layout_data.h"
#include "html/markup/attribute_names.h"
#include "html/style/keyword_tables.h"
#include "html/style/style.h"
#include "html/view/event_behavior.h"
#include "html/view/popup_place.h"
#include "html/view/view.h"
#include "tool/format/saturate.h"

namespace html {

namespace {

// Computes a popup's window rectangle in one pass of a short-lived placer. run() finds the anchor
// box and work area, measure() sizes the popup, one of three ways of placing (explicit attachment,
// automatic code, or a point) fills placed through attempt(), and finish() turns placed into the
// element's position, its attributes and the window rectangle. Points are numbered like a keypad:
// 7 is top left, 5 the centre, 3 bottom right. The caller's state is written back, so its code and
// side tell which placement was used in the end.
constexpr int popup_request_code = 7, popup_ready_code = 8;

// A sign of 1 adds the extents on the four sides and -1 takes them off again; attempt() uses the
// pair to test the popup with its margins and then drop them.
gool::rect rect_grown(const gool::rect& r, const element::extents& e, int sign) {
  return {tool::clamp_int32(int64_t(r.left) - sign * int64_t(e.left)), tool::clamp_int32(int64_t(r.top) - sign * int64_t(e.top)),
          tool::clamp_int32(int64_t(r.right) + sign * int64_t(e.right)), tool::clamp_int32(int64_t(r.bottom) + sign * int64_t(e.bottom))};
}

// An empty work area (no monitor) leaves the rectangle alone.
void fit_into_area(gool::rect& r, const gool::rect& area) {
  if (!area.is_empty()) r.fit_into(area);
}

enum fit_test { fit_none, fit_horizontal, fit_vertical };

// One explicit attachment: the popup's point, the anchor's point, the fit test and the value
// tried when it does not fit.
struct attachment_row {
  int popup_point, anchor_point;
  fit_test test;
  int flipped;
};

// The attachment value is the index, so row 0 is only a filler. Value 9 hangs the popup below, its
// point 7 on the anchor's point 1, and flips to 1, above, with point 1 on point 7. Flipping twice
// leads back to the first value.
constexpr attachment_row attachment_rows[13] = {
    {0, 0, fit_none, 0},
    {1, 7, fit_vertical, 9},    {2, 8, fit_vertical, 8},    {3, 9, fit_vertical, 7},
    {7, 9, fit_horizontal, 12}, {4, 6, fit_horizontal, 11}, {1, 3, fit_horizontal, 10},
    {9, 3, fit_vertical, 3},    {8, 2, fit_vertical, 2},    {7, 1, fit_vertical, 1},
    {3, 1, fit_horizontal, 6},  {6, 4, fit_horizontal, 5},  {9, 7, fit_horizontal, 4},
};

// The attachment value of a (popup point, anchor point) pair; 0 when it is none of the twelve.
int attachment_of_pair(int popup_point, int anchor_point) {
  for (int v = 1; v <= 12; ++v)
    if (attachment_rows[v].popup_point == popup_point && attachment_rows[v].anchor_point == anchor_point) return v;
  return 0;
}

// One row of the automatic placements: the ltr and rtl attachment and point pairs.
struct automatic_row {
  int code;
  const char16_t* vpos;
  const char16_t* ltr_hpos;
  int ltr_attachment, ltr_popup, ltr_anchor;
  const char16_t* rtl_hpos;
  int rtl_attachment, rtl_popup, rtl_anchor;
  fit_test test;
  // The code for the second round, used only when the fit test fails; rows with fit_none have no
  // use for it.
  int fallback;
};

// The row for code 18 must stay at index 4, where find_automatic_row takes its default. Side
// placements fall back to each other (4 and 6, 20 and 22, 23 and 25), while 18 and 24 fall back to
// rows without a test.
constexpr automatic_row automatic_rows[] = {
    {2, u"at-bottom", u"at-left", 9, 7, 1, u"at-right", 7, 9, 3, fit_none, 0},
    {8, u"at-top", u"at-left", 1, 1, 7, u"at-right", 3, 3, 9, fit_none, 0},
    {4, u"at-center", u"at-left", 5, 6, 4, u"at-right", 11, 4, 6, fit_horizontal, 6},
    {6, u"at-center", u"at-right", 11, 4, 6, u"at-left", 5, 6, 4, fit_horizontal, 4},
    {18, u"at-bottom", u"at-left", 9, 7, 1, u"at-right", 7, 9, 3, fit_vertical, 8},
    {20, u"at-middle", u"at-left", 5, 6, 4, u"at-right", 11, 4, 6, fit_horizontal, 22},
    {22, u"at-middle", u"at-right", 11, 4, 6, u"at-left", 5, 6, 4, fit_horizontal, 20},
    {23, u"at-top", u"at-left", 4, 9, 7, u"at-right", 12, 7, 9, fit_horizontal, 25},
    {24, u"at-top", u"at-left", 9, 1, 7, u"at-right", 7, 3, 9, fit_vertical, 2},
    {25, u"at-top", u"at-right", 12, 7, 9, u"at-left", 4, 9, 7, fit_horizontal, 23},
};

// An unknown code places as 18, below the anchor.
const automatic_row& find_automatic_row(int code) {
  for (const automatic_row& r : automatic_rows)
    if (r.code == code) return r;
  return automatic_rows[4];
}

tool::wchars keyword_name(const keyword_table& table, int code) {
  for (const keyword_row& row : table.rows())
    if (row.code == code) return tool::wchars(row.name, std::char_traits<char16_t>::length(row.name));
  return {};
}

// The work of one placement call.
class placer {
public:
  placer(view* v, element* p, element* anchor, popup_place_state& s) : v(v), p(p), anchor(anchor), s(s) {}

  void run(gool::rect& out);

private:
  bool rtl_anchor() const {
    element* e = anchor ? anchor : p;
    return e->get_style(v)->direction == 1;
  }
  // Records of other kinds are simply pushed into the work area: attempt() then reports success
  // and no other side is tried.
  bool fit_tested() const { return s.record->kind == 1 || s.record->kind == 2; }

  void measure();
  void set_attachment(int value);
  bool attempt(int popup_point, gool::point at, fit_test test, const gool::rect& area);
  bool attempt_at_anchor(int popup_point, int anchor_point, fit_test test) {
    return attempt(popup_point, anchor_box.anchor_point(anchor_point), test, work_area);
  }
  void place_explicit(int value);
  void place_at_point(int popup_point, gool::point at);
  void place_automatic();
  void write_attribute(const char* name, tool::wchars text);
  void finish(gool::rect& out);

  view* v;
  element* p;
  element* anchor;
  popup_place_state& s;
  gool::rect anchor_box, work_area, placed;
  gool::size size;
  element::extents margins;
  int attachment = 0;
  bool over_clipped_text = false, over_clipped_lines = false;
  // Both stay null unless an automatic row was used, and finish() then writes neither attribute.
  const char16_t* hpos = nullptr;
  const char16_t* vpos = nullptr;
};

// Needs anchor_box and work_area to be set. A popup in mode 4, or one laid over clipped lines,
// keeps the size it has; otherwise it is laid out again for the room found here.
void placer::measure() {
  if (s.record->mode == 4 || over_clipped_lines) {
    gool::rect b = p->border_box(v, 0);
    size = {b.width(), b.height()};
  } else {
    int64_t width = int64_t(work_area.right) - work_area.left, height = int64_t(work_area.bottom) - work_area.top;
    int low = s.code & 0xFFFF;
    // The popup may end up on either side of the anchor, so it gets the larger room. In an area
    // from 0 to 1000 with the anchor at 300 to 340, that is 660 below rather than 300 above.
    if (low == 2 || low == 8)
      height = std::max<int64_t>(int64_t(work_area.bottom) - anchor_box.bottom, int64_t(anchor_box.top) - work_area.top);
    if (low == 17 || low == 19 || low == 20 || low == 22 || low == 23 || low == 25)
      width = std::max<int64_t>(int64_t(work_area.right) - anchor_box.right, int64_t(anchor_box.left) - work_area.left);
    // No monitor: the room is not limited.
    gool::size available = work_area.is_empty() ? gool::size{INT32_MAX, INT32_MAX}
                                                 : gool::size{tool::clamp_int32(std::max<int64_t>(0, width)),
                                                              tool::clamp_int32(std::max<int64_t>(0, height))};
    p->fit_into_box(v, v->popup_container_size(anchor), available);
    gool::rect b = p->border_box(v, 0);
    size = {b.width(), b.height()};
  }
  if (p->has_layout_data())
    margins = {p->layout->margins[0], p->layout->margins[1], p->layout->margins[2], p->layout->margins[3]};
}

// Must come before each attempt(), which takes the popup's size from placed. Values 1 to 3 give
// side 1 (above), 4 to 6 side 2 (right), 7 to 9 side 3 (below) and 10 to 12 side 0 (left); value 0
// leaves the side as it was.
void placer::set_attachment(int value) {
  attachment = value;
  if (value >= 1 && value <= 12) s.side = value <= 3 ? 1 : value <= 6 ? 2 : value <= 9 ? 3 : 0;
  placed = {0, 0, size.width, size.height};
}

// Without the fit test the popup is moved and cut into the area. With it, the popup with its
// margins fits only when fitting does not move it along the tested axis.
bool placer::attempt(int popup_point, gool::point at, fit_test test, const gool::rect& area) {
  if (!fit_tested()) {
    placed.place_at(at, popup_point);
    fit_into_area(placed, area);
    return true;
  }
  gool::rect grown = rect_grown(placed, margins, 1);
  grown.place_at(at, popup_point);
  gool::rect before = grown;
  fit_into_area(grown, area);
  // A popup 200 high put at 900 in an area ending at 1000 is moved up to 800, so its top differs
  // and the vertical test fails. A shift along the other axis does not count.
  bool fits = test == fit_horizontal ? grown.left == before.left && grown.right == before.right
              : test == fit_vertical ? grown.top == before.top && grown.bottom == before.bottom
                                     : true;
  // placed is filled even when the test fails, so the last attempt always leaves a usable
  // rectangle. Negative margins make it larger here than the fitted one, hence the second fitting.
  placed = rect_grown(grown, margins, -1);
  fit_into_area(placed, area);
  return fits;
}

void placer::place_explicit(int value) {
  set_attachment(value);
  const attachment_row& row = attachment_rows[value];
  if (attempt_at_anchor(row.popup_point, row.anchor_point, row.test)) return;
  // The failed attempt has moved and perhaps cut placed, so it is reset to the full size. The
  // flipped side is kept whether it fits or not.
  set_attachment(row.flipped);
  const attachment_row& flipped = attachment_rows[row.flipped];
  attempt_at_anchor(flipped.popup_point, flipped.anchor_point, flipped.test);
}

void placer::place_at_point(int popup_point, gool::point at) {
  set_attachment(0);
  // The monitor is the one at the point itself, which may differ from the anchor's. The result of
  // the test is not used, as there is no other side to try.
  attempt(popup_point, at, fit_vertical, v->get_work_area_at(at));
}

// The record's point is relative to the client area; the result is in screen pixels, as the work
// area is.
gool::point client_point(view* v, const popup_placement& r) {
  gool::point origin = v->get_client_origin();
  return {tool::clamp_int32(int64_t(origin.x) + r.x), tool::clamp_int32(int64_t(origin.y) + r.y)};
}

// Tries the row of the code and, if it does not fit, the row of its fallback. With code 18, a
// popup too tall for the room below goes on to code 8 and is put above. The second round is final,
// which keeps pairs such as 4 and 6 from alternating forever.
void placer::place_automatic() {
  bool rtl = rtl_anchor();
  for (int round = 0; round < 2; ++round) {
    int code = s.code & 0xFFFF;
    bool overlay = code == 1 || code == 3 || code == 5 || code == 7 || code == 9;
    // A tooltip for clipped text lies over that text: its middle-left (rtl: middle-right)
    // point on the clipped element's, not beside it.
    if (overlay || (over_clipped_text && (code == 4 || code == 6))) {
      // The same point is used on both boxes, so code 5 centres the popup on the anchor.
      set_attachment(0);
      attempt_at_anchor(code, code, fit_none);
      return;
    }
    if (code == 32) {
      place_at_point(rtl ? 9 : 7, client_point(v, *s.record));
      return;
    }
    const automatic_row& row = find_automatic_row(code);
    vpos = row.vpos;
    hpos = rtl ? row.rtl_hpos : row.ltr_hpos;
    set_attachment(rtl ? row.rtl_attachment : row.ltr_attachment);
    bool fits = attempt_at_anchor(rtl ? row.rtl_popup : row.ltr_popup, rtl ? row.rtl_anchor : row.ltr_anchor, row.test);
    if (fits || row.test == fit_none || round == 1) return;
    // Only the low word changes; the high bits of the code are kept.
    s.code = (s.code & ~0xFFFF) | row.fallback;
  }
}

void placer::write_attribute(const char* name, tool::wchars text) {
  p->set_attribute(attribute_id_of_cstr(name), tool::ustring(text), v);
}

void placer::run(gool::rect& out) {
  anchor_box = anchor ? anchor->border_box(v, 5) : gool::rect{};
  if (!anchor) {
    gool::point origin = v->get_client_origin();
    // Without an anchor the box is an empty one at the client area's origin.
    anchor_box = {origin.x, origin.y, origin.x, origin.y};
  }
  tool::ustring role;
  p->attributes.try_get(attribute::id_role, role);
  over_clipped_text = anchor && (role == u"overflow-tooltip" || role == u"overflow-multiline-tooltip");
  if (over_clipped_text) {
    anchor_box = anchor->content_box(v, 5);
    // The copy of clipped lines keeps the size it takes over them.
    over_clipped_lines = v->fit_over_clipped_lines(p, anchor);
    if (!over_clipped_lines) p->fit_into_box(v, {anchor_box.width(), anchor_box.height()}, {anchor_box.width(), INT32_MAX});
    // Grown by the popup's own border-to-content distance, so that its content, not its border,
    // lies over the clipped text. With extents of 4, text from 100 to 200 gives a box from 96 to
    // 204.
    anchor_box = rect_grown(anchor_box, p->inner_extents(), 1);
  }
  // Sent rather than posted, and before measure(), so that what the handlers put into the popup
  // counts in its size.
  if (!s.was_shown) {
    event_behavior request(p, popup_request_code);
    request.set_source(anchor ? anchor : p);
    v->send_event(request);
  }
  v->refresh_element_area(p, {});
  work_area = v->get_work_area_at(anchor_box.anchor_point(5));
  measure();
  placed = {};
  const style* ps = p->get_style(v);
  int32_t high = (s.code >> 16) & 0xF;
  int32_t style_attachment = ps->popup_attachment;
  // A high part of 10 or more asks for a point of the view and takes precedence over the style's
  // attachment.
  bool explicit_attachment = style_attachment >= 1 && style_attachment <= 12 && high < 10;
  if (explicit_attachment) {
    place_explicit(style_attachment);
  } else {
    int32_t low_keyword = ps->popup_position_2;
    if (low_keyword != style_marker::not_set && low_keyword != style_marker::inherit && low_keyword != 0) {
      int32_t high_keyword = ps->popup_position;
      high = high_keyword == style_marker::not_set || high_keyword == style_marker::inherit ? 0 : high_keyword & 0xF;
      // A position set in the style replaces the caller's code: a high keyword of 7 with a low one
      // of 1 gives 0x70001.
      s.code = (low_keyword & 0xFFFF) | (high << 16);
    }
    int low4 = s.code & 0xF;
    // A high part of 0 is an automatic code, 1 to 9 is the popup's point with the anchor's in the
    // low bits, and 10 to 15 is a point of the view.
    if (high == 0) {
      place_automatic();
    } else if (high <= 9) {
      // The pair 7 and 1 is attachment 9. A pair such as 5 and 5 gives 0: it is still placed, but
      // no attachment is written.
      set_attachment(attachment_of_pair(high, low4));
      attempt_at_anchor(high, low4, fit_none);
    } else {
      place_at_point(low4, client_point(v, *s.record));
    }
  }
  finish(out);
}

void placer::finish(gool::rect& out) {
  if (attachment >= 1 && attachment <= 12) {
    write_attribute("popup-attachment", keyword_name(popup_attachment_table(), attachment));
    p->request_restyle(v);
  }
  if (hpos && vpos) {
    write_attribute("hpos", tool::wchars(hpos, std::char_traits<char16_t>::length(hpos)));
    write_attribute("vpos", tool::wchars(vpos, std::char_traits<char16_t>::length(vpos)));
  }
  gool::point origin = v->get_client_origin();
  element::extents inner = p->inner_extents();
  // The position is that of the content box in the view: placed at 500 with the origin at 100 and
  // 4 pixels of border and padding gives 404.
  p->set_position({tool::clamp_int32(int64_t(placed.left) - origin.x + inner.left), tool::clamp_int32(int64_t(placed.top) - origin.y + inner.top)});
  if (!s.was_shown) {
    event_behavior ready(p, popup_ready_code);
    ready.set_source(anchor ? anchor : p);
    v->post_event(ready, false);
  }
  gool::rect effects = p->effects_box(v, 0), border = p->border_box(v, 0);
  // The window must also hold what is drawn outside the border. If the effects reach 8 pixels
  // beyond it on the left, the window starts 8 pixels before placed.
  out = {tool::clamp_int32(int64_t(placed.left) - (int64_t(border.left) - effects.left)),
         tool::clamp_int32(int64_t(placed.top) - (int64_t(border.top) - effects.top)),
         tool::clamp_int32(int64_t(placed.right) + (int64_t(effects.right) - border.right)),
         tool::clamp_int32(int64_t(placed.bottom) + (int64_t(effects.bottom) - border.bottom))};
  popup_placement& r = *s.record;
  // Values already in the record are kept. A popup below its anchor (side 3) gets 0 for both.
  if (r.axis == popup_placement::unset) r.axis = s.side == 0 || s.side == 2 ? 1 : 0;
  if (r.heading == popup_placement::unset) r.heading = s.side == 0 || s.side == 1 ? 1 : 0;
}

}  // namespace

void place_popup(view* v, element* p, element* anchor, popup_place_state& s, gool::rect& out) {
  if (!v || !p || !s.record) return;
  // The events sent during placement run handlers that may remove either element, so both are held
  // until the end.
  element_handle hold(p), hold_anchor(anchor);
  placer(v, p, anchor, s).run(out);
}

}  // namespace html
