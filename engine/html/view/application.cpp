// The document engine's application layer.
#include "html/view/application.h"

#include "html/css/master_style_sheet.h"
#include "xdomjs/runtime/runtime.h"

namespace html {

void application::before_final_release() {
  gool::application::before_final_release();
  // A host's replaced or extended master goes with its application; the built-in parse stays.
  release_master_document();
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
