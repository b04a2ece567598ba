// The editor's entry points for deleting a range: one undo step, refused across editing
// containers (two table cells) with a beep.
#include <windows.h>

#include "html/behaviors/range_edits.h"
#include "html/behaviors/richtext_ctl.h"

namespace html::behavior {

bookmark richtext_ctl::delete_range_in_container(view* v, action* a, bookmark start, bookmark end, bool prefer_right) {
  refresh_caret(v);
  if (root_for_bookmark(start) != root_for_bookmark(end)) {
    MessageBeep(MB_ICONWARNING);
    return {};
  }
  caret = anchor = bookmark();
  return delete_range(v, *this, a, std::move(start), std::move(end), prefer_right);
}

bookmark richtext_ctl::run_delete_range(view* v, bookmark start, bookmark end, bool prefer_right) {
  bookmark result;
  history.run_edit_action(v, u"delete range", [&](action* a) {
    bookmark done = delete_range_in_container(v, a, start, end, prefer_right);
    if (done.is_valid()) select(v, done, {});
    result = done;
    return true;
  });
  return result;
}

bool richtext_ctl::delete_selection_for_composition(view* v) {
  if (!anchor.is_valid() || !caret.is_valid() || anchor.same_as(caret)) return false;
  run_delete_range(v, anchor, caret, false);
  return true;
}

}  // namespace html::behavior
