// Behaviors from behavior libraries: a behavior named "name:library" comes from the factory that
// the library hands over when it is first asked for (behavior_factory_registry.h).
#pragma once

#include "tool/resource.h"
#include "tool/text/string.h"

namespace html {
class ctl;
class element;
}  // namespace html

namespace engine_api {

// The behavior "name:library" for the element: null when the element's document may not load
// the library, the library gave no factory, or the factory made nothing.
tool::handle<html::ctl> create_library_behavior(html::element* e, tool::chars name);

}  // namespace engine_api
