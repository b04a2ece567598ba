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
  // A document is shown by its own view: no walk, nothing to cache.
  if (e->is_document()) return e->get_document_view() == v;
  document* owner;
  bool current = removals == v->removal_count;
  if (current && e == first)
    owner = first_owner;
  else if (current && last && last->parent() == e && last->is_connected())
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
  return owner && owner->get_document_view() == v;
}

}  // namespace html
