// The document engine's application layer.
#include "html/view/application.h"

#include "html/css/master_style_sheet.h"

namespace html {

void application::before_final_release() {
  gool::application::before_final_release();
  release_master_document();
}

bool application::start() { return true; }

}  // namespace html
