// Making standalone texts: the application's are unstyled, a view's take its document's style.
#include "html/dom/document.h"
#include "html/layout/standalone_text.h"
#include "html/view/application.h"
#include "html/view/view.h"

namespace html {

tool::handle<gool::text_layout> application::create_text_layout(tool::wchars text) {
  return tool::handle<gool::text_layout>(new standalone_text(text));
}

tool::handle<gool::text_layout> view::create_text_layout(tool::wchars text) {
  tool::handle<gool::text_layout> made(new standalone_text(text));
  made->set_class_and_host(get_document(), {});
  return made;
}

}  // namespace html
