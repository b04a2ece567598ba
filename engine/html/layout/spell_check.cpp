// Spell checking of a subtree: the layout children are walked with an explicit stack, and each
// paragraph hands its visible text nodes to the checker once until its layout is dropped.
#include "html/layout/spell_check.h"

#include <algorithm>

#include "html/dom/element_class.h"
#include "html/dom/text.h"
#include "html/layout/text_block.h"

namespace html {

void element::spell_check_subtree(view* v, const spell_check_options& options) {
  if (!options.checker) return;
  // Children before their parent, in layout order: the stack holds each element with a flag
  // telling whether its children were pushed already.
  tool::array<std::pair<element_handle, bool>> stack;
  stack.push({element_handle(this), false});
  element_list children;
  while (!stack.is_empty()) {
    auto& [e, expanded] = stack.last();
    if (expanded) {
      element_handle done = e;
      stack.pop();
      done->klass().spell_check(*done, v, options);
      continue;
    }
    expanded = true;
    element_handle at = e;
    children.clear();
    at->collect_children_with_generated(children);
    for (size_t i = children.length(); i > 0; --i) stack.push({children[i - 1], false});
  }
}

void text_block::spell_check(element& e, view* v, const spell_check_options& options) const {
  text_block_layout_data* d = flow_of(e, v);
  if (!d || d->spell_checked) return;
  tool::handle<text_block_layout_data> hold(d);
  d->spell_checked = true;
  node* last = nullptr;
  for (const tflow::text_run& r : d->runs) {
    node* n = r.node.ptr();
    if (!n || n == last || !n->is_text()) continue;
    last = n;
    element* owner = n->get_element_self();
    if (!owner || !owner->is_visible_up_to(v)) continue;
    tool::handle<text> t(static_cast<text*>(n));
    tool::ustring content = t->get_text();
    // Spans reaching past the text are cut to it.
    options.checker->check(content.to_slice(), [&](uint32_t start, uint32_t length, tool::wchars) {
      if (start < content.length() && length > 0)
        options.misspelled(t.ptr(), start, uint32_t(std::min<size_t>(length, content.length() - start)));
    });
  }
}

}  // namespace html
