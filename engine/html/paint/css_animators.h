// The animator factory that style changes use: transitions, keyframe animations and
// transition effects; start-up installs it.
#pragma once

#include "html/paint/animator_factory.h"

namespace html {

class css_animator_factory : public animator_factory {
public:
  tool::handle<animation> create(int kind, view* v, element* e, const style* to, const style* from) override;
  bool retarget(animation* a, view* v, element* e, const style* to, const style* from) override;
};

// The process-wide instance start-up installs.
css_animator_factory& css_animators();

}  // namespace html
