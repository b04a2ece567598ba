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
  tool::auto_lock guard(registry_lock());
  uint16_t id = char_mark_names().intern(name);
  if (id == 0 || id > last_usable_id) return false;
  return any_mark(set, [id](uint8_t mark) { return mark == id; });
}

}  // namespace html
