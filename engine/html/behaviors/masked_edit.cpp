// The masked edit's content and value: the mask read from the element's settings or given by a
// script, the literals and group spans it makes, a text spread over the groups, the selected
// group, the value, change notifications, the clipboard and focus.
#include "html/behaviors/masked_edit.h"

#include <algorithm>
#include <cwctype>
#include <iterator>

#include "html/behaviors/behavior_events.h"
#include "html/behaviors/behavior_settings.h"
#include "html/behaviors/ctl_factory.h"
#include "html/dom/element.h"
#include "html/dom/text.h"
#include "html/markup/attribute_names.h"
#include "html/markup/tags.h"
#include "html/view/clipboard.h"
#include "html/view/event_command.h"
#include "html/view/event_focus.h"
#include "html/view/view.h"

namespace html::behavior {

namespace {

// A group wider than this would only make its span's text huge.
constexpr int32_t max_group_width = 10000;

// The group kinds start at 1, which leaves 0 to mark a literal. A text mask has no character for a
// choice group; those come from array masks.
int32_t kind_of_mask_char(char16_t c) {
  switch (c) {
    case u'#': return group_number;
    case u'0': return group_number_zero;
    case u'@': return group_alpha;
    case u'_': return group_text;
    default: return 0;
  }
}

// Bounds a number group cannot show are narrowed to what its digits can.
void fit_bounds(mask_group& g) {
  if (!g.is_number()) return;
  // For a width of 2, a max of 150 becomes 99 and a min of -5 becomes 0. An unset bound is left
  // alone so that effective_max() and effective_min() go on deriving it.
  if (g.max != mask_group::unset) g.max = std::clamp<int64_t>(g.max, 0, g.digits_max());
  if (g.min != mask_group::unset) g.min = std::clamp<int64_t>(g.min, 0, g.digits_max());
}

// Text is parsed as a literal first, so "12" and 12 give the same setting.
int64_t setting_integer(const tool::value& v) {
  double d = v.get_double(0);
  if (v.is_string()) {
    tool::value parsed;
    tool::value::parse_literal(parsed, v.get_chars());
    d = parsed.get_double(0);
  }
  // True for NaN alone, which counts as no setting.
  if (!(d == d)) return mask_group::unset;
  // Clamped before the cast, because converting a double outside the 64-bit range is undefined.
  return int64_t(std::clamp(d, -1e18, 1e18));
}

int32_t setting_width(const tool::value& item, int32_t limit) {
  tool::value w = item.get_item_by_name("width");
  if (w.is_undefined()) return 1;
  // A width that is no number arrives as unset, the lowest integer, and is clamped to 1. With a
  // limit of 18, a width of 25 becomes 18.
  return int32_t(std::clamp<int64_t>(setting_integer(w), 1, limit));
}

}  // namespace

// The order matters: element_ must be set before apply_text(), which reaches get_mask(), and that
// reads the mask setting and builds the groups the value is spread over. Measuring follows once
// the spans have their text.
bool masked_edit_ctl::attach(view* v, element* e) {
  element_ = e;
  tool::ustring value;
  e->attributes.try_get(attribute::id_value, value);
  apply_text(v, value.to_slice());
  remeasure(v);
  select_group(v, -1);
  return true;
}

void masked_edit_ctl::detach(view*, element*) {
  groups_.clear();
  element_ = nullptr;
}

// A caption can still receive focus events, and on_focus() has a case for it.
bool masked_edit_ctl::is_focusable(const element* e) const { return e->tag_id() != tag::id_caption; }

bool masked_edit_ctl::get_intrinsic_width(view* v, element* e, int& out) {
  out = std::max(100, e->get_max_content_width(v));
  return true;
}

// Reads the mask setting on first need and keeps it. While no mask is found, each call looks
// again. The result is a slice of mask_text_, so it must not be used after that text is replaced.
tool::wchars masked_edit_ctl::get_mask(view* v) {
  if (mask_text_.is_empty() && element_) {
    tool::ustring text;
    if (read_attribute(element_, tool::chars("mask"), text) && !text.is_empty()) {
      // Stored before parsing, since parse_mask_text() reads the member.
      mask_text_ = text;
      parse_mask_text(v);
    }
    tool::ustring placeholder = attribute_value(element_, tool::chars("placeholder"));
    placeholder_ = placeholder.is_empty() ? u' ' : placeholder[0];
  }
  return mask_text_.to_slice();
}

// The groups describe spans that are being removed, so they go too, and the selection returns to
// -1 so that it indexes nothing in the emptied array.
void masked_edit_ctl::clear_content(view* v) {
  element_->remove_children_range(0, int(element_->children.length()), v);
  groups_.clear();
  current_ = -1;
}

// Turns the pending run into one text node and empties it. Called before each group and once at
// the end, which keeps the nodes in mask order.
void masked_edit_ctl::append_literals(view* v, tool::array<char16_t>& literals) {
  if (literals.is_empty()) return;
  element_->append_child(node_handle(new text(tool::wchars(literals.begin(), literals.length()))), v);
  literals.clear();
}

void masked_edit_ctl::append_group(view* v, mask_group&& g, tool::wchars span_class) {
  element_handle span(new element(intern_tag_name(tool::chars("span"), true)));
  if (span_class.length) span->attributes.set(attribute::id_class, tool::ustring(span_class));
  g.text = tool::ustring::construct_fill(u' ', size_t(g.width));
  // Just the first 100 characters go into the new span; refresh() later writes the whole text.
  span->append_child(node_handle(new text(g.text.to_slice().head(100))), v);
  element_->append_child(node_handle(span.ptr()), v);
  // The group keeps a weak handle, since the span belongs to the element's content and can vanish
  // with it.
  g.span = span.ptr();
  fit_bounds(g);
  groups_.push(std::move(g));
}

// For the mask "##/##" this makes a number group at 0 with width 2, the literal "/", and a number
// group at 3 with width 2. Each start is an index into the mask text, which apply_text() and
// accepts_char_at() rely on.
void masked_edit_ctl::parse_mask_text(view* v) {
  if (!element_) return;
  clear_content(v);
  tool::wchars mask = mask_text_.to_slice();
  tool::array<char16_t> literals;
  for (size_t i = 0; i < mask.length;) {
    int32_t kind = kind_of_mask_char(mask[i]);
    if (!kind) {
      literals.push(mask[i++]);
      continue;
    }
    size_t run = 1;
    // A longer run is cut at the limit and the rest begins a new group: 20 of '#' make groups of
    // 18 and 2.
    int32_t limit = kind == group_number || kind == group_number_zero ? max_number_width : max_group_width;
    while (i + run < mask.length && mask[i + run] == mask[i] && run < size_t(limit)) ++run;
    append_literals(v, literals);
    mask_group g;
    g.start = int32_t(i);
    g.width = int32_t(run);
    g.kind = kind;
    append_group(v, std::move(g), {});
    i += run;
  }
  append_literals(v, literals);
  remeasure(v);
}

// Builds the content from the array and, alongside it, an equivalent mask text, so that the rest
// of the control works the same for both forms. Strings are literals, inner arrays are choice
// groups, maps are groups by their "type", and other items are skipped. The result is false when
// no group came out of it.
bool masked_edit_ctl::parse_mask_value(view* v, const tool::value& mask) {
  if (!element_ || !mask.is_array()) return false;
  clear_content(v);
  mask_value_ = mask;
  tool::array<char16_t> built, literals;
  auto add_group = [&](mask_group&& g, char16_t mask_char, tool::wchars span_class) {
    append_literals(v, literals);
    // The start is taken before the width's worth of mask characters is pushed, so group positions
    // match the mask text built so far.
    g.start = int32_t(built.length());
    for (int32_t i = 0; i < g.width; ++i) built.push(mask_char);
    append_group(v, std::move(g), span_class);
  };
  // The group is as wide as its longest item, up to the limit: "am" and "noon" give a width of 4.
  auto enum_group = [&](tool::slice<tool::value> items) {
    mask_group g;
    g.kind = group_enum;
    g.width = 1;
    for (const tool::value& item : items) {
      g.items.push(item.to_string());
      g.width = std::max(g.width, int32_t(std::min<size_t>(g.items.last().length(), max_group_width)));
    }
    return g;
  };
  for (const tool::value& item : mask.array_items()) {
    if (item.is_string()) {
      // Goes to both lists: one becomes the visible text node, the other keeps later group
      // positions right.
      for (char16_t c : item.get_chars()) literals.push(c), built.push(c);
      continue;
    }
    if (item.is_array()) {
      add_group(enum_group(item.array_items()), u'_', {});
      continue;
    }
    if (!item.is_map()) continue;
    tool::ustring type = item.get_item_by_name("type").to_string();
    tool::ustring span_class = item.get_item_by_name("class").to_string();
    if (type == u"integer") {
      mask_group g;
      g.kind = item.get_item_by_name("leading-zero").get_bool() ? group_number_zero : group_number;
      // A setting left out keeps the group's initial value, so absent bounds stay unset.
      for (auto [name, field] : {std::pair{"min", &g.min}, std::pair{"max", &g.max}, std::pair{"step", &g.step}}) {
        tool::value setting = item.get_item_by_name(name);
        if (!setting.is_undefined()) *field = setting_integer(setting);
      }
      if (g.step == mask_group::unset) g.step = 1;
      g.width = setting_width(item, max_number_width);
      // g.kind can still be read here: std::move only makes a reference, and the contents are
      // moved later, inside append_group().
      add_group(std::move(g), g.kind == group_number ? u'#' : u'0', span_class.to_slice());
    } else if (type == u"enum") {
      tool::value items = item.get_item_by_name("items");
      // Gives a choice group without a list one visible item instead of an empty list.
      tool::value fallback = tool::value::make_string(u"{no items!}");
      mask_group g = items.is_array() ? enum_group(items.array_items()) : enum_group({&fallback, 1});
      add_group(std::move(g), u'_', span_class.to_slice());
    } else {
      // Any other type, or none, makes a text group. Its min is a count of characters, not a
      // value; is_complete() compares it with the text's length.
      mask_group g;
      g.filter = char_filter(item.get_item_by_name("filter").to_string().to_slice());
      tool::value least = item.get_item_by_name("min");
      if (!least.is_undefined()) g.min = setting_integer(least);
      g.width = setting_width(item, max_group_width);
      add_group(std::move(g), u'_', span_class.to_slice());
    }
  }
  append_literals(v, literals);
  // Must be in place before apply_text(), which takes the mask from this member.
  mask_text_ = tool::ustring(tool::wchars(built.begin(), built.length()));
  array_form_ = true;
  apply_text(v, element_->get_text().to_slice());
  if (v) v->request_update(element_, 5);
  return !mask_text_.is_empty() && !groups_.is_empty();
}

// The position counts from the start of the mask. A literal's position belongs to no group and
// accepts nothing.
bool masked_edit_ctl::accepts_char_at(char16_t c, int32_t position) const {
  for (const mask_group& g : groups_)
    if (position >= g.start && position < g.start + g.width) return g.accepts(c);
  return false;
}

bool masked_edit_ctl::input_char(view* v, int32_t group, char16_t c) {
  return valid_group(group) && groups_[size_t(group)].type_char(v, element_, c);
}

// Spreads a text over the groups from left to right. For the mask "##/##", both "12/34" and "1234"
// give "12" and "34", because characters that are not letters or digits are skipped. When the text
// runs out, the remaining places get the placeholder, so an empty text clears the control.
bool masked_edit_ctl::apply_text(view* v, tool::wchars text) {
  // Comes first because it may build the groups that the loops below walk.
  tool::wchars mask = get_mask(v);
  if (mask.empty()) return false;
  empty_ = text.empty();
  tool::ustring buffer(mask);
  char16_t* out = buffer.head();
  size_t i = 0;
  for (const mask_group& g : groups_)
    for (int32_t j = g.start; j < g.start + g.width && size_t(j) < mask.length; ++j) {
      while (i < text.length && !std::iswalnum(wint_t(text[i]))) ++i;
      if (i >= text.length) {
        out[j] = placeholder_;
        continue;
      }
      char16_t c = text[i++];
      // A refused character is used up and leaves a space: "1a34" gives "1 " and "34".
      out[j] = c == placeholder_ || g.accepts(c) ? c : u' ';
    }
  for (mask_group& g : groups_) g.set_text(v, element_, buffer.to_slice().sub(size_t(g.start), size_t(g.width)));
  return true;
}

void masked_edit_ctl::select_group(view* v, int32_t n) {
  if (groups_.is_empty() || n < -1 || n >= int32_t(groups_.length())) return;
  if (n != current_) {
    // The old group is left first, which corrects and pads its text, and only then is the new one
    // entered. Selecting the current group again skips both but still posts the event.
    if (valid_group(current_)) groups_[size_t(current_)].leave(v, element_, placeholder_);
    current_ = n;
    if (valid_group(n)) groups_[size_t(n)].enter(v, element_, placeholder_);
  }
  post_behavior_event(v, element_, behavior_code::state_change, n);
}

void masked_edit_ctl::remeasure(view* v) {
  if (!element_ || !v) return;
  element_->drop_layout(v);
  ensure_element_layout(element_, v);
}

void masked_edit_ctl::repaint(view* v) {
  if (v && element_) v->request_update(element_, 2);
}

tool::value masked_edit_ctl::group_values() const {
  tool::value out = tool::value::make_array(0);
  for (const mask_group& g : groups_) out.push(g.get_value());
  return out;
}

bool masked_edit_ctl::get_value(view*, element* e, tool::value& out) {
  // An array mask gives one entry per group. A text mask gives the whole text with its literals,
  // such as "12/34", or undefined while some group is incomplete.
  if (array_form_) return out = group_values(), true;
  for (const mask_group& g : groups_)
    if (!g.is_complete()) return out = tool::value(), true;
  out = tool::value::make_string(e->get_text().to_slice());
  return true;
}

bool masked_edit_ctl::assign_group_values(view* v, const tool::value& value) {
  if (value.is_undefined()) return apply_text(v, {});
  if (!value.is_array() || value.array_items().length != groups_.length()) return false;
  tool::slice<tool::value> items = value.array_items();
  // Stops at the first value a group refuses; groups before it keep their new values.
  for (size_t i = 0; i < items.length; ++i)
    if (!groups_[i].set_value(v, element_, items[i])) return false;
  return true;
}

bool masked_edit_ctl::set_value(view* v, element*, const tool::value& given) {
  tool::value value = plain(given);
  // An array that fits goes group by group. Anything else, or an array with a refused item, falls
  // back to its text spread over the mask; undefined becomes an empty text and clears.
  bool done = value.is_array() && value.array_items().length == groups_.length() && assign_group_values(v, value);
  if (!done) done = apply_text(v, value.is_undefined() ? tool::wchars() : value.to_string().to_slice());
  if (done) remeasure(v);
  return done;
}

void masked_edit_ctl::notify_change(view* v, int reason) { post_behavior_event(v, element_, behavior_code::change, reason); }

// On true, text has been replaced by what came back from the event; on false it is unchanged.
bool masked_edit_ctl::notify_changing(view* v, int reason, tool::ustring& text) {
  tool::value data;
  if (!send_behavior_event(v, element_, behavior_code::changing, reason, nullptr, tool::value::make_string(text.to_slice()), &data))
    return false;
  text = data.to_string();
  return true;
}

bool masked_edit_ctl::copy_to_clipboard(view*) {
  tool::ustring text = element_ ? element_->get_text() : tool::ustring();
  if (text.is_empty()) return false;
  clipboard::write_text_formats(text.to_slice());
  return true;
}

bool masked_edit_ctl::cut_to_clipboard(view* v) {
  // Nothing is cleared unless the text reached the copy step.
  if (!copy_to_clipboard(v)) return false;
  return apply_text(v, {});
}

bool masked_edit_ctl::can_paste(view* v) {
  tool::ustring text;
  return element_ && is_editable(element_) && clipboard::may_read(v, element_) && clipboard::get_text(text);
}

bool masked_edit_ctl::paste_from_clipboard(view* v) {
  tool::ustring text;
  if (!element_ || !is_editable(element_) || !clipboard::may_read(v, element_) || !clipboard::get_text(text)) return false;
  // The result is not needed: either the handlers' text or the original one is in place
  // afterwards.
  notify_changing(v, 1, text);
  if (!apply_text(v, text.to_slice())) return false;
  remeasure(v);
  notify_change(v, 1);
  return true;
}

bool masked_edit_ctl::on_focus(view* v, element* e, event& ev) {
  if (ev.is_sinking()) return false;
  if (ev.get_type() == event_focus::focus_in) {
    repaint(v);
    // With reason 1 the selection is left as it is.
    if (ev.get_reason() != 1) select_group(v, 0);
    return true;
  }
  if (ev.get_type() == event_focus::focus_out) {
    repaint(v);
    e->request_restyle(v);
    // Leaving the current group applies its bounds and updates its valid or invalid state.
    select_group(v, -1);
    if (e->tag_id() == tag::id_caption && e->parent()) e->parent()->request_restyle(v);
    return true;
  }
  repaint(v);
  return false;
}

bool masked_edit_ctl::on_command(view* v, element*, event& ev) {
  if (ev.is_sinking() || !element_) return false;
  tool::ustring name = ev.get_command_name();
  bool cut = name == u"edit:cut", copy = name == u"edit:copy", paste = name == u"edit:paste";
  if (ev.get_type() == event_command::type_check) {
    // The view reads an unavailable command from the record's code.
    if (!(cut || copy || (paste && can_paste(v)))) ev.code |= event::not_available;
    return true;
  }
  // Other commands are not claimed. The three handled ones return true even when they fail; the
  // outcome travels in the event's result.
  if (ev.get_type() != event_command::type_exec || !(cut || copy || paste)) return false;
  bool done = cut ? cut_to_clipboard(v) : copy ? copy_to_clipboard(v) : paste_from_clipboard(v);
  ev.set_result(tool::value::make_bool(done));
  return true;
}

namespace {

constexpr factory_row masked_factory_rows[] = {{"masked-edit", register_named_factory<masked_edit_ctl>}};

}  // namespace

void register_masked_edit_behavior(const char* name) {
  register_factory_row({masked_factory_rows, std::size(masked_factory_rows)}, name);
}

}  // namespace html::behavior
