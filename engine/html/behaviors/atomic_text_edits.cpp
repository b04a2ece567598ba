// The atomic edits of characters in text nodes.
#include "html/behaviors/atomic_edits.h"
#include "html/dom/edit_count.h"
#include "html/dom/text.h"
#include "html/view/view.h"
#include "tool/exception.h"

namespace html::behavior {

void invalidate_text_parent(view* v, node* n, bool drop_first) {
  element* p = n->parent();
  if (!p) throw tool::exception("n->parent");
  if (drop_first) p->drop_layout(v);
  if (v && p->is_connected() && p->get_document_view() == v) {
    v->request_update(p, 5);
  } else {
    p->drop_layout(v);
    p->refresh(v, 0);
  }
}

bool replace_text::exec(view* v, action* a, node* n, tool::wchars chars) {
  if (!n) throw tool::exception("pt");
  if (!n->is_text()) throw tool::exception("pt->is_text()");
  auto* r = new replace_text();
  r->target = n;
  r->other = tool::ustring(chars);
  a->record(r);
  r->swap(v);
  return true;
}

void replace_text::swap(view* v) {
  text* t = text_of(target.ptr());
  tool::ustring was(t->chars.to_slice());
  t->chars.assign(other.to_slice());
  t->marks.clear();
  note_content_changed();
  other = std::move(was);
  invalidate_text_parent(v, t, true);
}

}  // namespace html::behavior
