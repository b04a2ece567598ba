// The record described as a value for scripts: the map of its set properties.
#include "html/style/style.h"

namespace html {

void style::definition(tool::value& out) const { out = tool::value::make_map(); }

}  // namespace html
