// Effect records, their names, and the pool that shares equal ones between styles.
#include "html/style/animated_effect.h"

#include <iterator>

#include "html/markup/registry_lock.h"
#include "tool/containers/handle_pool.h"
#include "tool/containers/hash.h"
#include "tool/lock.h"

namespace html {

namespace {

// Folds each negative time into the one unset mark, so -1 and -200 make equal records with equal
// hashes; 0 passes through as a real time.
int32_t effect_time(int32_t ms) { return ms < 0 ? transition_item::unset_time : ms; }

}  // namespace

animated_effect::animated_effect(const transition_item& timing, int32_t code) : item(timing), effect_code(code) {
  item.forward_duration = effect_time(item.forward_duration);
  item.forward_delay = effect_time(item.forward_delay);
  // These copies come after the two lines above, so the backward side gets the times already
  // folded to the unset mark.
  item.backward_easing = item.forward_easing;
  item.backward_duration = item.forward_duration;
  item.backward_delay = item.forward_delay;
}

// Easing and the backward fields stay out of the hash. Equal records still hash alike, and leaving
// a field out can only add collisions.
uint32_t animated_effect::hash() const {
  uint32_t h = tool::hash_uint32(uint32_t(effect_code));
  for (int32_t v : {int32_t(item.property_id), item.forward_duration, item.forward_delay})
    h = tool::hash_combine(h, tool::hash_uint32(uint32_t(v)));
  return h;
}

tool::handle<animated_effect> animated_effect_pool::get(const animated_effect& e) {
  // Built on first use, kept to the end of the process.
  static tool::handle_pool<animated_effect>* pool = new tool::handle_pool<animated_effect>();
  // Held until the returned handle is built, so no other holder of the lock can change the pool
  // between finding the index and reading the item at it.
  tool::auto_lock guard(registry_lock());
  return pool->item_at(pool->intern_sweeping(e));
}

int32_t transition_effect_code(tool::chars name) {
  static const char* const names[] = {
      "blend",          "blend-atop",        "slide-top",       "slide-bottom",     "slide-left",   "slide-right",
      "slide-over-top", "slide-over-bottom", "slide-over-left", "slide-over-right", "remove-top",   "remove-bottom",
      "remove-left",    "remove-right",      "scroll-top",      "scroll-bottom",    "scroll-left",  "scroll-right"};
  // The position in names fixes the code: "slide-top" at index 2 gives 3. Reordering or inserting
  // names renumbers the effects after them, and the + 1 keeps 0 free for an unknown name.
  for (int32_t i = 0; i < int32_t(std::size(names)); ++i)
    if (name == tool::chars(names[i])) return i + 1;
  return 0;
}

}  // namespace html
