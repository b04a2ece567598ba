// Elements by id. The id table is a cache filled by the walks that look ids up: an entry
// counts only while its element lives in this document under that id, and a change or removal
// of "id" drops the element's old entry.
#include "html/markup/attribute_names.h"
#include "html/dom/descendant_walker.h"
#include "html/dom/document.h"

namespace html {

namespace {

// Whether the element still lies in the document: every link up to it is a live child link.
bool document_ids_holds(const document* d, element* e) {
  for (node* x = e; x != d; x = x->parent())
    if (!x || (x->is_element() && static_cast<element*>(x)->is_disposed()) || !x->is_connected()) return false;
  return true;
}

}  // namespace

element* document::find_by_id(tool::wchars id) {
  // A cached element answers only while it still carries the id in this document. Read in
  // place: a copy of the weak handle would count its proxy up and down.
  if (int64_t at = ids.get_index(id); at >= 0)
    if (element* e = ids.value_at(at).ptr())
      if (const attribute_item* item = e->attributes.find(attribute::id_id))
        if (item->value == id && document_ids_holds(this, e)) return e;
  // A miss walks the whole document once and caches every id on the way: stopping at the
  // match made each lookup of ids in document order (a chain of references) walk again from
  // the start. The id looked up keeps its first element.
  element* found = nullptr;
  descendant_walker walker(this);
  for (element* e; walker.next(e);) {
    // A frame's document keeps its ids to itself.
    if (e->is_document()) walker.skip_children = true;
    const attribute_item* item = e->attributes.find(attribute::id_id);
    if (!item || item->value.is_empty()) continue;
    if (item->value == id) {
      if (found) continue;
      found = e;
    }
    ids(item->value) = tool::weak_handle<element>(e);
  }
  return found;
}

void document::on_id_removed(element* e, tool::wchars old_id) {
  tool::weak_handle<element> cached;
  if (ids.find(old_id, cached) && cached.ptr() == e) ids.remove(old_id);
}

void document::on_id_set(element* e, tool::wchars new_id) {
  if (find_by_id(new_id) == this) return;
  ids(new_id) = tool::weak_handle<element>(e);
}

}  // namespace html
