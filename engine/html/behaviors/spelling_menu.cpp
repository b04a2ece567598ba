// The proposals of the spell checker in the editors' context menus.
#include "html/behaviors/spelling_menu.h"

#include "html/dom/text.h"
#include "html/markup/attribute_names.h"
#include "html/markup/tags.h"
#include "html/view/event.h"
#include "html/view/view.h"

namespace html::behavior {

void place_menu_unless_placed(view* v, event& ev, gool::point at) {
  // Only "x" is looked at: a setup that gives it keeps its data untouched, whatever "y" holds.
  if (!ev.data.get_item_by_name("x").is_undefined()) return;
  gool::pointf dips = v->get_resolution_provider().to_dips_f({float(at.x), float(at.y)});
  // Data of another kind is replaced by a new map, since the two items need one to go into.
  if (!ev.data.is_map()) ev.data = tool::value::make_map();
  ev.data.set_map_item(tool::value::make_string(u"x"), tool::value::make_float(dips.x));
  ev.data.set_map_item(tool::value::make_string(u"y"), tool::value::make_float(dips.y));
}

// The index advances with each item, so three proposals inserted at 2 land at 2, 3 and 4 and push
// later children back.
void insert_replacements(view* v, element* into, int at, const tool::array<tool::ustring>& proposals) {
  for (const tool::ustring& proposal : proposals) {
    element_handle item(new element(tag::id_li));
    item->attributes.set(attribute::id_class, tool::ustring(u"replacement"));
    item->append_child(node_handle(new text(proposal.to_slice())), v);
    into->insert_child_at(at++, node_handle(item.ptr()), v);
  }
}

// The class is tested on the event's target itself, not on its ancestors.
element* chosen_replacement(const event& ev) {
  element* chosen = ev.target.ptr();
  return chosen && chosen->has_class(tool::wchars(u"replacement")) ? chosen : nullptr;
}

}  // namespace html::behavior
