// Fuzzes scripted transactions of the rich-text editor: over the body of a document of the
// input's markup, the rest of the input opens transactions (some inside others) and calls their
// methods with nodes of the content, of the page outside it and new detached ones, offsets in
// and out of range, texts and markup, then ends each with commit or undo. Calls after the end
// are refused. After every call the tree's links agree; an undone transaction gives back the
// markup it began with, and undoing every committed one the starting markup.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_bytes.h"
#include "fuzz_document.h"
#include "html/behaviors/richtext_ctl.h"
#include "html/behaviors/richtext_transaction.h"
#include "html/dom/text.h"
#include "html/markup/ostream.h"
#include "html/markup/tags.h"
#include "support/tree_soundness.h"
#include "tool/exception.h"
#include "tool/value/value.h"

namespace {

using html::behavior::transact_ctx;

std::u16string markup_of(html::element* root) {
  html::ostream_w out;
  root->emit_children(out);
  if (tree_soundness_fault(root)) std::abort();
  return std::u16string(out.buffer.begin(), out.buffer.end());
}

struct caller {
  fuzz_bytes& in;
  html::element* page_root;
  html::node_list nodes;

  // Any node of the page (the content among it), or a new detached one.
  tool::value any_node() {
    if (in.small(8) == 0)
      return tool::value::make_resource(in.small(2) ? static_cast<html::node*>(new html::element(uint32_t(html::intern_tag_name("b", false))))
                                                    : new html::text(tool::wchars(u"n")));
    if (in.small(16) == 0) return tool::value::make_int(in.small(4));
    nodes.clear();
    html::node_list pending{html::node_handle(page_root)};
    while (!pending.is_empty() && nodes.length() < 4096) {
      html::node_handle n = pending.pop();
      nodes.push(n);
      if (n->is_element())
        for (const html::node_handle& c : static_cast<html::element*>(n.ptr())->children) pending.push(c);
    }
    return tool::value::make_resource(nodes[in.byte() % nodes.length()].ptr());
  }
  tool::value offset() { return tool::value::make_int(in.small(8) == 0 ? int32_t(in.word()) : in.small(6)); }
  tool::value text() {
    static const char16_t* const texts[] = {u"", u"a", u"b c", u"\xD800", u"<i>x</i>y", u"<p>p</p><table><td>c", u"</b>"};
    return tool::value::make_string(tool::wchars(texts[in.small(7)]));
  }

  void call(transact_ctx& t) {
    tool::value a[5];
    const transact_ctx::args all(a, 5);
    switch (in.small(16)) {
      case 0: a[0] = any_node(), a[1] = text(); t.remove_attribute(all); break;
      case 1: a[0] = any_node(), a[1] = text(), a[2] = text(); t.set_attribute(all); break;
      case 2: a[0] = any_node(), a[1] = tool::value::make_string(in.small(2) ? u"h1" : u"b"); t.set_tag(all); break;
      case 3: a[0] = any_node(), a[1] = text(); t.set_text(all); break;
      case 4: a[0] = any_node(), a[1] = text(); t.set_inner_html(all); break;
      case 5: a[0] = any_node(), a[1] = offset(), a[2] = text(); t.insert_html(all); break;
      case 6: a[0] = any_node(), a[1] = offset(), a[2] = text(); t.insert_text(all); break;
      case 7: a[0] = any_node(), a[1] = offset(), a[2] = any_node(); t.insert_node(all); break;
      case 8: t.delete_selection({}); break;
      case 9: a[0] = any_node(), a[1] = offset(), a[2] = any_node(), a[3] = offset(); t.delete_range(all); break;
      case 10: a[0] = any_node(); t.delete_node(all); break;
      case 11: t.collapse_selection({}); break;
      case 12: a[0] = any_node(), a[1] = offset(), a[2] = any_node(); t.split(all); break;
      case 13: a[0] = any_node(), a[1] = offset(), a[2] = any_node(), a[3] = offset(), a[4] = any_node(); t.wrap(all); break;
      case 14: a[0] = any_node(); t.unwrap(all); break;
      default: a[0] = tool::value::make_string(in.small(2) ? u"edit:undo" : u"edit:selectall"); t.exec_command(all); break;
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_document page(data, size);
  html::element* body = page.doc->find_by_tag(html::tag::id_body, true, false);
  if (!body) return 0;
  fuzz_bytes in = page.ops();
  html::view* v = page.view.ptr();
  auto* rich = new html::behavior::richtext_ctl();
  body->attach_behavior(v, rich);
  caller c{in, page.doc.ptr(), {}};
  const std::u16string start = markup_of(body);
  tool::handle<transact_ctx> ended;
  for (int round = 0; in.more() && round < 40; ++round) {
    const std::u16string before = markup_of(body);
    tool::handle<transact_ctx> t(new transact_ctx(v, *rich, body, u"fuzz"));
    tool::handle<transact_ctx> inner;
    for (int calls = 1 + in.small(6); calls > 0 && in.more(); --calls) {
      if (!inner && in.small(8) == 0) inner = new transact_ctx(v, *rich, body, u"inner");
      transact_ctx& target = inner ? *inner : *t;
      try {
        c.call(in.small(8) == 0 && ended ? *ended : target);
      } catch (const tool::exception&) {
        // A failed check inside an edit: what it recorded stays in the transaction.
      }
      markup_of(body);
      if (inner && in.small(3) == 0) {
        inner->end(in.small(2));
        inner.reset();
      }
    }
    if (inner) inner->end(true);
    bool commit = in.small(3) != 0;
    t->end(commit);
    if (!commit && markup_of(body) != before) std::abort();
    ended = t;
  }
  while (rich->history.undo(v)) {
  }
  if (markup_of(body) != start) std::abort();
  // Closed as a view unloads it: the editor goes with its history, which holds the content.
  page.doc->dispose_node(v);
  return 0;
}
