// The style bag's rules are the document's block under the element's sequential id: added from
// the element's text, removed by that id, the document restyled and repainted after each.
#include "html/behaviors/style_bag_ctl.h"

#include "html/dom/document.h"
#include "html/dom/text.h"
#include "html/view/event_behavior.h"
#include "html/view/view.h"

namespace html::behavior {

namespace {

// Compared with the event's code in on_event, and only for events of the behavior group.
constexpr int disabled_state_change = 18;

// The element's document when the element is shown by this view.
document* bag_document(view* v, element* e) { return e->get_document_view() == v ? e->get_owner_document() : nullptr; }

// The text is read at the moment of the call, so new content must be in the element before this
// runs.
void add_sheet(view* v, element* e, document* d) { d->add_style_block(e, e->get_value_text(v).to_slice()); }

void remove_sheet(element* e, document* d) { d->get_style_bag().remove_rules_of(e); }

// The empty area stands for the whole document, as the rules may affect elements anywhere in it.
void repaint(view* v, document* d) { v->refresh_element_area(d, {}); }

}  // namespace

// Answers true even when no sheet is added, so the behavior stays attached.
bool style_bag_ctl::attach(view* v, element* e) {
  document* d = bag_document(v, e);
  if (!d || !e->get_sequential_id().is_empty()) return true;
  repaint(v, d);
  add_sheet(v, e, d);
  d->request_restyle(v);
  return true;
}

void style_bag_ctl::detach(view* v, element* e) {
  document* d = bag_document(v, e);
  if (!d || e->get_sequential_id().is_empty()) return;
  repaint(v, d);
  remove_sheet(e, d);
  d->request_restyle(v);
}

bool style_bag_ctl::on_event(view* v, element* e, event& ev) {
  if (ev.get_group() != event_group::behavior || ev.get_code() != disabled_state_change || ev.get_source() != e)
    return false;
  document* d = e->get_owner_document();
  if (!d) return false;
  // Removal comes first in both cases, so enabling an element whose rules are still in place does
  // not add them twice.
  remove_sheet(e, d);
  if (e->has_state(state::disabled))
    d->drop_layout(v);
  else
    add_sheet(v, e, d);
  d->request_restyle(v);
  repaint(v, d);
  return true;
}

// Refuses unknown names and calls with arguments by answering false. A repeated "activate" takes
// the rules out before adding them again, so one copy remains.
bool style_bag_ctl::call_method_by_name(view* v, element* e, tool::chars name, const tool::value*, size_t argc,
                                        tool::value&) {
  bool activate = name == tool::chars("activate");
  if (argc != 0 || (!activate && name != tool::chars("deactivate"))) return false;
  document* d = e->get_owner_document();
  if (!d) return true;
  remove_sheet(e, d);
  if (activate) add_sheet(v, e, d);
  d->request_restyle(v);
  if (!activate) repaint(v, d);
  return true;
}

// The order matters: old rules out, old children gone, new text in, and only then the sheet added
// from it. Without a document it answers false and leaves the element's content as it was.
bool style_bag_ctl::set_text(view* v, element* e, tool::wchars text) {
  document* d = e->get_owner_document();
  if (!d) return false;
  remove_sheet(e, d);
  e->dispose_children(v);
  e->append_child(node_handle(new html::text(text)), v);
  add_sheet(v, e, d);
  d->request_restyle(v);
  return true;
}

bool style_bag_ctl::get_text(view*, element* e, tool::ustring& out) {
  // Content other than a single text child leaves out as the caller passed it, though the answer
  // is still true.
  if (e->child_count() == 1 && e->children[0]->is_text()) out = e->children[0]->get_text();
  return true;
}

}  // namespace html::behavior
