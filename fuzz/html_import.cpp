// Fuzzes pasted HTML: the input's first piece is the editor's content, its second a style
// sheet, and the rest a run of pastes, each "HTML Format" text of another program read through
// the clipboard's sanitizing reader and imported at a position anywhere in the content (or over
// a selection), as one "insert html" step. After each step the tree's links hold; undoing every
// step gives back the starting tree exactly, and redoing them the final one.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_document.h"
#include "fuzz_tree_shape.h"
#include "html/behaviors/richtext_ctl.h"
#include "html/view/clipboard_data.h"
#include "support/tree_soundness.h"

namespace {

struct paster {
  fuzz_bytes& in;
  html::view* v;
  html::behavior::richtext_ctl* rich;
  html::element* root;

  html::bookmark any_position() {
    html::node_list all{html::node_handle(root)};
    for (size_t i = 0; i < all.length() && all.length() < 4096; ++i)
      if (all[i]->is_element())
        for (const html::node_handle& c : static_cast<html::element*>(all[i].ptr())->children) all.push(c);
    html::node* n = all[in.half() % all.length()].ptr();
    const int32_t count = n->is_element() ? static_cast<html::element*>(n)->child_count() : int32_t(n->get_text_slice().length);
    return {html::node_handle(n), in.small(count + 2), in.small(2) == 1};
  }

  // A length byte, then that many bytes of "HTML Format" text.
  void paste() {
    const size_t length = size_t(in.half()) % 2048;
    std::string cf_html;
    for (size_t i = 0; i < length && in.more(); ++i) cf_html += char(in.byte());
    tool::handle<html::clipboard::html_item> item =
        html::clipboard::html_item::from_cf_html(tool::bytes(reinterpret_cast<const uint8_t*>(cf_html.data()), cf_html.size()));
    if (!item) return;
    const int how = in.small(3);
    if (how == 2) rich->select(v, any_position(), any_position());
    rich->run_insert_html(v, item->markup(), how == 0 ? any_position() : html::bookmark(), item);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_document page(data, size);
  html::element* body = page.body();
  if (!body) return 0;
  fuzz_bytes in = page.ops();
  auto* rich = new html::behavior::richtext_ctl();
  body->attach_behavior(page.view.ptr(), rich);
  paster p{in, page.view.ptr(), rich, body};
  const std::u16string start = shape(body);
  for (int steps = 0; in.more() && steps < 16; ++steps) {
    p.paste();
    check_tree_soundness(body);
  }
  const std::u16string final_dump = shape(body);
  while (rich->history.undo(p.v)) {
  }
  if (shape(body) != start) std::abort();
  while (rich->history.redo(p.v)) {
  }
  if (shape(body) != final_dump) std::abort();
  // The steps hold the body that holds the editor.
  rich->history.undo_stack.clear();
  return 0;
}
