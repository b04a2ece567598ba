// What element resources ask of the base view: parsing a loaded piece of markup (a context
// menu) into an element of its own.
#include "html/dom/document.h"
#include "html/markup/istream.h"
#include "html/markup/tags.h"
#include "html/markup/tree_builder.h"
#include "html/view/view.h"

namespace html {

bool view::parse_element(tool::bytes markup, tool::handle<element>& out) {
  document* d = get_document();
  if (!d) return false;
  // The markup is parsed into a holder outside the tree; its first element is the result.
  element_handle holder(new element(tag::id_div));
  istream in(markup, d->get_url().href, false);
  in.switch_to_utf8();
  element_handle position(holder);
  if (!parse_fragment(this, in, d, position, append_content, tree_builder::append_index)) return false;
  element_handle first(holder->get_first_element_child());
  if (!first) return false;
  first->remove_from_parent(false, this);
  out = first;
  return true;
}

}  // namespace html
