// Where an element's style changes get their animators: the animation subsystem installs a
// factory at start-up; until one is installed no animation starts.
#pragma once

#include "html/paint/animation.h"
#include "tool/resource.h"

namespace html {

class element;
class style;
class view;

class animator_factory {
public:
  virtual ~animator_factory() = default;
  // A new animator of the kind (animation::kind) taking the element from the style `from` to
  // `to`; null when it makes none.
  virtual tool::handle<animation> create(int kind, view* v, element* e, const style* to, const style* from) = 0;
  // A running effect animator takes a new target style; false when it declines.
  virtual bool retarget(animation* a, view* v, element* e, const style* to, const style* from) = 0;
};

// The installed factory (not owned), or null.
animator_factory* installed_animator_factory();
void install_animator_factory(animator_factory* f);

}  // namespace html
