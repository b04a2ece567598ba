// The view-transition effect a "transition" declaration can name instead of property
// transitions ("blend", "slide-left", ...), shared through one process-wide pool.
#pragma once

#include <cstdint>

#include "html/css/transition_def.h"
#include "tool/resource.h"
#include "tool/text/slice.h"

namespace html {

class animated_effect : public tool::resource {
public:
  animated_effect() = default;
  // The backward timing is the forward one; negative times count as not given.
  animated_effect(const transition_item& timing, int32_t code);

  tool::chars get_type_name() const override { return tool::chars("html.animated_effect"); }
  bool operator==(const animated_effect& o) const { return effect_code == o.effect_code && item == o.item; }
  uint32_t hash() const;

  transition_item item;
  int32_t effect_code = 0;
};

struct animated_effect_pool {
  // The pooled effect equal to e, under the name registries' lock; the pool sweeps effects
  // only it still holds.
  static tool::handle<animated_effect> get(const animated_effect& e);
};

// 1 "blend" to 18 "scroll-right"; 0 for a name that is no effect.
int32_t transition_effect_code(tool::chars name);

}  // namespace html
