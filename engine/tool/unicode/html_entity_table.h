// The named character references (HTML 4.01 set plus four engine names), generated at build
// time by gen_html_entities.mjs and sorted by name.
#pragma once

#include <cstddef>

namespace tool::html_entity_table {

struct entity {
  char name[9];  // zero-terminated; no name is longer than 8 characters
  char32_t code;
};
extern const entity entities[];
extern const size_t entity_count;

}  // namespace tool::html_entity_table
