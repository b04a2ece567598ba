// The base animation: ending runs the end callbacks, the style hook passes down the chain.
#include "html/paint/animation.h"

namespace html {

void animation::stop(view* v, element* e) {
  // A callback may add more; the ones present when stopping began run.
  tool::array<end_callback> callbacks = end_callbacks;
  for (const end_callback& f : callbacks)
    if (f) f(v, e, this);
}

bool animation::apply_to_style(view* v, element* e, style* s) { return next ? next->apply_to_style(v, e, s) : false; }

}  // namespace html
