// Fuzzes what scripts do with ranges and selections over a fuzzed page: both ends of a plain
// selection context and of one that belongs to an element set from positions anywhere (unset,
// negative, far past the end, on any node), containment, the ranges and text handed out, the cell
// the selection is in, queries inside it with fuzzed selectors, and character marks put on,
// taken off, read and grown to between fuzzed positions. A context that belongs to an element
// never takes a position outside it, and no character ever holds more than eight marks.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_bytes.h"
#include "fuzz_document.h"
#include "html/dom/tree_walker.h"
#include "html/layout/char_mark_ranges.h"
#include "html/layout/selection_ctx.h"

namespace {

struct rooted_selection : html::selection_ctx {
  html::element* root = nullptr;
  html::element* get_root_element() override { return root; }
};

html::bookmark selection_fuzz_position(fuzz_bytes& in, const tool::array<html::node_handle>& nodes) {
  html::bookmark b;
  if (nodes.length() == 0 || in.small(8) == 0) return b;
  b.target = nodes[size_t(in.half()) % nodes.length()];
  static const int32_t picks[] = {html::bookmark::unset, html::bookmark::unset + 1, -1, 0, 1, 2, 5, INT32_MAX};
  // As callers make them: scripts store any offset before its item; the after flag comes from
  // the nodes' own positions, at their items.
  if (in.small(2)) {
    b.pos = picks[in.small(8)];
  } else {
    b.pos = int32_t(in.small(12));
    b.after = in.small(2);
  }
  return b;
}

bool marks_fit(html::char_mark_t set) {
  int ids = 0;
  for (; set & 0xFF; set >>= 8) ++ids;
  return ids <= 8;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_document page(data, size);
  fuzz_document_view* v = page.view.ptr();
  v->current_document = page.doc;
  v->client_size = {400, 300};
  page.doc->layout_as_root(v, v->client_size);
  tool::array<html::node_handle> nodes;
  nodes.push(html::node_handle(page.doc.ptr()));
  html::tree_walker walk(page.doc.ptr());
  for (html::node_handle n; walk.next(n) && nodes.length() < 512;) nodes.push(n);
  html::element_list elements;
  page.collect(elements);
  fuzz_bytes in{reinterpret_cast<const uint8_t*>(page.pieces[2].data()), std::min<size_t>(page.pieces[2].size(), 4096)};
  tool::handle<html::selection_ctx> plain(new html::selection_ctx);
  tool::handle<rooted_selection> rooted(new rooted_selection);
  rooted->root = elements.length() ? elements[size_t(in.byte()) % elements.length()].ptr() : nullptr;
  static const char* const mark_names[] = {"found", "a", "b", "c", "d", "e", "f", "g", "h", "i"};
  for (int step = 0; step < 200 && in.more(); ++step) {
    html::selection_ctx& sel = in.small(2) ? *plain : *rooted;
    html::bookmark a = selection_fuzz_position(in, nodes), b = selection_fuzz_position(in, nodes);
    switch (in.small(9)) {
      case 0: sel.select(v, a, b); break;
      case 1: sel.contains_position(v, a); break;
      case 2: sel.range_at(v, in.small(6) - 1); break;
      case 3: sel.get_selected_text(v); break;
      case 4: {
        std::string selector(size_t(in.small(12)), '\0');
        for (char& c : selector) c = char(in.small(3) ? "p*.#[]:>, ab"[in.small(12)] : in.byte());
        tool::ustring text = tool::ustring::construct_utf8(tool::bytes(reinterpret_cast<const uint8_t*>(selector.data()), selector.size()));
        html::element_list found;
        sel.find_all_in_selection(v, found, text.to_slice());
        sel.find_first_in_selection(v, text.to_slice());
        break;
      }
      case 5:
        sel.caret_element(v);
        sel.has_selection(v);
        break;
      case 6: {
        tool::string names[] = {tool::string(mark_names[in.small(10)]), tool::string(mark_names[in.small(10)])};
        html::apply_marks_to_range(v, a, b, tool::slice<tool::string>(names, size_t(in.small(3))), in.small(4) == 0);
        break;
      }
      case 7: {
        tool::string name(mark_names[in.small(10)]);
        html::clear_marks_from_range(v, a, b, tool::slice<tool::string>(&name, size_t(in.small(2))));
        break;
      }
      default: {
        if (!marks_fit(html::marks_of_range(a, b))) abort();
        tool::ustring text;
        a.set_to_mark(b, text, tool::chars(mark_names[in.small(10)]));
      }
    }
    for (const html::bookmark* end : {&rooted->caret, &rooted->anchor})
      if (rooted->root && end->target && !end->target->is_inside(rooted->root, true)) abort();
    v->update(false);
  }
  v->current_document.reset();
  return 0;
}
