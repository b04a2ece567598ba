// The tooltip elements a document makes for an owner: an element of the document named by id,
// a popup holding plain text, markup, or the owner's own text.
#include "html/dom/document.h"
#include "html/dom/text.h"
#include "html/markup/attribute_names.h"
#include "html/markup/tags.h"
#include "html/view/view.h"

namespace html {

element_handle document::create_tooltip(view* v, tool::wchars text, int kind, element* owner) {
  element_handle popup;
  if (kind == 0) {
    popup = find_by_id_in_subtree(text, false, true);
  } else if (kind >= 1 && kind <= 3) {
    popup = new element(tag::id_popup);
    if (kind == 2) {
      if (v) v->insert_html_text(popup.ptr(), text, tool::chars());
    } else {
      tool::ustring content = kind == 1 ? tool::ustring(text) : (owner ? owner->get_text() : tool::ustring());
      popup->append_child(node_handle(new html::text(content.to_slice())), nullptr);
    }
    // Generated: no child of anything, its parent link its owner, kept until its popup closes.
    if (owner) popup->set_parent_link(owner);
    adopt_floating_element(popup.ptr());
  }
  if (popup) popup->set_attribute(attribute::id_role, tool::ustring(u"tooltip"), v);
  return popup;
}

}  // namespace html
