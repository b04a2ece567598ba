// The named icon table and the stock glyph images, each filled once under std::call_once so
// that two user-interface threads asking first at the same time build one copy.
#include "gool/image_caches.h"

#include <array>
#include <cstdio>
#include <mutex>
#include <string>

#include "gool/application.h"
#include "gool/path_image.h"
#include "gool/stock_image.h"

namespace gool {

namespace {

// Keeps both caches in one heap object behind a global pointer, which build_image_caches must set
// before any lookup can succeed. Icon lookups parse the built-in text once and then read the table
// without a lock, while stock images are made slot by slot under a mutex. The pointers handed out
// belong to the holder, so callers must not use a table or entry after release_image_caches.
// Without a holder the lookups answer null, and boxed_path_image::named passes that on.
struct image_cache_holder {
  std::once_flag icons_once;
  std::unique_ptr<named_icon_table> icons;
  std::mutex stock_lock;
  std::array<tool::handle<stock_image>, 200> stock;
};

image_cache_holder* image_cache_object = nullptr;

}  // namespace

named_icon_table::named_icon_table(tool::bytes file) {
  const char* text = reinterpret_cast<const char*>(file.start);
  size_t begin = 0;
  // Runs one step past the last byte, so that a final line without a newline is still added; the
  // length test comes first and keeps that step from reading the text. Empty lines are skipped.
  for (size_t i = 0; i <= file.length; ++i) {
    if (i < file.length && text[i] != '\n') continue;
    if (i > begin) add_line({text + begin, i - begin});
    begin = i + 1;
  }
}

void named_icon_table::add_line(tool::chars line) {
  size_t first = 0;
  while (first < line.length && line[first] != ';') ++first;
  // Without a second semicolon this ends at the line's length and the path data stays empty. For
  // "a;1 2 10 20;M0 0", first is 1 and second is 11, which gives the box text "1 2 10 20" and the
  // data "M0 0".
  size_t second = first < line.length ? first + 1 : line.length;
  while (second < line.length && line[second] != ';') ++second;
  uint16_t number = names_.intern(tool::chars(line.start, first));
  // Numbers count from 1 and 0 means that the name got none, so such a line is dropped.
  if (number == 0) return;
  if (number > entries_.size()) entries_.resize(number);
  entry& e = entries_[number - 1];
  // Cleared first, so a line that reuses a number leaves nothing of the earlier entry behind, even
  // if it has only a name.
  e = {};
  if (first >= line.length) return;
  // A box that does not read keeps zeros for the missing numbers.
  std::string box(line.start + first + 1, second - first - 1);
  int left = 0, top = 0, width = 0, height = 0;
  // sscanf needs terminated text, and the line is only a slice of the file; hence the copy in box.
  std::sscanf(box.c_str(), "%d %d %d %d", &left, &top, &width, &height);
  // The file gives width and height but the rectangle stores edges: "1 2 10 20" becomes left 1,
  // top 2, right 11, bottom 22.
  e.box = {left, top, left + width, top + height};
  if (second < line.length) e.data = tool::string(tool::chars(line.start + second + 1, line.length - second - 1));
}

const named_icon_table::entry* named_icon_table::find(tool::chars name) const {
  uint16_t number = names_.find(name);
  return number ? &entries_[number - 1] : nullptr;
}

const named_icon_table* named_icons() {
  image_cache_holder* holder = image_cache_object;
  if (!holder) return nullptr;
  std::call_once(holder->icons_once, [holder] {
    application* app = application::current();
    tool::bytes file = app ? app->get_builtin_resource(u"microns-icons.txt") : tool::bytes();
    holder->icons = std::make_unique<named_icon_table>(file);
  });
  return holder->icons.get();
}

stock_image* stock_image_at(int index, tool::chars name) {
  image_cache_holder* holder = image_cache_object;
  if (!holder || index < 0 || index >= int(holder->stock.size())) return nullptr;
  std::lock_guard<std::mutex> guard(holder->stock_lock);
  tool::handle<stock_image>& slot = holder->stock[size_t(index)];
  // The name counts only when the slot is first filled; later calls with the same index get that
  // image whatever name they pass.
  if (!slot) slot = new stock_image(index, name);
  return slot.ptr();
}

tool::handle<boxed_path_image> boxed_path_image::named(tool::chars name) {
  const named_icon_table* table = named_icons();
  const named_icon_table::entry* e = table ? table->find(name) : nullptr;
  if (!e) return nullptr;
  return new boxed_path_image(e->data, e->box);
}

void build_image_caches() { image_cache_object = new image_cache_holder; }

// The global is nulled before the deletion starts, so a lookup made while the caches are being
// destroyed finds no holder. A second call deletes null, which does nothing.
void release_image_caches() { delete std::exchange(image_cache_object, nullptr); }

}  // namespace gool
