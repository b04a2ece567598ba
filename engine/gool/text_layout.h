// A standalone laid-out text with its style, made by the application for the script text
// classes. Its layout and drawing belong to the back end that made it.
#pragma once

#include "tool/resource.h"

namespace gool {

class text_layout : public tool::resource_x<text_layout> {};

}  // namespace gool
