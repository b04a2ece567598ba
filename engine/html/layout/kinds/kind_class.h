// The common part of a layout kind's class: its own type id on top of its base's, and its kind.
#pragma once

#include "html/dom/element_class.h"

namespace html {

template <class Base, int Kind>
class kind_class : public Base {
public:
  static const void* kind_type_id() {
    static const char id = 0;
    return &id;
  }
  const void* type_id() const override { return kind_type_id(); }
  bool is_of_type(const void* id) const override { return id == kind_type_id() || Base::is_of_type(id); }
  int layout_kind() const override { return Kind; }
};

}  // namespace html
