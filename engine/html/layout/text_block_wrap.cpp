// Wrapping runs of inline content in TEXT elements that become real children: what the rich-text
// editor does to content it makes or pastes. Walked on an explicit stack: trees may be deep.
#include "html/dom/element.h"
#include "html/markup/tags.h"

namespace html {

namespace {

// Text, comments, and replaced or inline elements: what a TEXT wrapper may hold.
bool wrap_in_run(node* n) {
  if (!n->is_element()) return true;
  int32_t kind = tag_kind(int32_t(static_cast<element*>(n)->tag_id()));
  return kind == 1 || kind == 3;
}

bool wrap_blank(node* n) { return !n->is_element() && (n->is_blank() || n->is_comment()); }

// Wraps the non-blank runs among e's children; the child elements of other kinds go on pending.
bool wrap_runs_of(view* v, element* e, element_list& pending) {
  size_t n = e->children.length();
  if (n == 0) return false;
  if (n == 1) {
    if (e->children[0]->is_element()) pending.push(element_handle(static_cast<element*>(e->children[0].ptr())));
    return false;
  }
  bool wrapped = false;
  for (size_t i = 0; i < e->children.length();) {
    size_t j = i;
    bool blank = true;
    for (; j < e->children.length() && wrap_in_run(e->children[j].ptr()); ++j)
      if (!wrap_blank(e->children[j].ptr())) blank = false;
    if (j == i) {
      pending.push(element_handle(static_cast<element*>(e->children[i].ptr())));
      ++i;
      continue;
    }
    if (blank) {
      i = j;
      continue;
    }
    node_list run;
    for (size_t k = i; k < j; ++k) run.push(e->children[k]);
    // Moved, not removed: without a view the nodes are not disposed.
    e->remove_children_range(int(i), int(j), nullptr);
    element_handle text(new element(tag::id_text));
    text->state |= state::synthetic;
    text->append_children(run.to_slice(), v);
    e->insert_child_at(int(i), node_handle(text.ptr()), v);
    wrapped = true;
    ++i;
  }
  if (wrapped) e->invalidate_style(v, false);
  return wrapped;
}

bool wrap_walk(view* v, element* first, bool check_first) {
  bool wrapped = false;
  element_list pending;
  pending.push(element_handle(first));
  bool first_visit = true;
  while (!pending.is_empty()) {
    element_handle e = pending.pop();
    bool check = !first_visit || check_first;
    first_visit = false;
    if (check && tag_parse_flags(int32_t(e->tag_id())) != 0) continue;
    wrapped = wrap_runs_of(v, e.ptr(), pending) || wrapped;
  }
  return wrapped;
}

}  // namespace

bool element::normalize_text_blocks(view* v) { return wrap_walk(v, this, true); }

bool element::wrap_inline_runs(view* v) { return wrap_walk(v, this, false); }

}  // namespace html
