// The document engine's application layer.
#include "html/view/application.h"

#include "html/css/master_style_sheet.h"
#include "xdomjs/runtime.h"

namespace html {

void application::before_final_release() {
  gool::application::before_final_release();
  // The parsed master serves the process's next application; only what this one made goes.
  drop_master_render_objects();
}

bool application::start() {
  qjs::runtime& scripts = qjs::runtime::current();
  if (!scripts.engine) scripts.init();
  scripts.add_holder();
  add_ref();
  return true;
}

void application::finish() {
  qjs::runtime::current().release();
  release();
}

}  // namespace html
