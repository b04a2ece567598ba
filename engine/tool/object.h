// The scriptable-object interface of native objects that values carry as functors (type 14).
// Its base is virtual so that classes mixing several interfaces share one reference count;
// a value counts the object through that base.
#pragma once

#include "tool/resource.h"

namespace tool {

class object : public virtual resource {
public:
  ~object() override = default;
};

}  // namespace tool
