// The details element: "open" says whether it starts and stays open, and a click raised by its
// summary toggles it.
#include "html/behaviors/behavior_events.h"
#include "html/behaviors/expandable_ctl.h"
#include "html/dom/element.h"
#include "html/dom/selector_query.h"
#include "html/markup/attribute_names.h"
#include "html/view/event.h"

namespace html::behavior {

namespace {

uint32_t details_open_id() {
  static const uint32_t id = attribute_id_of_cstr("open");
  return id;
}

}  // namespace

bool details_ctl::attach(view* v, element* e) {
  // An absent "open" leaves both states off, for the sheet to decide.
  uint8_t open = e->attributes.get_bool3(details_open_id());
  if (open != 255) e->set_state(v, open ? state::expanded : state::collapsed);
  return true;
}

void details_ctl::on_attribute_changed(view* v, element* e, uint32_t attribute_id) {
  if (attribute_id != details_open_id()) return;
  e->set_state(v, e->attributes.get_bool(details_open_id(), false) ? state::expanded : state::collapsed);
}

bool details_ctl::on_event(view* v, element* e, event& ev) {
  element* target = ev.target.ptr();
  if (ev.is_sinking() || ev.get_type() != behavior_code::click || !target || target == e) return false;
  if (!closest_matching(e, target, tool::wchars(u"summary,[role=summary],.summary"), 1)) return false;
  bool open = !e->has_state(state::expanded);
  e->set_state(v, open ? state::expanded : state::collapsed);
  post_expand_event(v, e, open);
  return true;
}

}  // namespace html::behavior
