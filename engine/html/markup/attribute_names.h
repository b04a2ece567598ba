// The process-wide registry of attribute names: a case-insensitive name tree whose ids count
// from 0 in the order names were first seen. The built-in names hold the ids 0 to 126
// (init_attribute_names); every other name is added when first looked up. The accessors hold
// html::registry_lock.
#pragma once

#include <cstdint>

#include "tool/text/string.h"

namespace tool {
class name_tree;
}

namespace html {

namespace attribute {

// Ids the engine names directly.
enum : uint32_t {
  id_unknown = 0,
  id_class = 1,
  id_style = 2,
  id_name = 3,
  id_id = 4,
  id_href = 6,
  id_src = 7,
  id_sandbox = 8,
  id_type = 12,
  id_lang = 13,
  id_forlang = 14,
  id_tabindex = 45,
  id_checked = 46,
  id_disabled = 48,
  id_readonly = 49,
  id_role = 59,
  id_expanded = 71,
  id_collapsed = 72,
  id_for = 75,
  id_rel = 78,
  id_media = 83,
  id_theme = 125,
  builtin_count = 127,
  // Attribute changes and element values.
  id_key = 5, id_alt = 29, id_value = 31, id_dir = 67, id_start = 69, id_as = 124,
};

// Attributes the layout factory reads.
enum : uint32_t {
  id_fixedlayout = 26,
};

// SVG geometry, paint and user space.
enum : uint32_t {
  id_width = 9, id_height = 10, id_rx = 84, id_ry = 85, id_r = 86, id_x = 87, id_y = 88, id_viewbox = 89,
  id_d = 90, id_x1 = 91, id_y1 = 92, id_x2 = 93, id_y2 = 94, id_cx = 95, id_cy = 96, id_text_anchor = 115,
  id_gradientunits = 118, id_offset = 119, id_points = 122,
};

// Table spans.
enum : uint32_t {
  id_rowspan = 37,
  id_colspan = 38,
};

}  // namespace attribute

// The name's id, registering it when new. A full registry answers 0, the id of a name it
// does not know.
uint32_t attribute_id_of(const tool::string& name);
// The same for a zero-terminated name.
uint32_t attribute_id_of_cstr(const char* name);
// The name of the id; an id the registry has not given out answers the first name.
tool::string attribute_name_of(uint32_t id);

// Interns the built-in names in id order.
void init_attribute_names();

// The registry itself, built and released by the start-up registrations; its users hold
// html::registry_lock.
tool::name_tree& attribute_name_registry();

}  // namespace html
