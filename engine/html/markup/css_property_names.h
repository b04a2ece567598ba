// The CSS property-name registry: a case-sensitive name tree and, per name, its change-impact
// class; ids count from 0 in registration order. The built-in properties hold the ids 0 to
// 247 (init_css_property_names); other names are added when first looked up, with class 0.
// Every operation holds html::registry_lock.
#pragma once

#include <cstdint>

#include "tool/containers/array.h"
#include "tool/containers/name_tree.h"
#include "tool/text/string.h"

namespace html {

namespace css_property {

// Ids the engine names directly.
enum : int32_t {
  id_direction = 0,
  id_display = 1,
  id_height = 43,
  id_width = 44,
  id_transition = 210,
  id_zoom = 247,
  builtin_count = 248,
};

}  // namespace css_property

// The registry's storage: names and their classes, one for one.
struct css_property_names {
  tool::name_tree names{false};
  tool::array<int32_t> impact_classes;
};

// The name's id, adding the name with class 0 when new; -1 only when the registry is full.
int32_t css_property_id_of(const char* name);
int32_t css_property_id_of_slice(tool::chars name);
// As css_property_id_of, then the name's class becomes impact_class.
int32_t register_css_property(const char* name, int32_t impact_class);
// The id of a registered name, or -1; adds nothing.
int32_t css_property_id_scan(const char* name);
// The name of the id: empty for -1; id 0's name for any other id outside the table.
tool::string css_property_name_of(int32_t id);
// The change-impact class of the id; 0 outside the table.
int32_t css_property_impact_class(int32_t id);

// Registers the built-in properties in id order with their classes.
void init_css_property_names();

}  // namespace html
