// Screen composition: what BitBlt from the screen's device context and the tests' screen images
// read. Windows are drawn bottom-up; an ordinary window covers its rectangle (the layer draws
// no frames, so the non-client part shows the face colour), a layered one shows only the
// picture UpdateLayeredWindow gave it, blended per pixel. A window with a blur-behind or
// acrylic accent, or with a composition target, shows its client pixels over what is behind
// it by their alpha (what is behind is not blurred here). Menu bars are drawn as the sdl
// display draws them.
#include "display/screen_composition.h"

#include <algorithm>
#include <map>

#include "base/saturated.h"
#include "display/native_picture.h"
#include "gdi/gdi_objects.h"
#include "paint/region.h"
#include "user/non_client.h"
#include "user/window_object.h"

namespace winapi::display {
namespace {

constexpr uint32_t desktop_pixel = 0xFF000000u;
constexpr uint32_t frame_pixel = 0xFFF0F0F0u;
constexpr DWORD accent_blur_behind = 3, accent_acrylic = 4;
// Captures larger than this many pixels are refused rather than allocated.
constexpr int64_t max_screen_pixels = int64_t(1) << 28;

struct screen_canvas {
  image& out;
  RECT area;

  // Calls f(x, y, pixel pointer) for each pixel of r (screen coordinates) inside the area.
  template <class F>
  void each(const RECT& r, F f) {
    RECT c = paint::rect_intersection(r, area);
    for (LONG y = c.top; y < c.bottom; ++y)
      for (LONG x = c.left; x < c.right; ++x)
        f(x, y, out.pixels[size_t(y - area.top) * size_t(out.width) + size_t(x - area.left)]);
  }
};

bool shows_behind(const user::window& w) {
  return w.dwm.accent == accent_blur_behind || w.dwm.accent == accent_acrylic || w.dwm.composition_targets != 0;
}

using bar_pictures = std::map<HWND, image>;

// The visible top-level windows' menu bars, painted before the composition takes the window lock.
bar_pictures paint_menu_bars() {
  std::vector<HWND> with_bars;
  {
    user::window_guard guard(user::window_lock());
    for (HWND h : user::top_level_windows())
      if (user::window* w = user::find_window(h); w && (w->style & WS_VISIBLE) && w->id && !w->is_child())
        with_bars.push_back(h);
  }
  bar_pictures bars;
  for (HWND h : with_bars) bars[h] = menu_bar_picture(h);
  return bars;
}

void compose_bar(const user::window& w, const bar_pictures& bars, screen_canvas& canvas) {
  auto found = bars.find(w.handle);
  if (found == bars.end() || found->second.width <= 0) return;
  const image& bar = found->second;
  RECT at = user::menu_bar_rect(w);
  RECT drawn{at.left, at.top, add_saturated(at.left, std::min<int64_t>(bar.width, int64_t(at.right) - at.left)),
             add_saturated(at.top, std::min<int64_t>(bar.height, int64_t(at.bottom) - at.top))};
  canvas.each(drawn, [&](LONG x, LONG y, uint32_t& p) {
    p = bar.pixels[size_t(y - at.top) * size_t(bar.width) + size_t(x - at.left)] | 0xFF000000u;
  });
}

// The window's client pixels over what is below, blended where it shows what is behind it.
void compose_client(user::window& w, screen_canvas& canvas) {
  image client = window_image(w.handle, true);
  RECT at = user::client_screen_rect(w);
  bool blend = shows_behind(w);
  canvas.each(sized_rect(at.left, at.top, client.width, client.height), [&](LONG x, LONG y, uint32_t& p) {
    uint32_t c = client.pixels[size_t(y - at.top) * size_t(client.width) + size_t(x - at.left)];
    p = blend ? blend_over(p, c, 255) : c | 0xFF000000u;
  });
}

void compose_ordinary(user::window& w, const bar_pictures& bars, screen_canvas& canvas) {
  RECT at = user::client_screen_rect(w);
  RECT drawn = sized_rect(at.left, at.top, std::max(w.client_width(), 0), std::max(w.client_height(), 0));
  bool blend = shows_behind(w);
  canvas.each(user::window_screen_rect(w), [&](LONG x, LONG y, uint32_t& p) {
    bool inside = x >= drawn.left && x < drawn.right && y >= drawn.top && y < drawn.bottom;
    if (!blend || !inside) p = frame_pixel;
  });
  compose_bar(w, bars, canvas);
  compose_client(w, canvas);
}

void compose_layered(user::window& w, screen_canvas& canvas) {
  if (!w.layered) return;
  gdi::bitmap_object& picture = *w.layered;
  RECT at = user::window_screen_rect(w);
  RECT drawn = sized_rect(at.left, at.top, picture.width, picture.height);
  canvas.each(drawn, [&](LONG x, LONG y, uint32_t& p) {
    auto* row = reinterpret_cast<const uint32_t*>(picture.row(int(y - at.top)));
    p = blend_over(p, row[x - at.left], w.layered_alpha);
  });
}

// Frame-less top-level windows owned by the window, or by one of them (a submenu's by its menu).
bool owned_popup(const user::window& w, const std::vector<HWND>& family) {
  return (w.style & WS_POPUP) && (w.style & WS_CAPTION) != WS_CAPTION && w.owner &&
         std::find(family.begin(), family.end(), w.owner) != family.end();
}

}  // namespace

std::vector<HWND> shown_popups(HWND hwnd) {
  user::window_guard guard(user::window_lock());
  const std::vector<HWND>& order = user::top_level_windows();
  std::vector<HWND> family{hwnd};
  for (bool grew = true; grew;) {
    grew = false;
    for (HWND h : order)
      if (user::window* p = user::find_window(h);
          p && std::find(family.begin(), family.end(), h) == family.end() && owned_popup(*p, family)) {
        family.push_back(h);
        grew = true;
      }
  }
  std::vector<HWND> shown;
  for (auto it = order.rbegin(); it != order.rend(); ++it)
    if (user::window* p = user::find_window(*it); *it != hwnd && p && (p->style & WS_VISIBLE) &&
                                                  !(p->style & WS_MINIMIZE) &&
                                                  std::find(family.begin(), family.end(), *it) != family.end())
      shown.push_back(*it);
  return shown;
}

image compose_with_popups(HWND hwnd) {
  user::window_guard guard(user::window_lock());
  image out = window_image(hwnd, true);
  user::window* w = user::find_window(hwnd);
  if (!w || out.pixels.empty()) return out;
  screen_canvas canvas{out, user::client_screen_rect(*w)};
  for (HWND h : shown_popups(hwnd)) {
    user::window& p = *user::find_window(h);
    if ((p.ex_style & WS_EX_LAYERED) && !p.dwm.composition_targets) compose_layered(p, canvas);
    else compose_client(p, canvas);
  }
  return out;
}

uint32_t blend_over(uint32_t below, uint32_t above, uint8_t constant_alpha) {
  uint32_t result = 0;
  uint32_t source_alpha = ((above >> 24) * constant_alpha + 127) / 255;
  for (int shift = 0; shift < 32; shift += 8) {
    uint32_t s = ((above >> shift & 0xFF) * constant_alpha + 127) / 255;
    uint32_t d = below >> shift & 0xFF;
    result |= std::min<uint32_t>(255, s + (d * (255 - source_alpha) + 127) / 255) << shift;
  }
  return result;
}

image compose_screen(const RECT& area) {
  image out;
  int64_t width = int64_t(area.right) - area.left, height = int64_t(area.bottom) - area.top;
  if (width <= 0 || height <= 0 || width * height > max_screen_pixels) return out;
  out.width = int(width);
  out.height = int(height);
  out.pixels.assign(size_t(width) * size_t(height), desktop_pixel);
  screen_canvas canvas{out, area};
  bar_pictures bars = paint_menu_bars();
  user::window_guard guard(user::window_lock());
  std::vector<HWND> order = user::top_level_windows();
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    user::window* w = user::find_window(*it);
    if (!w || !(w->style & WS_VISIBLE) || (w->style & WS_MINIMIZE)) continue;
    // Composition content shows whatever the layered bit says.
    if ((w->ex_style & WS_EX_LAYERED) && !w->dwm.composition_targets) compose_layered(*w, canvas);
    else compose_ordinary(*w, bars, canvas);
  }
  return out;
}

}  // namespace winapi::display
