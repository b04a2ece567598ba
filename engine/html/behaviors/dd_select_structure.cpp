// The dropdown's structure: the caption, button and popup list found or built at attach, the
// caption mirroring the chosen option, opening and closing the popup, the value, the width and
// what accessibility sees.
#include <algorithm>

#include "html/behaviors/behavior_settings.h"
#include "html/behaviors/dd_select_ctl.h"
#include "html/dom/document.h"
#include "html/dom/element_walker.h"
#include "html/dom/selector_query.h"
#include "html/markup/attribute_names.h"
#include "html/markup/tags.h"
#include "html/view/event_focus.h"
#include "html/view/popup.h"
#include "html/view/update_queue.h"
#include "html/view/view.h"

namespace html::behavior {

namespace {

constexpr const char16_t* dropdown_option_selector = u"option,[role='option']";
// Below the anchor, from the styles; the flag word and mode the view's placement reads.
constexpr int32_t popup_below_anchor = 18, popup_flags = 0x102;

// An attribute that is present but empty counts as no text.
bool has_text_attribute(element* e, const char* name) {
  tool::ustring text;
  return read_attribute(e, tool::chars(name), text) && !text.is_empty();
}

// "novalue", or without it "placeholder", names a text to show when nothing is chosen.
bool reads_placeholder(element* e) {
  tool::ustring text;
  // A present "novalue" decides alone: left empty, it turns the placeholder off even if
  // "placeholder" has text.
  if (read_attribute(e, tool::chars("novalue"), text)) return !text.is_empty();
  return has_text_attribute(e, "placeholder");
}

// The "popup" attribute may name an element anywhere in the document. If it is absent, empty or
// matches nothing, the dropdown's own descendants are searched, and null makes attach build a
// list.
element* find_popup(element* e) {
  tool::ustring id;
  if (read_attribute(e, tool::chars("popup"), id) && !id.is_empty())
    if (document* d = e->get_owner_document())
      if (element* found = d->find_by_id(id.to_slice())) return found;
  return select_first(nullptr, e, tool::wchars(u"popup.list,[type='select']"), false, false);
}

// Hands back a raw new element, which the caller must put into a handle at once.
element* new_synthetic(uint32_t tag_id) {
  element* made = new element(tag_id);
  made->state |= state::synthetic;
  return made;
}

// Looks at direct children only; an option deeper inside another element does not count.
bool has_nested_option(element* o) {
  for (element* c = o->get_first_element_child(); c; c = c->get_next_element_sibling())
    if (c->tag_id() == tag::id_option) return true;
  return false;
}

// false, 0, null and undefined ask to hide.
bool payload_is_zero(const tool::value& v) {
  switch (v.type()) {
    case tool::value::t_undefined: case tool::value::t_null: return true;
    case tool::value::t_bool: return !v.get_bool();
    case tool::value::t_int: case tool::value::t_int64: case tool::value::t_float: return v.get_double() == 0;
    // Strings and other types never ask to hide, so the text "0" still shows the popup.
    default: return false;
  }
}

// A node shows its own row: its first rendered child, or before the list was ever laid out its
// first element child.
element* node_row(element* option) {
  // The first rendered child can be a text node, in which case the first element child is used as
  // well.
  node* row = option->get_first_rendered_child();
  if (row && row->is_element()) return static_cast<element*>(row);
  return option->get_first_element_child();
}

}  // namespace

// A closed list is out of the tab order: Tab from the dropdown must not land in it.
void dd_select_ctl::mark_list_shown(bool shown) {
  element* popup = popup_.ptr();
  if (!popup) return;
  // The flag is widened to 64 bits before it is inverted, so that the state bits above the low 32
  // survive the mask.
  if (shown) popup->state &= ~uint64_t(state::never_focusable);
  else popup->state |= state::never_focusable;
}

// Worked out anew on each call from the caption's behaviors, so the answer follows a caption that
// has been replaced. A true result also means caption_ is not null.
bool dd_select_ctl::editable() const {
  element_handle caption = caption_;
  return caption && caption->find_behavior(tool::chars("edit"));
}

// Runs again whenever the content changes, so it only looks things up and builds when a part is
// missing. The chosen, pending and opening options are left as they were.
bool dd_select_ctl::attach(view* v, element* e) {
  element_ = e;
  has_placeholder_ = reads_placeholder(e);
  tool::ustring as;
  read_attribute(e, tool::chars("as"), as);
  value_converter_ = value_parser_for(as.to_slice());
  caption_ = select_first(nullptr, e, tool::wchars(u"caption"), false, false);
  button_ = select_first(nullptr, e, tool::wchars(u"[role='dropdown']"), false, false);
  popup_ = find_popup(e);
  if (!caption_ || !button_ || !popup_) build_structure(v, e);
  // An attach that happens while the popup is open must not make the visible list unfocusable.
  if (!popup_is_open(e)) mark_list_shown(false);
  return true;
}

// The order matters: the existing children move into the new popup first, and the caption and
// button are appended afterwards, or they would end up among the options.
void dd_select_ctl::build_structure(view* v, element* e) {
  e->request_restyle(v);
  e->drop_layout(v);
  if (!popup_) {
    element_handle popup(new_synthetic(tag::id_popup));
    // The children are listed here before any of them changes its parent.
    node_list moved = e->children;
    popup->arrange_children(moved.to_slice(), v);
    // This class, like the button's role below, is what attach's selectors look for, so the next
    // attach finds the built parts instead of building them twice.
    popup->attributes.set(attribute::id_class, tool::ustring(u"list"));
    e->append_child(node_handle(popup.ptr()), v);
    popup_ = popup.ptr();
  }
  caption_ = new_synthetic(tag::id_caption);
  button_ = new_synthetic(tag::id_button);
  button_->attributes.set(attribute::id_role, tool::ustring(u"dropdown"));
  e->append_child(node_handle(caption_.ptr()), v);
  e->append_child(node_handle(button_.ptr()), v);
  build_extras(v, e);
  update_caption(v, e);
  // The view may be null here; update_caption returns early in that case too.
  if (v) v->request_update(e, update_queue::content);
}

void dd_select_ctl::detach(view*, element*) {
  // Must come before popup_ is cleared, since it works through that handle. It gives the list back
  // its place in the tab order.
  mark_list_shown(true);
  element_ = nullptr;
  caption_ = nullptr;
  button_ = nullptr;
  popup_ = nullptr;
  current_option_ = nullptr;
  option_at_open_ = nullptr;
  pending_option_ = nullptr;
}

// A checked option wins, then the first current one, then the first of all. With A, B current and
// C checked the result is C; without C it is B, without B it is A. With no_fallback only a checked
// option counts, otherwise null.
element* dd_select_ctl::find_selected_option(view* v, element* popup, bool no_fallback) const {
  element *first = nullptr, *current = nullptr, *checked = nullptr;
  select_each(v, popup, tool::wchars(dropdown_option_selector), [&](element* o) {
    if (!first) first = o;
    if (!current && o->has_state(state::current)) current = o;
    if (o->has_state(state::checked)) checked = o;
    return checked != nullptr;
  });
  if (checked || no_fallback) return checked;
  return current ? current : first;
}

// The popup is not one of the parts, so a press on an option does not ask to open.
bool dd_select_ctl::is_part_target(view*, element*, element* target) {
  return target && ((button_ && target->is_inside(button_.ptr(), true)) || (caption_ && target->is_inside(caption_.ptr(), true)));
}

// The caption becomes a copy of the option, without the names that must stay unique.
void dd_select_ctl::mirror_option(view* v, element* source) {
  caption_->copy_children_from(v, *source);
  // The option's attributes replace the caption's own entirely, so whatever was set on the caption
  // before is lost at each update.
  caption_->attributes = source->attributes;
  // The first child is cleaned too, because it was just copied from the option and may repeat a
  // name or id; it can be null for an option holding no elements.
  for (element* e : {caption_->get_first_element_child(), caption_.ptr()})
    if (e) {
      e->attributes.remove(attribute::id_name);
      e->attributes.remove(attribute::id_id);
    }
  caption_->request_restyle(v);
}

// Brings the caption in line with the list's states. The result says whether a different option is
// now chosen, not whether the caption's text changed.
bool dd_select_ctl::update_caption(view* v, element* e) {
  element* popup = popup_.ptr();
  if (!caption_ || !v) return false;
  caption_->get_style(v);
  element* option = nullptr;
  if (popup) {
    popup->get_style(v);
    // With a placeholder or an editable caption only a checked option counts. A plain dropdown
    // falls back to the current or first one, so it shows something as long as it has options.
    option = find_selected_option(v, popup, has_placeholder() || editable());
  }
  element* source = option;
  // An option that contains options is a node of a tree: copying it whole would bring its entire
  // branch into the caption.
  if (option && has_nested_option(option)) source = node_row(option);
  if (!editable()) {
    if (source) mirror_option(v, source);
    else caption_->set_text_content(tool::wchars(u" "), v);
  } else {
    caption_->set_state(v, state::current);
    // With no option chosen the editor gets an empty text, which set_value relies on putting right
    // afterwards.
    tool::ustring text = source ? source->get_value_text(v) : tool::ustring();
    v->set_element_value(caption_.ptr(), tool::value::make_string(text.to_slice()));
    tool::value ignored;
    // Selecting the whole text lets the next typed character replace it.
    v->call_behavior_method_by_name(caption_.ptr(), tool::chars("doSelectAll"), {}, ignored);
  }
  // Compared before current_option_ is overwritten; afterwards the two would always be equal.
  bool changed = option != current_option_.ptr();
  current_option_ = option;
  if (changed && option) option->set_state(v, state::current);
  v->refresh_element_area(e, {});
  e->relayout_in_place(v, false);
  return changed;
}

bool dd_select_ctl::popup_is_open(element* e) const {
  element* popup = popup_.ptr();
  // Either sign is enough: the dropdown owning a popup or the popup itself being shown. The
  // element may be null, and then only the popup is asked.
  return popup && ((e && e->has_state(state::owns_popup)) || popup->has_state(state::popup));
}

void dd_select_ctl::show_popup(view* v, element* e, bool focus) {
  element_handle popup = popup_.ptr();
  if (!popup) return;
  // A second call works as a toggle, so a caller that only wants to open must test popup_is_open
  // first.
  if (popup_is_open(e)) return hide_popup(v, e, true);
  popup_closed_at_ = 0;
  e->set_state(v, state::expanded);
  popup_placement r;
  r.code = popup_below_anchor;
  r.mode = popup_flags;
  // The list is made focusable before it is shown, because the focus is moved into it below; if
  // the view does not show it, the mark is taken back.
  mark_list_shown(true);
  if (!v->show_popup(popup.ptr(), e, r)) mark_list_shown(false);
  // Both start out equal, so a popup dismissed without a move posts no change.
  option_at_open_ = pending_option_ = current_option_;
  if (current_option_) point_list_at_current(v, popup.ptr());
  if (focus) v->set_focus_guarded(popup.ptr(), event_focus::by_code, false);
}

void dd_select_ctl::point_list_at_current(view* v, element* popup) {
  // Needs a current option; show_popup checks that before calling.
  v->check_and_exec_command(popup, current_option_.ptr(), tool::wchars(u"set-current"), tool::value());
}

// Only asks the view to close: the pending change and the collapsed state are dealt with when
// popup_dismissed arrives. With focus true the focus moves even if nothing was open.
void dd_select_ctl::hide_popup(view* v, element* e, bool focus) {
  if (popup_is_open(e)) v->close_popup(popup_.ptr(), false);
  if (!focus) return;
  element* target = editable() && caption_ ? caption_.ptr() : e;
  v->set_focus_guarded(target, event_focus::by_code, false);
}

// An editable caption answers with its own value, otherwise the chosen option does, passed through
// the converter picked by "as". Failing both the list is asked, and with no list out stays
// untouched.
bool dd_select_ctl::get_value(view* v, element*, tool::value& out) {
  if (editable()) return v->get_element_value(caption_.ptr(), out);
  if (current_option_) {
    out = option_value_of(v, current_option_.ptr(), value_converter_);
    return true;
  }
  if (element* popup = popup_.ptr()) return v->get_element_value(popup, out);
  return true;
}

bool dd_select_ctl::set_value(view* v, element* e, const tool::value& val) {
  element* popup = popup_.ptr();
  if (!popup) return true;
  v->set_element_value(popup, val);
  update_caption(v, e);
  // A value that matches no option leaves none chosen, and update_caption has just emptied the
  // editor; the value is written in again so that free text is kept.
  if (editable() && !current_option_) v->set_element_value(caption_.ptr(), val);
  return true;
}

int dd_select_ctl::is_empty(const element*) const {
  if (editable()) return caption_->is_empty_content() ? 1 : 0;
  return current_option_ ? 0 : 1;
}

bool dd_select_ctl::get_value_text(view* v, element*, tool::ustring& out) {
  if (!caption_) return false;
  out = caption_->get_value_text(v);
  return true;
}

// A list of 120 with edges of 4, a button of 16 with edges of 2 and caption extents of 5 and 3
// give 124 + 18 + 5 = 147. Only the larger caption side is added.
bool dd_select_ctl::parts_width(view* v, int& out) {
  element* popup = popup_.ptr();
  if (!caption_ || !button_ || !popup) return false;
  // A list that cannot be laid out yet is measured for its intrinsic widths instead.
  if (!popup->ensure_layout(v)) popup->measure_intrinsic_widths(v);
  int w = popup->get_max_content_width(v) + popup->get_horizontal_edges(v);
  int button = 0;
  button_->declared_width(button, v, 0);
  // An undeclared width stays 0 and a negative one is raised to 0, so the button never narrows the
  // result.
  w += std::max(button, 0) + button_->get_horizontal_edges(v);
  element::extents caption = caption_->outer_extents();
  out = w + std::max(caption.left, caption.right);
  return true;
}

bool dd_select_ctl::get_intrinsic_width(view* v, element* e, int& out) {
  int w = 0;
  if (!parts_width(v, w)) return false;
  out = std::max(w, e->get_max_content_width(v));
  return true;
}

bool dd_select_ctl::call_method_by_name(view* v, element* e, tool::chars name, const tool::value* argv, size_t argc,
                                        tool::value& out) {
  // More than one argument is declined. A single zero-like argument hides the popup and leaves the
  // focus alone; anything else goes to show_popup, which closes a popup already open.
  if (name != tool::chars("showPopup") || argc > 1) return false;
  if (argc == 1 && payload_is_zero(argv[0])) hide_popup(v, e, false);
  else show_popup(v, e, true);
  out = tool::value::make_bool(true);
  return true;
}

bool dd_select_ctl::get_accessible_children(view*, element* e, tool::array<tool::handle<node>>& out) {
  // The list is reported as a child only while this dropdown owns the open popup.
  if (popup_ && e->has_state(state::owns_popup)) out.push(tool::handle<node>(popup_.ptr()));
  return true;
}

bool dd_select_ctl::get_accessible_state(view*, element* e, uint64_t& bits) {
  if (!popup_) return false;
  bool open = e->has_state(state::owns_popup);
  // Sets one of the two bits and clears the other, so they are never both reported; the remaining
  // bits pass through.
  bits = open ? (bits | state::expanded) & ~uint64_t(state::collapsed) : (bits | state::collapsed) & ~uint64_t(state::expanded);
  return true;
}

}  // namespace html::behavior
