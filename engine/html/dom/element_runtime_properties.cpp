// The properties of a virtual node that are no attributes: the element's value, its markup, a
// data value for its script object and its states. The markup last applied is remembered in an
// html holder, so that rendering the same markup again parses nothing.
#include "html/behaviors/ctl.h"
#include "html/css/style_def.h"
#include "html/dom/document_context.h"
#include "html/dom/element.h"
#include "html/dom/holders.h"
#include "html/dom/state_flags.h"
#include "html/markup/attribute_names.h"
#include "html/view/event_behavior.h"
#include "html/view/view.h"

namespace html {
namespace {

// What a property list asks for, gathered from its last pair to its first.
struct runtime_properties {
  uint64_t raise = 0;
  uint64_t lower = 0;
  const tool::value* value = nullptr;
  const tool::value* html = nullptr;
  const tool::value* data = nullptr;
  bool empty() const { return !raise && !lower && !value && !html && !data; }
};

runtime_properties gather(tool::slice<id_value> list) {
  runtime_properties out;
  for (size_t i = list.length; i-- > 0;) {
    const id_value& item = list[i];
    tool::string name = attribute_name_of(item.id);
    uint64_t bits = 0;
    if (name == "value") {
      if (!out.value) out.value = &item.value;
    } else if (name == "html") {
      if (!out.html) out.html = &item.value;
    } else if (name == "data") {
      if (!out.data) out.data = &item.value;
    } else if (element_state_bits_of(name.to_slice(), bits)) {
      if (item.value.is_undefined() || item.value.get_bool(false))
        out.raise |= bits;
      else if (bits == state::expanded)
        out.raise |= state::collapsed;
      else
        out.lower |= bits;
    }
  }
  return out;
}

// Inside an open mutation scope the bits change in place; the scope's end updates the element.
void change_states_in_scope(element* e, view* v, uint64_t raise, uint64_t lower) {
  if (raise) {
    e->refresh(v, 0);
    if ((raise & state::current) && !(e->state & state::current)) {
      event_behavior change(e, event_behavior::type_current_state_change);
      change.set_source(e);
      v->post_event(change, false);
    }
    set_state_flags(e->state, raise);
  }
  if (lower) {
    e->refresh(v, 0);
    uint64_t had = e->state;
    e->state &= ~(lower & settable_state_mask);
    // One side of the expanded/collapsed pair lowered alone turns to the other side.
    uint64_t pair = lower & (state::expanded | state::collapsed);
    if ((pair == state::expanded || pair == state::collapsed) && (had & pair))
      set_state_flags(e->state, pair ^ (state::expanded | state::collapsed));
  }
  e->internal_flags |= flag::states_derived;
}

void apply_markup(element* e, view* v, const tool::value& markup) {
  tool::ustring text = markup.to_string();
  html_holder* holder = nullptr;
  for (const tool::handle<tool::resource>& a : e->attachments())
    if (a && a->is_of_type(html_holder::type_id())) holder = static_cast<html_holder*>(a.ptr());
  if (holder && holder->html == text) return;
  if (!holder) {
    holder = new html_holder();
    e->extras().attachments.push(holder);
  }
  holder->html = text;
  tool::string utf8 = tool::string::construct_from_wide(text.to_slice());
  e->set_html(v, tool::bytes(reinterpret_cast<const uint8_t*>(utf8.c_str()), utf8.length()));
}

// An element outside a document keeps the value until it is connected.
void apply_value(element* e, view* v, const tool::value& value) {
  if (!v || !e->is_connected()) {
    e->set_held_value(value);
    return;
  }
  tool::value current;
  if (!v->get_element_value(e, current) || !current.equals(value)) v->set_element_value(e, value);
}

}  // namespace

bool element::apply_runtime_properties(context& c, tool::slice<id_value> list) {
  runtime_properties asked = gather(list);
  if (asked.empty()) return false;
  element_handle hold(this);
  view* v = c.get_view();
  if (asked.raise || asked.lower) {
    if (v && !v->defer_to_mutation_scope(this, 8)) {
      change_states_in_scope(this, v, asked.raise, asked.lower);
    } else {
      if (asked.raise) set_state(v, asked.raise);
      if (asked.lower) clear_state(v, asked.lower);
    }
  }
  if (asked.html) apply_markup(this, v, *asked.html);
  if (asked.value) apply_value(this, v, *asked.value);
  if (asked.data) c.set_element_data(this, *asked.data);
  return true;
}

}  // namespace html
