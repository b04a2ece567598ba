// The document's accessible name: its title.
#include "html/dom/document.h"
#include "html/dom/selector_query.h"

namespace html {

bool document::get_accessible_name(view* v, tool::ustring& out) {
  if (element* title = select_first(v, this, u"head>title", false, false)) {
    tool::ustring text = title->get_value_text(v);
    if (!text.is_empty()) {
      out = text;
      return true;
    }
  }
  return element::get_accessible_name(v, out);
}

}  // namespace html
