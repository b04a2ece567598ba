// Fuzzes the rich-text editor's commands: names made of known and random groups, words and tails
// (tag lists, bad tags, empty tails), with values of every kind, asked and run through the view
// or handed to the editor with any code and target, over random selections and cell selections
// of a document with spans, lists, quotes, preformatted text and a table, read-only at times;
// the editor's keys with random modifiers. After every step the tree keeps its links and the
// selection lies inside the content or nowhere; undoing every step gives back the starting tree
// and redoing them the final one.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_bytes.h"
#include "fuzz_document.h"
#include "html/behaviors/richtext_ctl.h"
#include "html/view/event_command.h"
#include "fuzz_tree_shape.h"
#include "winapi_testing.h"

namespace {

std::u16string command_fuzz_name(fuzz_bytes& in) {
  static const char16_t* const groups[] = {u"edit:", u"format:", u"navigate:", u"", u"edit"};
  static const char16_t* const words[] = {
      u"copy",           u"cut",           u"paste",          u"paste-text",        u"undo",
      u"redo",           u"delete-prev",   u"delete-next",    u"delete-word-prev",  u"delete-word-next",
      u"delete-line-start", u"delete-line-end", u"insert-break", u"insert-text",    u"insert-html",
      u"apply-span:",    u"pull-element:", u"toggle-span:",   u"remove-span:",      u"toggle-list:",
      u"toggle-pre",     u"insert-soft-break", u"insert-block-break", u"indent",    u"unindent",
      u"morph-block:",   u"toggle-block:", u"merge-table-cells", u"delete-table-rows", u"delete-table-columns",
      u"insert-table-column:", u"insert-table-row:", u"split-table-cells", u"selectall", u"forward",
      u"backward"};
  static const char16_t* const tails[] = {u"b|strong", u"i", u"*", u"a", u"ul", u"ol", u"dl", u"dir", u"menu", u"p",
                                          u"h2", u"blockquote", u"div", u"pre", u"li", u"", u"|", u"after", u"before",
                                          u"td", u"\xD800", u"b|b|b"};
  std::u16string out = groups[in.small(5)];
  if (in.small(8)) out += words[in.small(36)];
  else for (int n = in.small(6); n > 0; --n) out += char16_t(in.small(4) ? u'a' + in.small(26) : in.half());
  if (in.small(2)) out += tails[in.small(22)];
  return out;
}

tool::value command_fuzz_value(fuzz_bytes& in) {
  switch (in.small(7)) {
    case 0: return tool::value();
    case 1: return tool::value::make_bool(in.small(2));
    case 2: return tool::value::make_int(int32_t(in.word()));
    case 3: return tool::value::make_string(in.small(2) ? u"<b>x</b><p>y" : u"class");
    case 4: {
      tool::value pair[] = {tool::value::make_string(u"class"), tool::value::make_string(u"k")};
      return tool::value::make_array_of(tool::slice<tool::value>(pair, 2));
    }
    case 5: {
      tool::value map = tool::value::make_map();
      map.set_map_item(tool::value::make_string(u"href"), tool::value::make_string(u"#x"));
      return map;
    }
    default: return tool::value::make_string(u"\xDC00\t\n");
  }
}

html::bookmark command_fuzz_position(fuzz_bytes& in, html::element* root) {
  html::node* n = root;
  for (int depth = in.small(6); depth > 0 && n->is_element(); --depth) {
    auto* e = static_cast<html::element*>(n);
    if (!e->child_count()) break;
    n = e->child(in.small(e->child_count())).ptr();
  }
  int32_t count = n->is_element() ? static_cast<html::element*>(n)->child_count() : int32_t(n->get_text_slice().length);
  return {html::node_handle(n), in.small(count + 3) - 1, in.small(2) == 1};
}

bool inside_or_none(const html::bookmark& b, const html::element* root) {
  return !b.is_valid() || (b.is_live() && b.target->is_inside(root, false));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (winapi_testing::use_manual_clock(true), true);
  (void)ready;
  fuzz_bytes in{data, std::min<size_t>(size, 4096)};
  std::string markup =
      "<html><body><div id=ed><p>ab <b>cd</b> <i class=k>ef</i> <a href='#x'>gh</a></p><ul><li>one<li>two<ol><li>in</ol></ul>"
      "<blockquote><p>q</p></blockquote><pre>pre\ntext</pre><h2>head</h2>"
      "<table><tr><td>c1</td><td rowspan=2>c2</td></tr><tr><th>c3</th></tr><tr><td colspan=2>c4</td></tr></table>"
      "<dl><dt>t<dd>d</dl>tail</div><p id=out>outside</p></body></html>";
  fuzz_document page(reinterpret_cast<const uint8_t*>(markup.data()), markup.size());
  fuzz_document_view* v = page.view.ptr();
  v->current_document = page.doc;
  v->client_size = {500, 400};
  page.doc->layout_as_root(v, v->client_size);
  html::element* e = page.doc->find_by_id(tool::wchars(u"ed"));
  html::element* outside = page.doc->find_by_id(tool::wchars(u"out"));
  if (!e || !outside) abort();
  auto* rich = new html::behavior::richtext_ctl();
  e->attach_behavior(v, rich);
  v->set_focus(e, 1, true);
  const std::u16string start = shape(e);
  for (int step = 0; step < 100 && in.more(); ++step) {
    switch (in.small(6)) {
      case 0: rich->select(v, command_fuzz_position(in, e), in.small(2) ? command_fuzz_position(in, e) : html::bookmark()); break;
      case 1:
        if (in.small(2)) e->set_state(v, html::state::readonly);
        else e->clear_state(v, html::state::readonly);
        break;
      case 2: {
        static const uint32_t keys[] = {66, 68, 69, 73, 85, 257, 258, 320, 322, 327, 328, 329, 330, 331, 332, 333, 334, 335, 340, 344};
        uint32_t key = keys[in.small(20)], state = in.small(8);
        v->on_key(0, key, state, -1);
        v->on_key(1, key, state, -1);
        break;
      }
      case 3: {
        html::event_command ev(in.small(4) ? e : outside, in.small(4));
        ev.command_name = tool::ustring(command_fuzz_name(in).c_str());
        ev.command_value = command_fuzz_value(in);
        rich->on_command(v, e, ev);
        break;
      }
      default: {
        std::u16string name = command_fuzz_name(in);
        tool::value value = command_fuzz_value(in);
        tool::wchars n(name.data(), name.size());
        if (in.small(2)) v->query_command(e, e, n, value);
        else v->check_and_exec_command(e, e, n, value);
      }
    }
    v->drain_posted(false);
    v->update(false);
    shape(e);
    if (!inside_or_none(rich->get_caret(), e) || !inside_or_none(rich->get_anchor(), e)) abort();
  }
  // The steps may have ended with undone steps still to redo: redo goes back to where they ended.
  const std::u16string final_shape = shape(e);
  const int32_t final_position = rich->history.undo_position;
  while (rich->history.undo(v)) {
  }
  if (shape(e) != start) abort();
  while (rich->history.undo_position < final_position && rich->history.redo(v)) {
  }
  if (shape(e) != final_shape) abort();
  // As closing the document does: the history holds nodes of the content, the editor's own
  // element among them.
  e->detach_all_behaviors(v);
  return 0;
}
