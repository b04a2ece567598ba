// The addresses of the shared default records, kept where any header can compare against
// them: layout and painting ask of nearly every style and layout record read whether it is
// the default one.
#pragma once

namespace html {

class layout_data;
class style;

// Set while the records live (built and released with the document layer's objects).
inline style* placeholder_record = nullptr;
inline layout_data* default_layout_record = nullptr;

}  // namespace html
