// The owner-document cache of walks up the tree, over connected links only.
#include "html/view/view_membership.h"

#include "html/dom/document.h"
#include "html/view/view.h"

namespace html {

namespace {

// The nearest document above e along links that are still connected: an element taken out
// of its parent keeps its document as parent, but no longer counts as in it.
document* connected_owner(const element* e) {
  for (const element* at = e; at->is_connected();) {
    element* p = at->parent();
    if (!p) return nullptr;
    if (p->is_document()) return static_cast<document*>(p);
    at = p;
  }
  return nullptr;
}

}  // namespace

bool view_membership::belongs(element* e) {
  if (!e) return false;
  document* owner;
  bool current = removals == v->removal_count;
  if (current && e == first)
    owner = first_owner;
  else if (current && last && last->parent() == e && last->is_connected() && !e->is_document())
    owner = last_owner;
  else
    owner = connected_owner(e);
  if (!current || !first) {
    first = e;
    first_owner = owner;
  }
  removals = v->removal_count;
  last = e;
  last_owner = owner;
  view* of = e->is_document() ? e->get_document_view() : owner ? owner->get_document_view() : nullptr;
  return of == v;
}

}  // namespace html
