// The window's media variables on top of the view's: its size and limits, the screen (work
// area, density, colours), the input devices, the system's settings and its appearance.
#include <windows.h>

#include "platform/windows/application.h"
#include "platform/windows/system_appearance.h"
#include "platform/windows/system_functions.h"
#include "platform/windows/window.h"
#include "tool/os/os_version.h"

namespace mswin {

namespace {


void set_var(html::media_var_table& t, const char16_t* name, const tool::value& v) { t.set(tool::ustring(name), v); }
tool::value px(int n) { return tool::value::make_length(double(n), tool::value::unit_px); }
tool::value flag(bool on) { return tool::value::make_bool(on); }
tool::value integer(int n) { return tool::value::make_int(n); }

// The width over the height; 1.0 when either is below 1 (a zero height gave a division by 0).
double ratio(int w, int h) { return w < 1 || h < 1 ? 1.0 : double(w) / double(h); }

gool::size full_screen_size() { return {GetSystemMetrics(SM_CXFULLSCREEN), GetSystemMetrics(SM_CYFULLSCREEN)}; }

// A query that fails counts as a setting that is off.
bool system_flag(UINT action) {
  BOOL on = 0;
  return SystemParametersInfoW(action, 0, &on, 0) && on;
}

struct screen_facts {
  gool::point density;  // pixels per centimetre
  int depth = 0;
  // The palette's colour resolution on a palette device, else two to the power of the depth; -1
  // when that is too large for an int.
  int colours = 0;
};

screen_facts read_screen(gool::point dpi) {
  screen_facts f;
  HDC dc = GetDC(nullptr);
  int width_mm = GetDeviceCaps(dc, HORZSIZE), height_mm = GetDeviceCaps(dc, VERTSIZE);
  // A screen that reports no physical size gets its density from the resolution, at 2.54 cm to the
  // inch: 96 gives 9600 / 254 = 37. Otherwise pixels are divided by millimetres: 1920 pixels over
  // 527 mm give 19200 / 527 = 36. Both round down.
  if (width_mm == 0 || height_mm == 0)
    f.density = {dpi.x * 100 / 254, dpi.y * 100 / 254};
  else
    f.density = {GetDeviceCaps(dc, HORZRES) * 10 / width_mm, GetDeviceCaps(dc, VERTRES) * 10 / height_mm};
  f.depth = GetDeviceCaps(dc, BITSPIXEL);
  // A depth of 24 gives 16777216 colours. A depth of 32 gives -1, as its count does not fit.
  if (GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE)
    f.colours = GetDeviceCaps(dc, COLORRES);
  else
    f.colours = f.depth >= 0 && f.depth < 32 ? int(int64_t(1) << f.depth) : -1;
  ReleaseDC(nullptr, dc);
  return f;
}

// One value, or the minimum and maximum when the two differ.
void set_pair(html::media_var_table& t, const char16_t* one, const char16_t* least, const char16_t* most, int a, int b) {
  // The two limits are set in either case: 96 and 96 set all three names to 96, while 96 and 120
  // set the limits and leave the single name untouched. A null single name is skipped.
  if (a == b && one) set_var(t, one, integer(a));
  set_var(t, least, integer(std::min(a, b)));
  set_var(t, most, integer(std::max(a, b)));
}

}  // namespace

void window::init_media_vars() {
  // The view's variables come first, so that the window's own values are laid over them.
  html::view::init_media_vars();
  html::media_var_table& t = media_vars;
  RECT client{};
  gool::size size = full_screen_size();
  // An empty client area, as a minimised window has, is passed over: the full screen size stands,
  // and width, height and aspect ratio keep usable values.
  if (hwnd && GetClientRect(hwnd, &client) && client.right > client.left && client.bottom > client.top)
    size = {client.right - client.left, client.bottom - client.top};
  // These are the values that stand where the two calls below set no limit: zero for the least
  // size, the full screen for the most.
  gool::size least{}, most = full_screen_size();
  get_min_size(least);
  get_max_size(most);
  gool::point dpi = get_resolution_provider().get_resolution();
  RECT work{};
  gool::size device = full_screen_size();
  // The work area leaves out the taskbar. The full screen size set above remains if the query
  // fails.
  if (SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0)) device = {work.right - work.left, work.bottom - work.top};
  screen_facts screen = read_screen(dpi);
  int digitizer = GetSystemMetrics(SM_DIGITIZER);
  auto* app = application::instance();
  auto& composition_active = system_functions::is_composition_active();
  // bind() must succeed before the function is called; a system without it counts as having no
  // composition.
  bool composition = composition_active.bind() && composition_active();

  set_var(t, u"width", px(size.width));
  set_var(t, u"height", px(size.height));
  set_var(t, u"min-width", px(least.width));
  set_var(t, u"min-height", px(least.height));
  set_var(t, u"max-width", px(most.width));
  set_var(t, u"max-height", px(most.height));
  set_var(t, u"aspect-ratio", tool::value::make_float(ratio(size.width, size.height)));
  set_var(t, u"monitors", integer(GetSystemMetrics(SM_CMONITORS)));
  set_var(t, u"device-width", px(device.width));
  set_var(t, u"device-height", px(device.height));
  set_var(t, u"device-aspect-ratio", tool::value::make_float(ratio(device.width, device.height)));
  // Both tests are strict, so a square work area is neither portrait nor landscape.
  set_var(t, u"orientation-portrait", flag(device.width < device.height));
  set_var(t, u"orientation-landscape", flag(device.height < device.width));
  set_var(t, u"color", integer(screen.depth));
  set_var(t, u"color-index", integer(screen.colours));
  // Without an application object both this and the printing flag are false.
  set_var(t, u"supports-filters", flag(app && app->has_gpu_device()));
  set_var(t, u"supports-printing", flag(app && app->is_render_ready()));
  // The single value is set only when both axes agree. Unequal axes are described by the minimum
  // and maximum alone, which is why set_pair gets no single name for them below.
  if (dpi.x == dpi.y) {
    set_var(t, u"resolution", integer(dpi.x));
    set_var(t, u"physical-resolution", integer(physical_resolution == resolution_unset ? 1 : physical_resolution));
  }
  set_pair(t, nullptr, u"min-resolution", u"max-resolution", dpi.x, dpi.y);
  set_pair(t, u"resolution-dpcm", u"min-resolution-dpcm", u"max-resolution-dpcm", screen.density.x, screen.density.y);
  // The structure carries its own size, which the system needs before it fills it in. A failed
  // query counts as no high contrast.
  HIGHCONTRASTW contrast{sizeof contrast, 0, nullptr};
  bool high_contrast =
      SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0) && (contrast.dwFlags & HCF_HIGHCONTRASTON);
  set_var(t, u"high-contrast", flag(high_contrast));
  set_var(t, u"contrast-screen", flag(high_contrast));
  set_var(t, u"has-pen", flag(GetSystemMetrics(SM_PENWINDOWS) != 0));
  set_var(t, u"has-mouse", flag(GetSystemMetrics(SM_MOUSEPRESENT) != 0));
  set_var(t, u"has-mouse-wheel", flag(GetSystemMetrics(SM_MOUSEWHEELPRESENT) != 0));
  set_var(t, u"has-horizontal-mouse-wheel", flag(false));
  // The names stand in the order of bits 0 to 3 of the digitizer value, so the order must not
  // change. A value of 0x44 sets has-pen-screen here (bit 2) and has-multi-touch below.
  const char16_t* digitizer_names[] = {u"has-touch-screen", u"has-touch-external", u"has-pen-screen", u"has-pen-external"};
  for (int bit = 0; bit < 4; ++bit) set_var(t, digitizer_names[bit], flag(digitizer & (1 << bit)));
  set_var(t, u"has-multi-touch", flag(digitizer & 0x40));
  set_var(t, u"screen-reader", flag(system_flag(SPI_GETSCREENREADER)));
  set_var(t, u"slow-machine", flag(GetSystemMetrics(SM_SLOWMACHINE) != 0));
  set_var(t, u"dropdown-animation-supported", flag(system_flag(SPI_GETCOMBOBOXANIMATION)));
  set_var(t, u"menu-animation-supported", flag(system_flag(SPI_GETMENUANIMATION)));
  set_var(t, u"tooltip-animation-supported", flag(system_flag(SPI_GETTOOLTIPANIMATION)));
  set_var(t, u"composition-supported", flag(composition));
  set_system_appearance(t, composition, tool::get_os_version());
}

}  // namespace mswin
