// The view's direct debug output: the process channel, while the view has no host sink.
#include "html/view/view.h"
#include "tool/debug_output.h"

namespace html {

void view::debug_output_direct(int source, int severity, tool::wchars text) {
  tool::debug_output_text(unsigned(source), unsigned(severity), text);
}

}  // namespace html
