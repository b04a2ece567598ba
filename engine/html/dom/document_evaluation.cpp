// What the evaluation of CSS script expressions asks of the document: its variables, the media
// version that invalidates cached media-query results, and the guard against an expression
// that comes back to itself for the same element.
#include "html/dom/document.h"

namespace html {

namespace {

bool find_variable(const media_var_table& table, tool::wchars name, tool::value& out) {
  int64_t i = table.get_index(tool::ustring(name));
  if (i < 0) return false;
  out = table.value_at(i);
  return true;
}

}  // namespace

bool document::resolve_variable(tool::wchars name, tool::value& out) const {
  if (variables && find_variable(variables->get_variables(), name, out)) return true;
  if (isolated) return false;
  view* v = get_document_view();
  return v && find_variable(v->get_media_vars(), name, out);
}

int32_t document::media_version() const {
  // Wrapping like the counter itself: a version only has to differ from the last one seen.
  uint32_t sum = 0;
  for (const document* d = this; d; d = d->enclosing_document()) sum += uint32_t(d->own_media_version);
  return int32_t(sum);
}

namespace {

// The last entry for the pair, or -1.
int64_t find_evaluation(const tool::array<document::evaluation>& guard, const element* target,
                        const tool::eval::conduit* expression) {
  for (size_t i = guard.length(); i-- > 0;)
    if (guard[i].target == target && guard[i].expression == expression) return int64_t(i);
  return -1;
}

}  // namespace

bool document::enter_evaluation(const element* target, const tool::eval::conduit* expression) {
  if (find_evaluation(evaluation_guard, target, expression) >= 0) return false;
  evaluation_guard.push(evaluation{target, expression});
  return true;
}

void document::leave_evaluation(const element* target, const tool::eval::conduit* expression) {
  int64_t i = find_evaluation(evaluation_guard, target, expression);
  if (i >= 0) evaluation_guard.remove(size_t(i));
}

}  // namespace html
