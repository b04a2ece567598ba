// The address of the placeholder style, kept where any header can compare against it: every
// style read in layout and painting asks whether it is the placeholder.
#pragma once

namespace html {

class style;

// Set while the placeholder lives (built and released with the document layer's objects).
inline style* placeholder_record = nullptr;

}  // namespace html
