// LoadCursorW: the system cursors and the program's cursor resources come from a packaged
// cursor theme read with libXcursor, each loaded once and then shared. Each Windows cursor
// has a list of theme names, tried in order, since themes name the same shapes differently.
#include <X11/Xcursor/Xcursor.h>

#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "base/last_error.h"
#include "cursors/icon_handles.h"
#include "kernel/program_module.h"
#include "winerror.h"
#include "winuser.h"

namespace winapi {
namespace {

constexpr const char* cursor_theme = "DMZ-White";
constexpr int cursor_size = 32;

// Unused places in theme_names are null, and load_shared stops at the first one.
struct named_cursor {
  uint32_t id;               // system cursor number; 0 for a program resource
  const char16_t* resource;  // program resource name
  const char* theme_names[3];
};

// The address of a row is its key in load_shared, so rows must be used in place and not copied.
const named_cursor cursors[] = {
    {32512, nullptr, {"left_ptr", "default"}},
    {32513, nullptr, {"xterm", "text"}},
    {32514, nullptr, {"watch", "wait"}},
    {32515, nullptr, {"crosshair", "cross"}},
    {32516, nullptr, {"sb_up_arrow", "center_ptr"}},
    {32642, nullptr, {"bottom_right_corner", "nwse-resize", "size_fdiag"}},
    {32643, nullptr, {"bottom_left_corner", "nesw-resize", "size_bdiag"}},
    {32644, nullptr, {"sb_h_double_arrow", "ew-resize"}},
    {32645, nullptr, {"sb_v_double_arrow", "ns-resize"}},
    {32646, nullptr, {"fleur", "all-scroll"}},
    {32648, nullptr, {"crossed_circle", "not-allowed"}},
    {32649, nullptr, {"hand2", "pointer"}},
    {32650, nullptr, {"left_ptr_watch", "progress"}},
    {32651, nullptr, {"question_arrow", "help"}},
    {0, u"DRAG-COPY", {"dnd-copy", "copy"}},
    {0, u"DRAG-MOVE", {"dnd-move", "move"}},
};

// Theme pixels are premultiplied ARGB; icons hold straight alpha.
uint32_t straight(uint32_t p) {
  uint32_t a = p >> 24;
  // Alpha 0 would divide by zero below, and full alpha needs no change.
  if (a == 0 || a == 255) return a ? p : 0;
  // Undoes the multiplication by alpha: 0x80800000 becomes 0x80FF0000. The limit of 255 catches a
  // channel larger than its alpha, which would spill into the next one.
  auto ch = [&](int shift) { return std::min<uint32_t>(255, (p >> shift & 0xFF) * 255 / a) << shift; };
  return a << 24 | ch(16) | ch(8) | ch(0);
}

// False when the size is not acceptable; load_from_theme then leaves out that frame and goes on
// with the rest.
bool picture_from_theme(const XcursorImage& x, icon_image& out) {
  if (!icon_size_acceptable(x.width, x.height)) return false;
  out.width = int(x.width);
  out.height = int(x.height);
  out.hot_x = int(x.xhot);
  out.hot_y = int(x.yhot);
  out.pixels.resize(size_t(x.width) * x.height);
  for (size_t i = 0; i < out.pixels.size(); ++i) out.pixels[i] = straight(x.pixels[i]);
  return true;
}

// Null when the theme lacks the name or no frame is usable, which sends load_shared to the next
// name. An icon that is returned has at least one frame, as picture_at_step needs.
std::shared_ptr<icon_object> load_from_theme(const char* name) {
  XcursorImages* images = XcursorLibraryLoadImages(name, cursor_theme, cursor_size);
  if (!images) return nullptr;
  auto icon = std::make_shared<icon_object>();
  // load_shared keeps the handle for the whole run; without this mark DestroyCursor would remove
  // the object and leave a dead handle in its map.
  icon->shared = true;
  for (int i = 0; i < images->nimage; ++i) {
    icon_image picture;
    if (!picture_from_theme(*images->images[i], picture)) continue;
    // Uses the frame count before the frame is added, which is the index it will get. Skipped
    // frames therefore leave no gaps.
    icon->animation.sequence.push_back(uint32_t(icon->animation.frames.size()));
    // Milliseconds to jiffies, rounded down: 100 ms gives 6, and anything below 17 ms gives 0.
    icon->animation.rates.push_back(images->images[i]->delay * 60 / 1000);
    icon->animation.frames.push_back(std::move(picture));
  }
  XcursorImagesDestroy(images);
  return icon->animation.frames.empty() ? nullptr : icon;
}

// Resource names ignore letter case, as Windows stores them in capitals.
bool same_resource_name(const char16_t* a, const char16_t* b) {
  auto upper = [](char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; };
  // Stops at the first difference or at the end of `a`. The names match only if both have ended
  // there, so a mere prefix does not.
  for (; *a && upper(*a) == upper(*b); ++a, ++b) {}
  return *a == 0 && *b == 0;
}

// Numbers are looked up only without a module, names only in the program's own module. A numbered
// `name` is not a pointer, so it must not reach same_resource_name.
const named_cursor* find_cursor(HINSTANCE module, LPCWSTR name) {
  bool numbered = IS_INTRESOURCE(name);
  for (const named_cursor& c : cursors) {
    if (!module && numbered && c.id == uint32_t(reinterpret_cast<uintptr_t>(name))) return &c;
    if (module == program_module() && !numbered && c.resource && same_resource_name(c.resource, name))
      return &c;
  }
  return nullptr;
}

// The lock is held while the theme is read, so two threads asking for the same cursor load it once
// and get the same handle. add_icon takes the handle table's lock inside this one. A failed load
// leaves a null entry, and the next call tries again.
HCURSOR load_shared(const named_cursor& c) {
  static std::mutex lock;
  static std::map<const named_cursor*, HCURSOR> loaded;
  std::lock_guard<std::mutex> guard(lock);
  if (HCURSOR h = loaded[&c]) return h;
  for (const char* theme_name : c.theme_names) {
    if (!theme_name) break;
    if (auto icon = load_from_theme(theme_name)) return loaded[&c] = add_icon(std::move(icon));
  }
  return fail(ERROR_RESOURCE_NAME_NOT_FOUND, HCURSOR(nullptr));
}

}  // namespace
}  // namespace winapi

// A null module means the system cursors. A foreign module and an unknown name fail with different
// error codes.
HCURSOR LoadCursorW(HINSTANCE module, LPCWSTR name) {
  if (module && module != winapi::program_module())
    return winapi::fail(ERROR_RESOURCE_DATA_NOT_FOUND, HCURSOR(nullptr));
  const winapi::named_cursor* c = winapi::find_cursor(module, name);
  if (!c) return winapi::fail(ERROR_RESOURCE_NAME_NOT_FOUND, HCURSOR(nullptr));
  return winapi::load_shared(*c);
}
