// Tooltips: when the mouse rests, the element under it (or the nearest ancestor) supplies one:
// a handler of "tooltiprequest", its "title", "tooltip" or "titleid" attribute, or a copy of
// its text when text-overflow cuts it. It shows below the pointer in a popup of kind 1.
#include <algorithm>

#include "html/dom/document.h"
#include "html/dom/element.h"
#include "html/markup/attribute_names.h"
#include "html/style/style.h"
#include "html/view/event_behavior.h"
#include "html/view/view.h"

namespace html {

namespace {

// find_tooltip climbs from the element under the point through its parents until one supplies a
// tooltip or ends the search, and hands back the tooltip element, its owner and a placement code.
// show_tooltip_at turns these into a popup placement. The two meet in tooltip_owner: while it is
// set no new search starts, and it is set before the popup is shown.
constexpr int tooltip_request_code = 0x9F;
constexpr int tooltip_below_pointer_dips = 24;

tool::ustring attribute_text(element* e, const char* name) {
  tool::ustring text;
  e->attributes.try_get(attribute_id_of_cstr(name), text);
  return text;
}

bool rtl_element(view* v, element* e) {
  int32_t d = e->get_style(v)->direction;
  return d != style_marker::not_set && d != 0;
}

}  // namespace

// The outputs count only when this returns true; a failed create_tooltip returns false with owner
// and code already written.
bool view::find_tooltip(gool::point at, element_handle& tooltip, element_handle& owner, int& code) {
  for (element* e = find_element_at(at, 0); e; e = e->parent()) {
    // Ends the whole walk, so the ancestors of a popup or of a popup's owner are not asked either.
    if (e->has_state(state::popup | state::owns_popup)) return false;
    document* d = e->get_owner_document();
    tool::ustring text = attribute_text(e, "title");
    event_behavior request(e, tooltip_request_code);
    request.set_bubbles(0);
    if (send_event(request)) {
      if (element* supplied = request.get_source()) {
        supplied->set_attribute(attribute::id_role, tool::ustring(u"tooltip"), this);
        tooltip = supplied;
        owner = e;
        code = 32;
        return true;
      }
      tool::value data = request.get_data();
      // A handled request with neither an element nor a string means no tooltip at all, from the
      // ancestors included. A string replaces the title; an empty one lets the attributes below
      // decide.
      if (!data.is_string()) return false;
      text = data.get_string();
    }
    if (!d) return false;
    struct source {
      tool::ustring text;
      int kind;
    };
    // The order is the precedence. The first text that is not empty settles the result, even when
    // no tooltip can be made from it.
    const source attributes[] = {{text, 1}, {attribute_text(e, "tooltip"), 2}, {attribute_text(e, "titleid"), 0}};
    for (const source& s : attributes) {
      if (s.text.is_empty()) continue;
      tooltip = d->create_tooltip(this, s.text.to_slice(), s.kind, e);
      owner = e;
      code = 32;
      return bool(tooltip);
    }
    bool single = e->has_text_overflow(this);
    if (single || e->has_multiline_text_overflow(this)) {
      tooltip = d->create_tooltip(this, {}, 3, e);
      if (!tooltip) return false;
      tooltip->set_attribute(attribute::id_role,
                             tool::ustring(single ? u"overflow-tooltip" : u"overflow-multiline-tooltip"), this);
      owner = e;
      bool rtl = rtl_element(this, e);
      code = single ? (rtl ? 6 : 4) : (rtl ? 9 : 7);
      return true;
    }
  }
  return false;
}

bool view::show_tooltip_at(gool::point at) {
  if (tooltip_owner) return false;
  element_handle tooltip, owner;
  int code = 0;
  if (!find_tooltip(at, tooltip, owner, code)) return false;
  tooltip_owner = owner.ptr();
  popup_placement r;
  r.kind = 1;
  r.code = code;
  r.x = at.x;
  // A resolution below 1 is unknown: the standard one.
  int64_t dpi = get_resolution().y;
  if (dpi < 1) dpi = 96;
  // The offset scales with the resolution: at 144 it is 24 * 144 / 96 = 36 pixels. The sum is
  // 64-bit, so it is capped before it narrows.
  r.y = int32_t(std::min<int64_t>(INT32_MAX, at.y + tooltip_below_pointer_dips * dpi / 96));
  r.mode = 1;
  return show_popup(tooltip.ptr(), owner.ptr(), r);
}

}  // namespace html
