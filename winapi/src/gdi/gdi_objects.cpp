// The handle table of GDI objects, under one lock. Objects are shared pointers so that a call
// that found an object keeps it alive while another thread deletes its handle.
#include "gdi/gdi_objects.h"

#include <mutex>
#include <new>
#include <unordered_map>
#include <variant>

#include "base/last_error.h"
#include "winerror.h"

namespace winapi::gdi {
namespace {

using object = std::variant<std::shared_ptr<bitmap_object>, std::shared_ptr<memory_dc>, std::shared_ptr<brush_object>,
                            std::shared_ptr<gdi_font>>;

// One map for the four kinds of object; a handle's number does not tell its kind, the variant
// does. `lock` guards both the map and `next`.
struct table {
  std::mutex lock;
  std::unordered_map<uintptr_t, object> objects;
  // Starting here keeps handles clear of null and of the values 1 to 31, which FillRect takes as
  // system colours.
  uintptr_t next = 0x10000;
};

table& the_table() {
  static table* t = new table;  // outlives every static destructor that may free a handle
  return *t;
}

uintptr_t add(object o) {
  table& t = the_table();
  std::lock_guard<std::mutex> guard(t.lock);
  // The number is taken and the entry added under one lock, so two threads cannot get the same
  // handle: 0x10000, then 0x10008.
  uintptr_t id = t.next;
  t.next += 8;
  t.objects.emplace(id, std::move(o));
  return id;
}

template <class T>
std::shared_ptr<T> find(const void* handle) {
  table& t = the_table();
  std::lock_guard<std::mutex> guard(t.lock);
  auto it = t.objects.find(reinterpret_cast<uintptr_t>(handle));
  if (it == t.objects.end()) return nullptr;
  // A handle of another kind gives null, as an unknown one does; DeleteObject relies on this when
  // it tries brush, font and bitmap in turn.
  auto* p = std::get_if<std::shared_ptr<T>>(&it->second);
  return p ? *p : nullptr;
}

}  // namespace

std::shared_ptr<bitmap_object> make_bitmap(int width, int height, int bits_per_pixel, int row_align) {
  if (width <= 0 || height <= 0 || (bits_per_pixel != 1 && bits_per_pixel != 32) ||
      int64_t(width) * height > max_bitmap_pixels)
    return fail(ERROR_INVALID_PARAMETER, nullptr);
  auto b = std::make_shared<bitmap_object>();
  b->width = width;
  b->height = height;
  b->bits_per_pixel = bits_per_pixel;
  // Counted in 64 bits: a single row of 2^28 pixels at 32 bits has 2^33 bits, though its stride of
  // 2^30 bytes fits an int.
  int64_t row_bits = int64_t(width) * bits_per_pixel;
  int64_t align_bits = int64_t(row_align) * 8;
  // Rounds up to whole alignment units: 33 pixels at 1 bit take (33 + 31) / 32 * 4 = 8 bytes with
  // row_align 4, and 6 bytes with row_align 2.
  b->stride = int((row_bits + align_bits - 1) / align_bits * row_align);
  try {
    b->bits.resize(size_t(b->stride) * size_t(height));
  } catch (const std::bad_alloc&) {
    return fail(ERROR_NOT_ENOUGH_MEMORY, nullptr);
  }
  return b;
}

HBITMAP add_bitmap(std::shared_ptr<bitmap_object> bitmap) { return reinterpret_cast<HBITMAP>(add(std::move(bitmap))); }

std::shared_ptr<bitmap_object> find_bitmap(HGDIOBJ handle) { return find<bitmap_object>(handle); }

HDC add_dc(std::shared_ptr<memory_dc> dc) { return reinterpret_cast<HDC>(add(std::move(dc))); }

std::shared_ptr<memory_dc> find_dc(HDC handle) { return find<memory_dc>(handle); }

HBRUSH add_brush(std::shared_ptr<brush_object> brush) { return reinterpret_cast<HBRUSH>(add(std::move(brush))); }

std::shared_ptr<brush_object> find_brush(HGDIOBJ handle) { return find<brush_object>(handle); }

HFONT add_font(std::shared_ptr<gdi_font> font) { return reinterpret_cast<HFONT>(add(std::move(font))); }

std::shared_ptr<gdi_font> find_font(HGDIOBJ handle) { return find<gdi_font>(handle); }

// Drops only the table's reference, with no check for stock objects, which DeleteObject makes
// first. If it was the last reference, the object is destroyed with the lock held, so its
// destructor must not call into this table.
bool remove(HANDLE handle) {
  table& t = the_table();
  std::lock_guard<std::mutex> guard(t.lock);
  return t.objects.erase(reinterpret_cast<uintptr_t>(handle)) != 0;
}

HBITMAP stock_bitmap() {
  static HBITMAP stock = add_bitmap(make_bitmap(1, 1, 1, 2));
  return stock;
}

}  // namespace winapi::gdi
