// The document's default for key downs nobody below consumed: arrow, page, home and end keys
// become scroll records for the focus element (else the document).
#include "html/dom/document.h"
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
    {262, event_scroll::step_forward, false}, {263, event_scroll::step_back, false},
    {264, event_scroll::step_forward, true},  {265, event_scroll::step_back, true},
    {266, event_scroll::page_back, true},     {267, event_scroll::page_forward, true},
    {268, event_scroll::to_start, true},      {269, event_scroll::to_end, true},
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

}  // namespace html
