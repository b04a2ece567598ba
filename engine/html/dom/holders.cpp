// Disposal of a template's content through its holder, and the shared holder that stands for
// "no style set".
#include "html/dom/holders.h"

#include "html/dom/document_fragment.h"
#include "html/css/style_bag.h"

namespace html {

fragment_holder::~fragment_holder() = default;

// The content goes with its template, script objects and all.
void fragment_holder::dispose() {
  if (fragment) fragment->dispose_node(nullptr);
}

style_set_holder::~style_set_holder() = default;

style_set_holder* style_set_holder::no_style_set() {
  // Built on first use by whichever thread gets there; released at exit.
  static const tool::handle<style_set_holder> none(new style_set_holder());
  return none.ptr();
}

}  // namespace html
