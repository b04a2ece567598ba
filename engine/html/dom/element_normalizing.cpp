// Giving loose inline content its own blocks: in a container of blocks that holds blocks, each
// run of text, inline and replaced children between them is wrapped into a generated text
// element. Runs of white space and comments alone stay as they are, for they show no line.
// The walk keeps its own stack: loaded content may nest deeper than the thread's stack allows.
#include "html/dom/element.h"
#include "html/markup/tags.h"

namespace html {

namespace {

bool is_loose_inline(const node* n) {
  if (!n->is_element()) return true;
  const int32_t kind = tag_kind(int32_t(static_cast<const element*>(n)->tag_id()));
  return kind == tag::kind_inline || kind == tag::kind_replaced;
}

bool loose_run_shows_a_line(tool::slice<node_handle> run) {
  for (const node_handle& n : run)
    if (n->is_element() || (n->is_text() && !n->is_blank())) return true;
  return false;
}

// Wraps the children [start, end) into a new text element in their place.
void wrap_loose_inline_run(view* v, element* e, int32_t start, int32_t end) {
  node_list run;
  run.assign(e->children.to_slice().sub(size_t(start), size_t(end - start)));
  for (size_t i = run.length(); i-- > 0;) run[i]->remove_from_parent(true, v);
  element_handle line(new element(tag::id_text));
  line->append_children(run.to_slice(), v);
  e->insert_child_at(start, node_handle(line.ptr()), v);
}

void wrap_loose_inline_runs(view* v, element* e) {
  bool has_block = false;
  for (const node_handle& c : e->children) has_block = has_block || !is_loose_inline(c.ptr());
  if (!has_block) return;
  for (int32_t i = e->child_count(); i > 0;) {
    int32_t end = i;
    while (i > 0 && is_loose_inline(e->children[size_t(i - 1)].ptr())) --i;
    if (i < end && loose_run_shows_a_line(e->children.to_slice().sub(size_t(i), size_t(end - i)))) wrap_loose_inline_run(v, e, i, end);
    if (i == end) --i;
  }
}

}  // namespace

void element::normalize_content(view* v) {
  tool::array<element*> pending;
  pending.push(this);
  while (!pending.is_empty()) {
    element* e = pending.pop();
    if (tag_parse_flags(int32_t(e->tag_id())) != 0) continue;
    if (e->child_count() > 1) wrap_loose_inline_runs(v, e);
    for (const node_handle& c : e->children)
      if (c->is_element()) pending.push(static_cast<element*>(c.ptr()));
  }
}

}  // namespace html
