// The element's text and value, its content replaced by text or markup, and the ordinal of a
// list item. Behaviors are asked first wherever they may keep the content themselves.
#include <limits>

#include "html/behaviors/ctl.h"
#include "html/dom/document.h"
#include "html/dom/element.h"
#include "html/dom/text.h"
#include "html/layout/layout_data.h"
#include "html/markup/attribute_names.h"
#include "html/markup/tags.h"
#include "html/paint/list_marker.h"
#include "html/style/style.h"
#include "html/view/view.h"
#include "tool/text/ascii.h"

namespace html {

namespace {

// Appends the element's own part; true when its children's text follows.
bool text_content_own_part(const element& e, tool::array<char16_t>& out, bool deep) {
  if (e.is_br()) return out.append(tool::wchars(u"\r\n")), false;
  tool::ustring t;
  if (e.attributes.try_get(attribute::id_alt, t)) return out.append(t.to_slice()), false;
  if (deep || !e.is_atomic_inline(nullptr)) return true;
  bool element_child = false;
  for (const node_handle& c : e.children) element_child |= c->is_element();
  if (!e.children.is_empty() && !element_child) return true;
  if (e.attributes.try_get(attribute::id_value, t)) out.append(t.to_slice());
  return false;
}

// "start" and "value" as base-10 integers after any leading white space; false when the text
// is not one.
bool text_content_read_int(const tool::ustring& text, int64_t& out) {
  tool::wchars s = text.to_slice();
  size_t i = 0;
  while (i < s.length && tool::ascii::is_space(s[i])) ++i;
  bool negative = false;
  if (i < s.length && (s[i] == u'-' || s[i] == u'+')) negative = s[i++] == u'-';
  if (i == s.length) return false;
  int64_t n = 0;
  for (; i < s.length; ++i) {
    if (!tool::ascii::is_digit(s[i])) return false;
    // Beyond 32 bits the sum saturates anyway.
    if (n < (int64_t(1) << 40)) n = n * 10 + (s[i] - u'0');
  }
  out = negative ? -n : n;
  return true;
}

int32_t text_content_clamp(int64_t n) {
  constexpr int64_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
  return int32_t(n < lo ? lo : n > hi ? hi : n);
}

int32_t text_content_list_type(const style& s) { return int_is_set(s.list_style_type) ? s.list_style_type : 0; }

bool text_content_is_item(element* e, int32_t type) {
  const style& s = *e->get_style(nullptr);
  return s.display == style::display_list_item && text_content_list_type(s) == type;
}

// The last item numbered, so that numbering a list in order costs one step per item. Valid
// while the numbering epoch stands and the item keeps its place.
struct list_number_cache {
  tool::weak_handle<element> item;
  int32_t index = -1;
  int32_t type = 0;
  int64_t number = 0;
  uint64_t epoch = 0;
};
list_number_cache& text_content_cache() {
  thread_local list_number_cache cache;
  return cache;
}
uint64_t& text_content_epoch() {
  thread_local uint64_t epoch = 1;
  return epoch;
}

// The item's kept ordinal when it still holds for the epoch, type and place.
const list_marker* text_content_counted(element* e, int32_t type, uint64_t epoch) {
  if (!e->has_layout_data() || !e->layout->list_marker_record) return nullptr;
  const auto* r = static_cast<const list_marker*>(e->layout->list_marker_record.ptr());
  return r->counted_epoch == epoch && r->counted_type == type && r->counted_index == e->element_index_value ? r : nullptr;
}

}  // namespace

void forget_list_numbers() { ++text_content_epoch(); }

void element::append_text(tool::array<char16_t>& out, bool deep) const {
  if (!text_content_own_part(*this, out, deep)) return;
  // Document order without recursion: a stack of (element, next child).
  tool::array<std::pair<const element*, size_t>> stack;
  stack.push({this, 0});
  while (!stack.is_empty()) {
    auto& [e, next] = stack.last();
    if (next >= e->children.length()) {
      stack.pop();
      continue;
    }
    const node* n = e->children[next++].ptr();
    if (n->is_comment()) continue;
    if (!n->is_element()) {
      n->append_text(out);
      continue;
    }
    auto* child = static_cast<const element*>(n);
    if (text_content_own_part(*child, out, deep)) stack.push({child, 0});
  }
}

tool::ustring element::get_value_text(view* v) {
  element_handle hold(this);
  tool::ustring out;
  if (visit_behaviors(behaviors, [&](ctl* b) { return b->get_text(v, this, out); })) return out;
  if (children.length() == 1 && children[0]->is_text()) return tool::ustring(children[0]->get_text_slice());
  if (children.is_empty()) return out;
  tool::array<char16_t> buffer;
  append_text(buffer, true);
  return tool::ustring(buffer.to_slice());
}

void element::set_text_content(tool::wchars content, view* v) {
  node_handle t(new text(content));
  if (!v) {
    if (document* d = get_owner_document()) v = d->get_document_view();
  }
  if (v) {
    dispose_children(v);
    append_child(t, v);
    return;
  }
  // The text's parent link is set when this element is next attached.
  node_list taken = std::move(children);
  for (size_t i = taken.length(); i-- > 0;) taken[i]->detach_from_parent(this);
  children.push(t);
}

void element::set_text(const tool::ustring& s, view* v) {
  element_handle hold(this);
  if (visit_behaviors(behaviors, [&](ctl* b) { return b->set_text(v, this, s.to_slice()); })) return;
  if (v) v->refresh_element(this, border_box(v));
  set_text_content(s.to_slice(), v);
}

bool element::set_html(view* v, tool::bytes markup) {
  element_handle hold(this);
  if (visit_behaviors(behaviors, [&](ctl* b) { return b->set_html(v, this, markup); })) return true;
  if (!v) return false;
  int32_t result = 0;
  return v->insert_html(this, markup, 0, get_document_url().to_slice(), result);
}

int32_t element::list_item_number() {
  element* p = parent();
  if (!p) return 0;
  int64_t base = 0;
  tool::ustring text;
  if (!p->attributes.try_get(attribute::id_start, text) || !text_content_read_int(text, base)) base = 1;
  base -= 1;
  int32_t type = text_content_list_type(*get_style(nullptr));
  list_number_cache& cache = text_content_cache();
  p->renumber_children();
  const uint64_t epoch = text_content_epoch();
  int64_t n = 0;
  // Items counted by one from here back; their ordinals are kept once the sum is known.
  int64_t stepped = 0;
  element* e = this;
  while (e && text_content_is_item(e, type)) {
    if (const list_marker* known = text_content_counted(e, type, epoch)) {
      n += known->counted;
      break;
    }
    int64_t value = 0;
    if (e->attributes.try_get(attribute::id_value, text) && text_content_read_int(text, value) && value != 0) {
      n += base + value;
      break;
    }
    n += 1;
    ++stepped;
    element* prev = e->get_previous_element_sibling();
    if (prev && prev == cache.item.ptr() && cache.epoch == epoch && cache.type == type &&
        cache.index == prev->element_index_value && text_content_is_item(prev, type)) {
      n += cache.number;
      break;
    }
    e = prev;
    if (!e) n += base;
  }
  if (e && !text_content_is_item(e, type)) n += base;
  cache = {tool::weak_handle<element>(this), element_index_value, type, n, epoch};
  // Later numbering, of this item or of those after it, stops at the first kept ordinal.
  e = this;
  for (int64_t i = 0; i < stepped && e; ++i, e = e->get_previous_element_sibling())
    if (list_marker* record = list_marker_of(e)) {
      record->counted = n - i;
      record->counted_epoch = epoch;
      record->counted_type = type;
      record->counted_index = e->element_index_value;
    }
  return text_content_clamp(n);
}

tool::string element::get_document_url() const {
  document* d = get_owner_document();
  return d ? d->get_url().compose() : tool::string();
}

}  // namespace html
