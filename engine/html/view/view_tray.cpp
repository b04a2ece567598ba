// Clicks on the window's notification-area icon become the view's "trayiconclick" and
// "trayicondoubleclick" events, with the point in DIPs when the view scales.
#include "html/view/event_behavior.h"
#include "html/view/event_names.h"
#include "html/view/view.h"

namespace html {

namespace {

constexpr int tray_click = 255;
constexpr int tray_double_click = 5;

tool::value tray_key(const char16_t* name) { return tool::value::make_string(tool::wchars(name)); }

}  // namespace

bool view::on_tray_icon_click(gool::point screen, int button, int count) {
  if (count != tray_click && count != tray_double_click) return false;
  tool::handle<event_behavior> e =
      make_behavior_event(nullptr, count == tray_click ? tool::wchars(u"trayiconclick") : tool::wchars(u"trayicondoubleclick"));
  if (!e) return false;
  gool::pointf at = get_resolution_provider().to_dips(screen);
  tool::value data = tool::value::make_map();
  data.set_map_item(tray_key(u"screenX"), tool::value::make_float(at.x));
  data.set_map_item(tray_key(u"screenY"), tool::value::make_float(at.y));
  data.set_map_item(tray_key(u"buttons"), tool::value::make_int(button));
  e->set_data(data);
  post_event(*e, false);
  return true;
}

}  // namespace html
