// The window's resolution follows its monitor; the system lengths that style sheets name are
// the system's metrics at that resolution.
#include "platform/windows/screens.h"
#include "platform/windows/system_functions.h"
#include "platform/windows/window.h"
#include "tool/os/os_version.h"

namespace mswin {

namespace {

// Turns a numeric kind into a system length in pixels for this window. system_metric uses the
// window state and the system version to choose a sum, get_metric supplies its terms, and
// get_resolution supplies the dpi they are measured at. Once a monitor query succeeds, its dpi
// stays in dpi_override and later calls take the base view's answer.
constexpr int windows_8_code = 0x140;

// system_metric receives these as plain ints, so the numbers matter: they run from 19 to 28, and
// an entry inserted midway would shift those after it.
enum metric_kind {
  scrollbar_height = 19,
  scrollbar_width,
  small_icon_height,
  small_icon_width,
  border_width,
  border_3d_width,
  caption_height,
  button_height,
  button_width,
  frame_width,
};

}  // namespace

gool::point window::get_resolution() {
  if (dpi_override[0] != resolution_unset) return html::view::get_resolution();
  gool::point dpi;
  if (hwnd && get_monitor_dpi(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), dpi)) {
    dpi_override[0] = dpi.x;
    dpi_override[1] = dpi.y;
    return dpi;
  }
  // This fallback is not stored, so the next call asks the monitor again.
  return gool::default_resolution_provider().get_resolution();
}

int window::get_metric(int index) {
  auto& for_dpi = system_functions::get_system_metrics_for_dpi();
  if (for_dpi.bind()) return for_dpi(index, UINT(get_resolution().x));
  return GetSystemMetrics(index);
}

int window::system_metric(int kind) {
  int state = get_window_state();
  bool filled = state == 3 || state == 5;
  bool since_8 = tool::get_os_version() >= windows_8_code;
  switch (kind) {
    case scrollbar_height: return get_metric(SM_CYHSCROLL);
    case scrollbar_width: return get_metric(SM_CXVSCROLL);
    case small_icon_height: return 2 * get_metric(SM_CYEDGE) + get_metric(SM_CYSMICON);
    case small_icon_width: return 2 * get_metric(SM_CXEDGE) + get_metric(SM_CXSMICON);
    case border_width: return 1;
    case border_3d_width: return get_metric(SM_CXEDGE);
    case caption_height:
      if (!since_8 || filled) return get_metric(SM_CYCAPTION);
      // With an edge of 2, a frame of 4 and a caption of 23 this gives 31.
      return 2 * get_metric(SM_CYEDGE) + get_metric(SM_CYFRAME) + get_metric(SM_CYCAPTION);
    case button_height: return 2 * get_metric(SM_CYEDGE) + get_metric(SM_CYFRAME) + get_metric(SM_CYSIZE);
    case button_width: return 2 * get_metric(SM_CXEDGE) + get_metric(SM_CXFRAME) + get_metric(SM_CXSIZE);
    case frame_width:
      if (since_8 && !filled) return get_metric(SM_CXEDGE);
      return get_metric(SM_CXPADDEDBORDER) + get_metric(SM_CXFRAME);
    default: return constant_ten();
  }
}

}  // namespace mswin
