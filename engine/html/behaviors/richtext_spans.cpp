// The editor's span formatting: over the selection or its cells, pending at a collapsed caret
// until the next text or selection change, and an element pulled out of the way.
#include <string>

#include "html/behaviors/atomic_edits.h"
#include "html/behaviors/behavior_events.h"
#include "html/behaviors/richtext_ctl.h"
#include "html/behaviors/span_edits.h"
#include "html/markup/tags.h"

namespace html::behavior {

namespace {

template <class List, class Item>
bool holds(const List& list, const Item& item) {
  for (const auto& x : list)
    if (x == item) return true;
  return false;
}

}  // namespace

bool richtext_ctl::over_selection(view* v, tool::function_ref<void(bookmark&, bookmark&)> over) {
  bookmark first, last;
  if (!selection_->selected.is_empty()) {
    element_list cells = selection_->selected;
    for (const element_handle& cell : cells) {
      bookmark s = cell->first_caret_position(), e = cell->last_caret_position();
      over(s, e);
      if (!first.is_valid()) first = s;
      last = e;
    }
  } else {
    first = anchor;
    last = caret;
    over(first, last);
  }
  select(v, first, last);
  return true;
}

bool richtext_ctl::apply_span(view* v, action* a, uint32_t tag, const attribute_list& attributes) {
  if (caret.is_live() && is_collapsed()) return add_pending_span(v, tag);
  return over_selection(v, [&](bookmark& s, bookmark& e) { apply_span_to_range(v, *this, a, s, e, tag, attributes); });
}

bool richtext_ctl::remove_spans(view* v, action* a, tool::slice<uint32_t> tags, const attribute_list& attributes) {
  if (caret.is_live() && is_collapsed()) return remove_pending_spans(v, tags);
  return over_selection(v, [&](bookmark& s, bookmark& e) { remove_spans_from_range(v, *this, a, s, e, tags, attributes); });
}

bool richtext_ctl::pull_element(view* v, element* e) {
  // The editing root and what holds it are the editor's own, never content to take out.
  if (!e || !get_root() || !e->is_inside(get_root(), false)) return false;
  int32_t tag = int32_t(e->tag_id());
  tool::string name = tag_name_of(tag);
  std::u16string title = u"pull <" + std::u16string(name.begin(), name.end()) + u"> element";
  history.run_edit_action(v, tool::ustring(tool::wchars(title.data(), title.size())), [&](action* a) {
    auto [first, last] = unwrap_element::exec(v, a, e);
    select(v, first, last);
    return true;
  });
  return true;
}

bool richtext_ctl::add_pending_span(view* v, uint32_t tag) {
  if (holds(pending.pending_add, tag)) return false;
  size_t i = pending.pending_remove.length();
  while (i > 0 && !holds(pending.pending_remove[i - 1], tag)) --i;
  if (i > 0)
    pending.pending_remove.remove(i - 1);
  else
    pending.pending_add.push(tag);
  post_behavior_event(v, element_, behavior_code::state_change, 0, element_, true);
  return true;
}

bool richtext_ctl::remove_pending_spans(view* v, tool::slice<uint32_t> tags) {
  for (const tool::array<uint32_t>& list : pending.pending_remove)
    for (uint32_t t : tags)
      if (holds(list, t)) return false;
  bool cancelled = false;
  for (uint32_t t : tags) {
    for (size_t i = 0; !cancelled && i < pending.pending_add.length(); ++i)
      if (pending.pending_add[i] == t) pending.pending_add.remove(i), cancelled = true;
    if (cancelled) break;
  }
  if (!cancelled) pending.pending_remove.push(tool::array<uint32_t>(tags));
  post_behavior_event(v, element_, behavior_code::state_change, 0, element_, true);
  return true;
}

}  // namespace html::behavior
