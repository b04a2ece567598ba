// The process-wide registry of attribute names: ids count from 0 in the order names were
// first seen, letter case ignored.
#pragma once

#include <cstdint>

#include "tool/string.h"

namespace tool {
class name_tree;
}

namespace html {

// The name's id, registering it when new. A full registry answers 0, the id of a name it
// does not know.
uint32_t attribute_id_of(const tool::string& name);
// The name of the id; an id the registry has not given out answers the first name.
tool::string attribute_name_of(uint32_t id);

// The registry itself, built and released by the start-up registrations.
tool::name_tree& attribute_name_registry();

}  // namespace html
