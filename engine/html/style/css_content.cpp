// Releasing generated content (the text first, then the pseudo-elements from the last to the
// first) and dropping the styles of its pseudo-elements.
#include "html/style/css_content.h"

namespace html {

css_content::~css_content() {
  generated_text.reset();
  shade.reset();
  marker.reset();
  after.reset();
  before.reset();
}

void css_content::drop_styles() {
  for (element* e : {before.ptr(), after.ptr(), marker.ptr()})
    if (e) e->drop_style_resources();
}

}  // namespace html
