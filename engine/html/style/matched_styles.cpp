// Applying the accumulated blocks of an element to its computed style.
#include "html/style/matched_styles.h"

#include "html/style/style.h"

namespace html {

void matched_styles::add_style(style* s) {
  entries.push(entry{s, computed_origin, 0});
  if (s && s->animator_copy) has_animated_style = true;
}

bool matched_styles::apply(style* target, context* ctx, bool important_pass) const {
  // Every block's variables first: a var() takes the value the cascade ends with, even when a
  // later block sets it.
  if (!important_pass)
    for (const entry& e : entries)
      if (e.block) e.block->apply_vars(target);
  bool applied = false;
  for (const entry& e : entries)
    if (e.block && (important_pass || !e.important)) applied |= e.block->apply_to(ctx, target, e.origin, important_pass);
  target->flags = flags;
  return applied;
}

}  // namespace html
