// Window happenings become named events of the document root, raised after the view's own
// handling: scripts hear them through the document's and the window's listeners.
#include "html/dom/document.h"
#include "html/view/event_behavior.h"
#include "html/view/event_names.h"
#include "xdomjs/runtime/xview.h"

namespace qjs {

void xview::raise_window_event(const char16_t* name, bool send, int reason) {
  html::document* d = get_document();
  if (!d) return;
  tool::handle<html::event_behavior> e = html::make_behavior_event(d, tool::wchars(name));
  e->set_reason(reason);
  if (send)
    send_event(*e);
  else
    post_event(*e, false);
}

void xview::on_size_notify(gool::size size) {
  html::view::on_size_notify(size);
  raise_window_event(u"size", true);
}

// Child windows are in their new places before scripts hear of the move.
void xview::on_move() {
  html::view::on_move();
  raise_window_event(u"move", true);
}

void xview::on_state_change() {
  html::view::on_state_change();
  raise_window_event(u"statechange", false);
}

bool xview::on_activate(int kind) {
  bool result = html::view::on_activate(kind);
  raise_window_event(u"activate", false, kind);
  return result;
}

void xview::on_replacement_start() {
  html::view::on_replacement_start();
  raise_window_event(u"replacementstart", false);
}

void xview::on_replacement_end() {
  html::view::on_replacement_end();
  raise_window_event(u"replacementend", false);
}

// Another desktop may have other media: they are evaluated again ("mediachange") first.
void xview::on_space_change() {
  html::view::on_media_change();
  raise_window_event(u"spacechange", false);
}

void xview::on_resolution_change(int x_dpi, int y_dpi) {
  html::view::on_resolution_change(x_dpi, y_dpi);
  raise_window_event(u"resolutionchange", false);
}

}  // namespace qjs
