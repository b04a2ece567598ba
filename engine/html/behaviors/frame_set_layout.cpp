// The frame set's layout side: the panes and splitters among its children, the "cols" and
// "rows" texts as runtime sizes, the fit of fixed panes when the frame set shrinks, and the
// sizes scripts read and set.
#include "html/behaviors/behavior_settings.h"
#include "html/behaviors/frame_set_ctl.h"
#include "html/markup/css_property_names.h"
#include "html/markup/tags.h"
#include "html/style/style.h"
#include "html/view/event_behavior.h"
#include "html/view/view.h"

namespace html::behavior {

namespace {

constexpr int32_t frame_set_flow_horizontal = 2;
constexpr uint32_t frame_set_disabled_state = 0x80;
// The built-in tag SPLITTER.
constexpr int32_t frame_set_splitter_tag = 52;

tool::value flex_share(double share) { return length::from_number(share, length::flex).to_value(); }

// The pane's length along the axis, as the layout engine has it now.
bool pane_is_flex(view* v, element* pane, pane_axis along) { return along.computed(v, pane).unit() == length::flex; }

}  // namespace

uint32_t pane_axis::property() const { return uint32_t(horizontal ? css_property::id_width : css_property::id_height); }
int pane_axis::size_of(view* v, element* e) const {
  gool::rect box = e->border_box(v, 0);
  return horizontal ? box.width() : box.height();
}
int pane_axis::start_of(view* v, element* e) const {
  gool::rect box = e->border_box(v, 4);
  return horizontal ? box.left : box.top;
}
int pane_axis::min_content(view* v, element* set) const {
  return horizontal ? set->get_min_content_width(v) : set->get_min_content_height(v);
}
int pane_axis::min_size(view* v, element* pane) const { return horizontal ? pane->get_min_width(v) : pane->get_min_height(v); }
const length& pane_axis::computed(view* v, element* pane) const {
  const style* s = pane->get_style(v);
  return horizontal ? s->width : s->height;
}

tool::array<tool::value> frame_set_sizes(tool::wchars text, size_t count) {
  tool::array<tool::value> sizes;
  while (!text.empty() && sizes.length() < count) {
    int64_t comma = text.index_of(u',');
    tool::wchars item = tool::trim(comma < 0 ? text : text.head(size_t(comma)));
    text.prune(comma < 0 ? text.length : size_t(comma) + 1);
    length l;
    l.parse(item, length::mode_pixels);
    if (l.unit() == length::percent) {
      // The integer part of the percentage: 12.5% is 0.12*.
      int32_t whole = l.stored() / 1000;
      sizes.push(flex_share(whole < 0 ? 0.0 : whole / 100.0));
    } else {
      sizes.push(l.to_value());
    }
  }
  return sizes;
}

bool frame_set_ctl::is_splitter(const element* set, const element* e) {
  return e && e->parent() == set && (e->tag_id() == tag::id_hr || e->tag_id() == frame_set_splitter_tag);
}

bool frame_set_ctl::collect_panes(view* v, element* set, element_list& out) {
  out.clear();
  for (element* c = set->get_first_element_child(); c; c = c->get_next_element_sibling())
    if (!is_splitter(set, c) && c->is_visible(v)) out.push(c);
  return !out.is_empty();
}

pane_axis frame_set_ctl::axis(view* v) const {
  return {set_element && set_element->get_style(v)->flow == frame_set_flow_horizontal};
}

bool frame_set_ctl::is_focusable(const element* e) const { return (e->state & frame_set_disabled_state) == 0; }

void frame_set_ctl::apply_sizes(view* v, tool::wchars text, const element_list& panes, pane_axis along) {
  tool::array<tool::value> sizes = frame_set_sizes(text, panes.length());
  for (size_t k = 0; k < panes.length(); ++k) {
    // A pane the text says nothing of keeps the size it has now.
    tool::value size = k < sizes.length() ? sizes[k] : along.computed(v, panes[k].ptr()).to_value();
    panes[k]->set_style_property(v, along.property(), size);
    panes[k]->drop_style_resources();
  }
}

bool frame_set_ctl::attach(view* v, element* e) {
  set_element = e;
  element_list panes;
  collect_panes(v, e, panes);
  tool::ustring text;
  if (read_attribute(e, "cols", text)) {
    apply_cols(v, text.to_slice(), panes);
  } else {
    text.clear();
    read_attribute(e, "rows", text);
    apply_rows(v, text.to_slice(), panes);
  }
  e->drop_intrinsic_sizes();
  for (size_t i = 0; i < panes.length() && i < remembered_widths.length(); ++i)
    if (!remembered_widths[i].is_undefined()) panes[i]->set_style_property(v, uint32_t(css_property::id_width), remembered_widths[i]);
  return true;
}

void frame_set_ctl::on_size(view* v, element* e) {
  pane_axis along = axis(v);
  int size = along.size_of(v, e);
  if (size >= last_size) {
    last_size = size;
    return;
  }
  int minimum = along.min_content(v, e);
  element_list panes;
  if (minimum != 0 && minimum > size && collect_panes(v, e, panes))
    for (const element_handle& held : panes) {
    element* pane = held.ptr();
      if (pane_is_flex(v, pane, along)) continue;
      int fitted = int(int64_t(along.size_of(v, pane)) * size / minimum);
      pane->set_style_property(v, along.property(), length::make_ppx(fitted).to_value());
      pane->refresh(v, 0);
      pane->update_or_defer(v, false);
    }
  last_size = size;
}

bool frame_set_ctl::on_event(view* v, element* e, event& ev) {
  if (ev.get_group() != event_group::behavior || ev.is_sinking()) return false;
  int code = ev.get_code() & event::type_mask;
  element* target = ev.target.ptr();
  if (code == event_behavior::type_visual_state_change && target && target->parent() == e) {
    element_list panes;
    collect_panes(v, e, panes);
    if (panes.length() == 1) {
      panes[0]->set_style_property(v, uint32_t(css_property::id_width), flex_share(1));
      panes[0]->set_style_property(v, uint32_t(css_property::id_height), flex_share(1));
      panes[0]->drop_style_resources();
      last_size = 100000;
      on_size(v, e);
    } else {
      v->request_update(e, 5);
    }
  } else if (code == event_behavior::type_content_change && target == e) {
    attach(v, e);
  }
  return false;
}

tool::value frame_set_ctl::read_state(view* v) {
  element* set = set_element;
  if (!set || !set->get_document_view()) return {};
  pane_axis along = axis(v);
  element_list panes;
  collect_panes(v, set, panes);
  tool::value state = tool::value::make_array(0);
  for (const element_handle& held : panes) {
    element* pane = held.ptr();
    const length& l = along.computed(v, pane);
    bool relative = l.is_undefined() || l.unit() == length::width_percent || l.unit() == length::height_percent;
    state.push(relative ? length::make_ppx(along.size_of(v, pane)).to_value() : l.to_value());
  }
  return state;
}

bool frame_set_ctl::apply_state(view* v, const tool::value& list, bool parse_text) {
  element* set = set_element;
  if (!set || !set->get_document_view() || !list.is_array()) return false;
  pane_axis along = axis(v);
  element_list panes;
  collect_panes(v, set, panes);
  tool::slice<tool::value> items = list.array_items();
  if (items.length != panes.length()) return false;
  for (size_t i = 0; i < items.length; ++i) {
    tool::value item = items[i];
    if (parse_text && item.is_string()) {
      length l;
      l.parse(item.get_string().to_slice(), length::mode_pixels);
      item = l.to_value();
    }
    length given;
    if (item.type() != tool::value::t_length && !item.is_function()) continue;
    if (!given.from_value(item, length::mode_pixels)) continue;
    panes[i]->set_style_property(v, along.property(), given.to_value());
    panes[i]->drop_style_resources();
    panes[i]->get_style(v);
  }
  return true;
}

}  // namespace html::behavior
