// Elements by id. The id table is a cache filled by the walks that look ids up: an entry is
// never removed when its element leaves, and an entry whose element died counts as absent.
#include "html/markup/attribute_names.h"
#include "html/dom/descendant_walker.h"
#include "html/dom/document.h"

namespace html {

element* document::find_by_id(tool::wchars id) {
  tool::weak_handle<element> cached;
  if (ids.find(id, cached))
    if (element* e = cached.ptr()) return e;
  descendant_walker walker(this);
  for (element* e; walker.next(e);) {
    // A frame's document keeps its ids to itself.
    if (e->is_document()) walker.skip_children = true;
    const attribute_item* item = e->attributes.find(attribute::id_id);
    if (!item || item->value.is_empty()) continue;
    ids(item->value) = tool::weak_handle<element>(e);
    if (item->value == id) return e;
  }
  return nullptr;
}

void document::on_id_set(element* e, tool::wchars new_id) {
  if (find_by_id(new_id) == this) return;
  ids(new_id) = tool::weak_handle<element>(e);
}

}  // namespace html
