// Who may read the clipboard: a remote page's script must not take what the user copied
// elsewhere unless the user is acting on the page at that moment.
#include "html/dom/document.h"
#include "html/view/clipboard.h"
#include "html/view/view.h"

namespace html::clipboard {

bool may_read(const view* v, const element* e) {
  const document* d = e ? e->get_owner_document() : nullptr;
  if (d && !d->is_remote()) return true;
  return v && v->is_user_gesture_in_progress();
}

}  // namespace html::clipboard
