// The scrollbar's part styles: resolved from the owner's named style set (by default
// "std-v-scrollbar" or "std-h-scrollbar") for each part in its current state, and the lengths
// the bar reads from them (thickness, arrows, minimum slider length).
#include <winuser.h>

#include "html/css/style_bag.h"
#include "html/dom/element.h"
#include "html/layout/layout_pixels.h"
#include "html/layout/scrollbar.h"
#include "html/style/style.h"
#include "html/view/view.h"

namespace html {

namespace {

// Part names in the order their styles resolve.
struct scrollbar_part_name {
  int32_t code;
  const char* name;
};
constexpr scrollbar_part_name scrollbar_part_order[] = {
    {scrollbar::part_back, "back"}, {scrollbar::part_base, "base"}, {scrollbar::part_prev, "prev"},
    {scrollbar::part_prev_page, "prev-page"}, {scrollbar::part_slider, "slider"}, {scrollbar::part_next_page, "next-page"},
    {scrollbar::part_next, "next"}, {scrollbar::part_corner, "corner"},
};

// A length of a part style in pixels with no reference size; unset when not given.
int32_t scrollbar_part_pixels(view* v, element* owner, const length& l, bool horizontal) {
  if (l.is_undefined() || l.is_keyword(length::kw_auto) || l.is_keyword(length::kw_inherit)) return scrollbar::unset;
  return layout_pixels(v, owner, l, {-1, -1}, horizontal);
}

bool scrollbar_part_hidden(const style* s) {
  return s->display == style::display_none || int_is_inherit(s->display) || s->visibility == style::visibility_none;
}

// An arrow's length along the bar: 0 when hidden, the fallback without a usable size.
int32_t scrollbar_arrow_length(view* v, element* owner, const style* s, bool vertical, int32_t fallback) {
  if (!s) return fallback;
  if (scrollbar_part_hidden(s)) return 0;
  int32_t l = scrollbar_part_pixels(v, owner, vertical ? s->height : s->width, !vertical);
  return l == scrollbar::unset || l < 0 ? fallback : l;
}

}  // namespace

void scrollbar::update_styles(view* v, element* owner) {
  if (!owner) return;
  const style* os = owner->get_style(v);
  tool::string name = vertical ? os->vertical_scrollbar : os->horizontal_scrollbar;
  if (name.is_empty()) name = tool::string(vertical ? "std-v-scrollbar" : "std-h-scrollbar");
  style_bag* set = owner->find_style_set(name.to_slice());
  if (!set) return;
  const bool enabled = is_enabled();
  if (name == cached_set && enabled == cached_enabled && pressed == cached_pressed && hot_part == cached_hot_part) return;
  cached_set = name;
  cached_enabled = enabled;
  cached_pressed = pressed;
  cached_hot_part = hot_part;
  for (const scrollbar_part_name& p : scrollbar_part_order) {
    part_styles[p.code] = set->part_style(tool::chars(p.name), part_state_bits(p.code), owner);
    if (part_styles[p.code]) part_styles[p.code]->load_images(v, owner);
  }
}

void scrollbar::refresh(view* v, element* owner) {
  update_styles(v, owner);
  if (!v || !owner || !owner->parent()) return;
  gool::rect r = box;
  // A vertical bar's strip runs down to the owner's full height, over the corner.
  if (vertical) r.bottom = std::max(r.bottom, owner->get_size().height);
  v->refresh_element_area(owner, r);
}

int32_t scrollbar::get_vertical_thickness(view* v, element* owner) {
  for (int32_t p : {part_back, part_base})
    if (const style* s = part_style(p)) {
      int32_t w = scrollbar_part_pixels(v, owner, s->width, true);
      if (w != unset) return w;
    }
  return GetSystemMetrics(SM_CXVSCROLL);
}

int32_t scrollbar::get_horizontal_thickness(view* v, element* owner) {
  for (int32_t p : {part_back, part_base})
    if (const style* s = part_style(p)) {
      int32_t h = scrollbar_part_pixels(v, owner, s->height, false);
      if (h != unset) return h;
    }
  return GetSystemMetrics(SM_CYHSCROLL);
}

int32_t scrollbar::get_prev_length(view* v, element* owner, int32_t fallback) {
  return scrollbar_arrow_length(v, owner, part_style(part_prev), vertical, fallback);
}

int32_t scrollbar::get_next_length(view* v, element* owner, int32_t fallback) {
  return scrollbar_arrow_length(v, owner, part_style(part_next), vertical, fallback);
}

int32_t scrollbar::get_min_slider_length(view* v, element* owner, int32_t fallback) {
  const style* s = part_style(part_slider);
  if (!s) return fallback;
  int32_t l = scrollbar_part_pixels(v, owner, vertical ? s->min_height : s->min_width, !vertical);
  return l == unset || l < 0 ? fallback : l;
}

}  // namespace html
