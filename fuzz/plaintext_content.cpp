// Fuzzes the plain editor's content: texts of random characters (every separator, lone
// surrogates, long runs) set with random offsets, then typing, Enter, Backspace and Delete,
// range deletion, pasted text, the line methods, undo and redo at random places. After each
// step the element holds only lines (a text element with at most a text node), the tree keeps
// its links, the selection lies in a line or nowhere, and a text just set reads back with every
// separator as CR LF.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_bytes.h"
#include "fuzz_document.h"
#include "html/behaviors/builtin_behaviors.h"
#include "html/behaviors/plaintext_ctl.h"
#include "html/dom/text.h"
#include "html/markup/tags.h"
#include "html/view/clipboard_data.h"
#include "support/tree_soundness.h"
#include "winapi_testing.h"

namespace {

using html::behavior::plaintext_ctl;

// Builds up to 39 pieces. Eight in ten come from the table of separators and lone surrogate
// halves, so line splitting and broken pairs come up often; the rest are runs or any UTF-16 unit.
std::u16string plaintext_fuzz_text(fuzz_bytes& in) {
  static const char16_t picks[] = {u'a', u'\r', u'\n', u' ', 0xD800, 0xDC00, 0x00E9, u'z'};
  std::u16string out;
  for (int n = in.small(40); n > 0; --n) {
    switch (in.small(10)) {
      // The run length is 12000 times 0 to 3, plus 0 to 2: 3 and 2 give 36002 characters, while 0
      // and 0 add nothing.
      case 0: out.append(size_t(in.small(4)) * 12000 + in.small(3), u'x'); break;
      case 1: out += char16_t(in.half()); break;
      default: out += picks[in.small(8)];
    }
  }
  return out;
}

// Mixes the special no_text_offset and its neighbour, any 32-bit value, negatives included, and
// offsets near the text. For length 5 the last kind gives 0 to 6, so it can land one past the end;
// an empty text gives 0.
int32_t plaintext_fuzz_offset(fuzz_bytes& in, size_t length) {
  switch (in.small(4)) {
    case 0: return html::behavior::no_text_offset + in.small(2);
    case 1: return int32_t(in.word());
    default: return int32_t(length ? in.word() % (length + 2) : 0);
  }
}

// Computes the text expected back after setContent. The separator goes before every line but the
// first, so "a\nb" becomes "a\r\nb" and a single line gains nothing.
std::u16string with_crlf(const std::u16string& text) {
  std::u16string out;
  bool first = true;
  html::behavior::for_each_text_line(tool::wchars(text.data(), text.size()), [&](const html::behavior::text_line& line) {
    if (!first) out += u"\r\n";
    first = false;
    out.append(line.chars.start, line.chars.length);
  });
  return out;
}

// Picks a line from -1 to the line count and a position from -1 to one past the last character, so
// both ends are overstepped by one. Where the line has no text node, the place falls on the root
// element instead.
html::bookmark plaintext_fuzz_place(fuzz_bytes& in, plaintext_ctl& ed, html::element* root) {
  int32_t line = in.small(root->element_child_count() + 2) - 1;
  html::text* t = ed.line_text(line);
  if (t) return {html::node_handle(t), in.small(t->length() + 2) - 1, in.small(2) == 1};
  return {html::node_handle(root), in.small(3), false};
}

void check_lines(plaintext_ctl& ed, html::element* root) {
  if (tree_soundness_fault(root)) abort();
  for (const html::node_handle& n : root->children) {
    if (!n->is_element() || static_cast<html::element*>(n.ptr())->tag_id() != html::tag::id_text) abort();
    const auto* line = static_cast<html::element*>(n.ptr());
    // A line may be childless, so code that edits lines can't count on finding a text node.
    if (line->child_count() > 1 || (line->child_count() == 1 && !line->child(0)->is_text())) abort();
  }
  // An invalid bookmark passes as no selection; a valid one must resolve to a line and position.
  for (const html::bookmark& b : {ed.get_caret(), ed.get_anchor()}) {
    int32_t line = 0, position = 0;
    if (b.is_valid() && !ed.line_position_of(b, line, position)) abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (winapi_testing::use_manual_clock(true), html::register_builtin_behaviors(), true);
  (void)ready;
  fuzz_bytes in{data, std::min<size_t>(size, 4096)};
  // The separator is built with an explicit length of 2, because a plain literal would end at its
  // zero byte.
  std::string markup = std::string("<html><body><plaintext id=ed></plaintext></body></html>") + std::string("\x00\x01", 2) +
                       "plaintext { display: block; white-space: pre; font-family: monospace } text { display: block }";
  fuzz_document page(reinterpret_cast<const uint8_t*>(markup.data()), markup.size());
  fuzz_document_view* v = page.view.ptr();
  v->current_document = page.doc;
  v->client_size = {400, 300};
  page.doc->layout_as_root(v, v->client_size);
  html::element* root = page.doc->find_by_id(tool::wchars(u"ed"));
  if (!root) abort();
  tool::handle<plaintext_ctl> ed(new plaintext_ctl());
  root->attach_behavior(v, ed.ptr());
  for (int step = 0; step < 40 && in.more(); ++step) {
    switch (in.small(11)) {
      case 0: {
        std::u16string text = plaintext_fuzz_text(in);
        // The two declarators are evaluated in order, so the same input bytes always give the same
        // start and end.
        int32_t start = plaintext_fuzz_offset(in, text.size()), end = plaintext_fuzz_offset(in, text.size());
        tool::value argv[] = {tool::value::make_string(tool::wchars(text.data(), text.size())), tool::value::make_int(start),
                              tool::value::make_int(end)};
        tool::value out;
        ed->call_method_by_name(v, root, "setContent", argv, 3, out);
        // The offsets may be out of range, but they must not change the text read back.
        if (ed->get_content_text() != tool::ustring(tool::wchars(with_crlf(text).data(), with_crlf(text).size()))) abort();
        break;
      }
      case 1: {
        std::u16string text = plaintext_fuzz_text(in);
        // The two places are drawn independently, so b may precede a or lie in another line.
        html::bookmark a = plaintext_fuzz_place(in, *ed, root), b = plaintext_fuzz_place(in, *ed, root);
        ed->run_input_text(v, a, b, tool::wchars(text.data(), text.size()));
        break;
      }
      case 2: {
        html::bookmark a = plaintext_fuzz_place(in, *ed, root), b = plaintext_fuzz_place(in, *ed, root);
        ed->insert_break_at(v, a, b);
        break;
      }
      case 3: ed->history.undo(v); break;
      case 4: ed->history.redo(v); break;
      case 5: ed->remove_lines(v, in.small(6) - 1, in.small(4) - 1); break;
      case 6: ed->insert_lines(v, in.small(6) - 1, tool::value::make_string(u"ins")); break;
      case 7: {
        html::bookmark a = plaintext_fuzz_place(in, *ed, root), b = plaintext_fuzz_place(in, *ed, root);
        ed->run_delete_range(v, a, b, in.small(2) == 1);
        break;
      }
      case 8: {
        html::bookmark a = plaintext_fuzz_place(in, *ed, root), b = plaintext_fuzz_place(in, *ed, root);
        ed->select(v, a, b);
        // The selection just made may be empty or reversed, which exercises both deletions with
        // and without a range.
        in.small(2) ? ed->delete_backward(v) : ed->delete_forward(v);
        break;
      }
      case 9: {
        std::u16string text = plaintext_fuzz_text(in);
        tool::handle<html::clipboard::data> d(new html::clipboard::data());
        d->add_item(new html::clipboard::text_item(tool::ustring(tool::wchars(text.data(), text.size()))));
        ed->paste_data(v, *d, plaintext_fuzz_place(in, *ed, root));
        break;
      }
      default: {
        int32_t line = in.small(6) - 1;
        ed->select_range(v, line, in.small(8) - 2, line + in.small(3) - 1, in.small(30000));
        break;
      }
    }
    v->update(false);
    check_lines(*ed, root);
  }
  // Detaches while the view and element still exist; at return the ed handle is released before
  // page.
  root->detach_behavior(v, ed.ptr());
  return 0;
}
