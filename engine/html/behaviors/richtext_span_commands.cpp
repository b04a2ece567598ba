// The span commands: whether a command applies or removes spans, decided by the spans around
// the selection and, at a collapsed caret, by the pending spans; each change one undo step.
#include "html/behaviors/richtext_ctl.h"
#include "html/dom/attribute_list.h"

namespace html::behavior {

bool richtext_ctl::run_apply_span(view* v, uint32_t tag, const attribute_list& attributes) {
  return history.run_edit_action(v, u"apply span", [&](action* a) { return apply_span(v, a, tag, attributes); });
}

bool richtext_ctl::run_remove_spans(view* v, tag_list tags, const attribute_list& attributes) {
  if (tags.length == 0) return false;
  return history.run_edit_action(v, u"remove spans", [&](action* a) { return remove_spans(v, a, tags, attributes); });
}

bool richtext_ctl::apply_span_command(view* v, uint32_t tag, const attribute_list& attributes) {
  const attribute_list any;
  // A span of the tag with other attributes goes first: the new one replaces it.
  if (find_span_element(v, tag_list(&tag, 1), any)) run_remove_spans(v, tag_list(&tag, 1), any);
  return run_apply_span(v, tag, attributes);
}

bool richtext_ctl::toggle_span(view* v, tag_list tags, const attribute_list& attributes) {
  // No tag names no span to make.
  if (tags.length == 0) return false;
  bool apply = false;
  if (selection_->has_valid_position() && is_collapsed()) {
    if (contains_any(pending.pending_add.to_slice(), tags)) return run_remove_spans(v, tags, attributes);
    apply = pending_remove_contains_any(tags);
  }
  if (!apply && find_span_element(v, tags, attributes)) return run_remove_spans(v, tags, attributes);
  // Only the first of alternatives such as b|strong is ever made.
  return run_apply_span(v, tags[0], attributes);
}

bool richtext_ctl::pull_element_command(view* v, uint32_t tag) {
  element* e = find_span_element(v, tag_list(&tag, 1), attribute_list());
  return e && pull_element(v, e);
}

}  // namespace html::behavior
