// The methods of the Window object's classes named "on <event>" or "on <event> at <selector>",
// kept per class of its chain with the names' patterns parsed. Every event at the window asks
// for them; a class's names are listed again only when the engine's stamp of its own names
// changed since they were last listed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "html/view/subscription.h"
#include "quickjs.h"
#include "tool/resource.h"
#include "xdomjs/runtime/hvalue.h"

namespace qjs {

class window_method_list {
public:
  struct method {
    hatom name;
    tool::handle<html::subscription> pattern;
  };
  // One class's methods in the order of its own names; counted, so that a walk keeps the set
  // it is calling through while a method's call lists the class again.
  class method_set : public tool::resource {
  public:
    std::vector<method> methods;
  };

  // The methods of proto, the class at this depth of the chain (0 nearest); null, with the
  // engine's exception pending, when its names cannot be listed.
  tool::handle<method_set> at(JSContext* ctx, size_t depth, JSValueConst proto);
  void clear() { levels_.clear(); }

private:
  struct level {
    hvalue proto;
    uint64_t stamp = 0;
    tool::handle<method_set> set;
  };
  level& level_at(size_t depth);
  std::vector<level> levels_;
};

}  // namespace qjs
