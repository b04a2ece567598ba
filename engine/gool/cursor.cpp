// Stock cursors and cursors from file bytes. A cursor file is handed to the system loader
// through a temporary file, which is made exclusively (mode 0600) in the user's private
// temporary folder and deleted on every path: a shared, predictable name could let another
// user read the bytes or swap the file between writing and loading.
#include "gool/cursor.h"

#include <cstdio>
#include <mutex>

#include "gool/bitmap.h"
#include "tool/startup.h"
#include "windows.h"

namespace gool {
namespace {

// The system cursor number or program resource of each stock index below 16.
struct stock_source {
  uint16_t system_id;
  const char16_t* resource;
};

const stock_source stock_sources[16] = {
    {32512, nullptr}, {32513, nullptr}, {32514, nullptr}, {32515, nullptr}, {32516, nullptr},
    {32642, nullptr}, {32643, nullptr}, {32644, nullptr}, {32645, nullptr}, {32646, nullptr},
    {32648, nullptr}, {32650, nullptr}, {32651, nullptr}, {32649, nullptr},
    {0, u"DRAG-COPY"}, {0, u"DRAG-MOVE"}};

HCURSOR load_stock(int index) {
  if (index >= 16) return nullptr;
  const stock_source& s = stock_sources[index];
  return s.resource ? LoadCursorW(GetModuleHandleW(nullptr), s.resource)
                    : LoadCursorW(nullptr, MAKEINTRESOURCEW(s.system_id));
}

// Writes the bytes to a fresh temporary file and loads it as a cursor file. False when the
// file cannot be made; `handle` stays null when the system cannot read it.
bool load_through_temp_file(tool::bytes data, HCURSOR& handle) {
  char folder[MAX_PATH], name[MAX_PATH];
  DWORD length = GetTempPathA(MAX_PATH, folder);
  if (length == 0 || length >= MAX_PATH || GetTempFileNameA(folder, "cur", 0, name) == 0) return false;
  FILE* f = fopen(name, "wb+");
  if (f) {
    bool written = fwrite(data.start, 1, data.length, f) == data.length;
    if (fclose(f) == 0 && written) handle = LoadCursorFromFileA(name);
  }
  DeleteFileA(name);
  return f != nullptr;
}

}  // namespace

cursor::cursor(int stock_index, HICON__* handle, tool::chars url)
    : stock_index(stock_index), url(url), handle(handle) {}

cursor::~cursor() {
  if (handle) DestroyCursor(handle);
}

namespace {
constinit tool::startup::slot<tool::handle<cursor>> inherit_cursor_object;
}  // namespace

cursor* cursor::inherit_marker() { return inherit_cursor_object.get().ptr(); }
void cursor::build_inherit_marker() { inherit_cursor_object.build(new cursor(-1, nullptr, tool::chars(""))); }
void cursor::release_inherit_marker() { inherit_cursor_object.release(); }

tool::chars cursor::get_type_name() const { return tool::chars("gool.cursor"); }

cursor* cursor::stock(int index) {
  static std::once_flag made[stock_count];
  static tool::handle<cursor> table[stock_count];
  if (index < 0 || index >= stock_count) return nullptr;
  std::call_once(made[index], [index] { table[index] = new cursor(index, load_stock(index), tool::chars()); });
  return table[index].ptr();
}

tool::handle<cursor> cursor::from_bytes(tool::bytes data, tool::chars url) {
  HCURSOR handle = nullptr;
  if (data.empty() || !load_through_temp_file(data, handle)) return nullptr;
  if (handle) return new cursor(-1, handle, url);
  tool::handle<image> decoded = image::create_from_bytes(data, url, nullptr);
  if (!decoded || !decoded->is_bitmap()) return nullptr;
  return from_bitmap(static_cast<bitmap*>(decoded.ptr()), point{0, 0}, url);
}

tool::handle<cursor> cursor::from_bitmap(bitmap* bmp, point hot_spot, tool::chars url) {
  return new cursor(-1, bmp->to_hicon(hot_spot), url);
}

}  // namespace gool
