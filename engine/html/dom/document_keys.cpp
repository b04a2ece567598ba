// The document's default for key downs nobody below consumed: arrow, page, home and end keys
// become scroll records for the focus element (else the document); and the tooltip elements
// the document makes for an owner.
#include "html/dom/document.h"
#include "html/dom/text.h"
#include "html/markup/tags.h"
#include "html/view/dispatch.h"
#include "html/view/event_scroll.h"
#include "html/view/view.h"

namespace html {

namespace {

struct key_scroll_row {
  int key_code, command;
  bool vertical;
};
constexpr key_scroll_row key_scroll_rows[] = {
    {262, 2, false}, {263, 3, false}, {264, 2, true}, {265, 3, true},
    {266, 5, true},  {267, 4, true},  {268, 0, true}, {269, 1, true},
};

}  // namespace

bool document::handle_key_default(view* v, event& e) {
  if (element::handle_key_default(v, e)) return true;
  if (e.get_code() != 0) return false;
  if (element* host = get_layout_parent(); host && host->is_connected()) return false;
  v->dismiss_popups();
  for (const key_scroll_row& row : key_scroll_rows) {
    if (row.key_code != e.get_key_code()) continue;
    element_handle target(v->focus_element.ptr());
    if (!target || target->get_document_view() != v) target = this;
    event_scroll r(target.ptr(), row.command);
    r.scroll_command = row.command;
    r.scroll_flag = row.vertical ? 1 : 0;
    r.source = event_scroll::from_keyboard;
    r.extra = row.key_code;
    return dispatch_context(v).dispatch_scroll_event(target.ptr(), r);
  }
  return false;
}

element_handle document::create_tooltip(view* v, tool::wchars text, int kind, element* owner) {
  if (kind == 0) return element_handle(find_by_id_in_subtree(text, false, true));
  if (kind < 1 || kind > 3) return {};
  element_handle popup(new element(tag::id_popup));
  if (kind == 2) {
    if (v) v->insert_html_text(popup.ptr(), text, tool::chars());
    return popup;
  }
  tool::ustring content = kind == 1 ? tool::ustring(text) : (owner ? owner->get_text() : tool::ustring());
  popup->append_child(node_handle(new html::text(content.to_slice())), nullptr);
  return popup;
}

}  // namespace html
