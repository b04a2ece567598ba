// Reading mark sets: ids are unpacked low byte first up to the first zero, and names are looked
// up under the registry lock.
#include "html/markup/char_marks.h"

#include "html/markup/registry_lock.h"
#include "html/markup/registry_objects.h"
#include "tool/lock.h"
#include "tool/containers/name_tree.h"

namespace html {

namespace {

constexpr size_t max_marks = 8;
constexpr uint16_t last_usable_id = 254;

// Calls f with each id of the set, low byte first, until f answers true; answers that.
template <class F>
bool any_mark(char_mark_t set, F f) {
  for (size_t i = 0; i < max_marks; ++i) {
    uint8_t id = uint8_t(set >> (8 * i));
    if (id == 0) break;
    if (f(id)) return true;
  }
  return false;
}

}  // namespace

tool::name_tree& char_mark_names() { return registry_objects::char_marks.get(); }

tool::array<tool::string> marks_to_names(char_mark_t set) {
  tool::array<tool::string> names;
  tool::auto_lock guard(registry_lock());
  any_mark(set, [&](uint8_t id) {
    const char* name = char_mark_names().name_at(id);
    names.push(name ? tool::string(name) : tool::string());
    return false;
  });
  return names;
}

bool marks_contain(char_mark_t set, tool::chars name) {
  if (set == 0) return false;
  uint8_t id = mark_id_of(name, false);
  return id != 0 && marks_hold(set, id);
}

uint8_t mark_id_of(tool::chars name, bool add) {
  tool::auto_lock guard(registry_lock());
  uint16_t id = add ? char_mark_names().intern(name) : char_mark_names().find(name);
  return id == 0 || id > last_usable_id ? 0 : uint8_t(id);
}

bool marks_hold(char_mark_t set, uint8_t id) {
  return any_mark(set, [id](uint8_t mark) { return mark == id; });
}

char_mark_t marks_with(char_mark_t set, uint8_t id) {
  if (id == 0 || set > 0x00FFFFFFFFFFFFFFull || marks_hold(set, id)) return set;
  return (set << 8) | id;
}

char_mark_t marks_without(char_mark_t set, uint8_t id) {
  for (size_t i = 0; i < max_marks; ++i) {
    uint8_t at = uint8_t(set >> (8 * i));
    if (at == 0) break;
    if (at != id) continue;
    char_mark_t below = i == 0 ? 0 : set & ((char_mark_t(1) << (8 * i)) - 1);
    char_mark_t above = i + 1 >= max_marks ? 0 : set >> (8 * (i + 1));
    return below | (above << (8 * i));
  }
  return set;
}

}  // namespace html
