// Pasted HTML and images in the rich-text editor. The markup is parsed into a document of its
// own, never shown and never given the view's parse hooks, so that nothing of it runs or loads
// while the page's "pastehtml" handlers look at it; its fragment's nodes then move into the
// editor at the insertion point as runs: inline content into the text block there, blocks into
// the nearest container of blocks, rows beside the row at a row boundary, and blocks in place
// of the empty line the caret stood on.
#include <algorithm>

#include "html/behaviors/atomic_edits.h"
#include "html/behaviors/html_import.h"
#include "html/behaviors/richtext_ctl.h"
#include "html/dom/text.h"
#include "html/markup/istream.h"
#include "html/markup/tags.h"
#include "html/markup/tree_builder.h"
#include "html/view/clipboard_data.h"
#include "html/view/event_behavior.h"
#include "html/view/view.h"
#include "gool/image.h"
#include "tool/exception.h"

namespace html::behavior {

namespace {

constexpr int paste_image_code = 0x8D;
constexpr int paste_html_code = 0x8F;
// Past this the paste is refused rather than parsed: a page's markup and its data URLs stay
// far below it.
constexpr size_t largest_import = size_t(64) << 20;

tool::ustring widened(const tool::string& s) {
  return tool::ustring::construct_utf8(tool::bytes(reinterpret_cast<const uint8_t*>(s.c_str()), s.length()));
}

// The scratch document lets the view go however the import ends.
struct scratch_document {
  scratch_document(view* v, const tool::ustring& url) : d(new document(url.to_slice(), tag::id_html)) { d->attach_view(v); }
  ~scratch_document() { d->attach_view(nullptr); }
  tool::handle<document> d;
};

tool::value paste_event_data(const clipboard::html_item& item) {
  tool::value data = tool::value::make_map();
  auto put = [&](const char16_t* key, const tool::string& s) {
    if (!s.is_empty()) data.set_map_item(tool::value::make_string(tool::wchars(key)), tool::value::make_string(widened(s).to_slice()));
  };
  put(u"url", item.source_url);
  put(u"title", item.title);
  put(u"generator", item.generator);
  return data;
}

bool is_inline_import(const node* n) {
  if (n->is_text() || n->is_comment()) return true;
  if (!n->is_element()) return false;
  const int32_t kind = tag_kind(int32_t(static_cast<const element*>(n)->tag_id()));
  return kind == tag::kind_replaced || kind == tag::kind_inline;
}

bool is_block_import(const node* n) {
  if (n->is_text()) return n->is_blank();
  return n->is_element() && !is_inline_import(n);
}

bool is_list_element(const node* n) { return n && n->is_element() && is_list_container(static_cast<const element*>(n)->tag_id()); }

// The nodes from the list's head that pass the test, taken out of the list and their document.
node_list take_run(node_list& nodes, size_t& head, bool (*test)(const node*)) {
  node_list run;
  for (; head < nodes.length() && test(nodes[head].ptr()); ++head) run.push(nodes[head]);
  return run;
}

bool is_empty_text_position(const bookmark& w) {
  return w.target->is_text() && static_cast<const text*>(w.target.ptr())->length() == 0;
}

// The fragment's nodes: the siblings from one end's node to the other's when both ends are
// whole elements of one parent, else one text block's content, else the whole body's.
node_list fragment_nodes(element* source, const bookmark& start, const bookmark& end) {
  element* scope = source->find_by_tag(tag::id_body, false, false);
  if (!scope) scope = source;
  node_list nodes;
  auto all_children = [&](element* e) { nodes.assign(e->get_child_nodes_slice()); };
  node* s = start.target.ptr();
  node* e = end.target.ptr();
  if (s && e && s->is_element() && e->is_element() && s->is_position_at_start(start) && e->is_position_at_last(end) &&
      s->parent() && s->parent() == e->parent()) {
    element* p = s->parent();
    const int32_t count = p->child_count();
    for (int32_t i = std::min(s->get_index(), count), last = std::min(e->get_index(), count - 1); i <= last; ++i) nodes.push(p->child(i));
    return nodes;
  }
  element* first_block = s && s->get_element_self() ? text_block_of(s->get_element_self(), scope) : nullptr;
  if (first_block && e && e->get_element_self() && first_block == text_block_of(e->get_element_self(), scope)) {
    all_children(first_block);
    return nodes;
  }
  all_children(scope);
  return nodes;
}

}  // namespace

bool richtext_ctl::run_insert_html(view* v, tool::bytes markup, bookmark position, tool::handle<clipboard::html_item> item) {
  return history.run_edit_action(v, u"insert html", [&](action* a) { return import_html(v, a, markup, position, item.ptr()); });
}

bool richtext_ctl::paste_image(view* v, gool::image* image, bookmark position) {
  element* root = get_root();
  element* target = position.is_live() && root && position.is_inside(root) ? position.target->get_element_self() : element_;
  if (!image || !target) return false;
  event_behavior ev(target, paste_image_code);
  ev.set_source(target);
  ev.set_data(tool::value::make_resource(image));
  if (v->send_event(ev)) return true;
  if (!element_) return false;
  tool::string markup("\xEF\xBB\xBF<html><body><!--StartFragment--><img src='");
  markup += image->to_data_url();
  markup += "' /><!--EndFragment--></body></html>";
  return run_insert_html(v, tool::bytes(reinterpret_cast<const uint8_t*>(markup.c_str()), markup.length()), position, nullptr);
}

bool richtext_ctl::import_html(view* v, action* a, tool::bytes markup, bookmark position, clipboard::html_item* item) {
  element* root = get_root();
  if (markup.length > largest_import || !root) return false;
  // A position outside the content would insert into a tree no undo step can name.
  if (position.is_valid() && !(position.is_live() && position.is_inside(root))) return false;
  const bookmark anchor_copy = anchor, caret_copy = caret;
  scratch_document scratch(v, item ? widened(item->source_url) : tool::ustring());
  istream in(markup, item ? item->source_url : tool::string(), false);
  in.set_encoding("utf-8");
  parse_document(nullptr, in, scratch.d.ptr());
  element_handle source(scratch.d.ptr());
  if (item) {
    event_behavior ev(position.is_valid() ? position.target->get_element_self() : element_, paste_html_code);
    if (!ev.target) return false;
    ev.set_source(scratch.d.ptr());
    ev.set_data(paste_event_data(*item));
    if (v->send_event(ev)) return true;
    source = ev.source;
    // A fragment taken from the content itself would move nodes out of it unrecorded.
    if (!source || source->is_inside(root, true) || root->is_inside(source.ptr(), true)) return false;
    if (!element_) return false;
  }
  bookmark fragment_start, fragment_end;
  if (!find_fragment(v, source.ptr(), fragment_start, fragment_end)) return false;
  bookmark w = settle_insertion_point(v, a, position, anchor_copy, caret_copy);
  if (!w.is_live() || !w.is_inside(root)) return false;
  if (!insert_rows_at_boundary(v, a, source.ptr(), w)) {
    node_list nodes = fragment_nodes(source.ptr(), fragment_start, fragment_end);
    for (const node_handle& n : nodes) n->remove_from_parent(true, nullptr);
    insert_fragment_runs(v, a, nodes, w);
  }
  v->update(false);
  // In a tree laid out out of its order the moves may come round again: meeting the position
  // kept at the last power-of-two step count ends the walk (a loop of any length is met so,
  // in steps proportional to it).
  bookmark kept = w;
  for (size_t steps = 1, lap = 1; w.is_valid() && !w.advance_into(v); ++steps) {
    const bookmark before = w;
    if (!w.move(v, 3) || w.same_as(before) || w.same_as(kept)) {
      w = before;
      break;
    }
    if (steps == lap) kept = w, steps = 0, lap *= 2;
  }
  set_selection(v, w, {});
  return true;
}

bookmark richtext_ctl::settle_insertion_point(view* v, action* a, const bookmark& position, bookmark s, bookmark e) {
  if (s.same_as(e)) return position.is_valid() ? position : e;
  if (e < s) s.swap(e);
  if (!position.is_valid()) return delete_range_in_container(v, a, s, e, false);
  const int32_t n = bookmark::distance(e, position);
  if (n <= 0) return position;
  bookmark w = delete_range_in_container(v, a, s, e, false);
  if (w.is_valid()) w.step(n);
  return w;
}

bool richtext_ctl::insert_rows_at_boundary(view* v, action* a, element* source, bookmark& w) {
  if (!w.target->is_element() || static_cast<element*>(w.target.ptr())->tag_id() != tag::id_tr) return false;
  const bool before = w.is_at_start();
  if (!before && !w.is_at_last()) return false;
  element* row = static_cast<element*>(w.target.ptr());
  node_list rows;
  for (const element_handle& r : collect_rows(source)) rows.push(node_handle(r.ptr()));
  if (rows.is_empty()) return true;
  for (const node_handle& r : rows) r->remove_from_parent(true, nullptr);
  insert_nodes::exec(v, *this, a, row->parent(), row->get_index() + (before ? 0 : 1), rows.to_slice());
  w = before ? rows[0]->make_start_position() : rows.last()->make_end_position();
  return true;
}

void richtext_ctl::insert_fragment_runs(view* v, action* a, node_list& nodes, bookmark& w) {
  element* container = root_for_bookmark(w);
  node_handle empty_line;
  if (is_empty_text_position(w)) {
    element* n = nearest_block_or_cell(w.target->get_element_self(), container);
    empty_line = n == container ? w.target : node_handle(n);
  }
  for (size_t head = 0; head < nodes.length();) {
    const size_t run_start = head;
    node_list run = take_run(nodes, head, is_inline_import);
    if (!run.is_empty()) {
      element* block = text_block_of(w.target->get_element_self(), container);
      if (!block) throw tool::exception("pbc");
      insert_run_split(v, a, run, block, w);
      empty_line = nullptr;
    }
    run = take_run(nodes, head, is_block_import);
    if (!run.is_empty()) {
      if (!empty_line) {
        element* holder = block_container_for_blocks(w.target->get_element_self(), container);
        if (!holder) throw tool::exception("pbc");
        insert_run_split(v, a, run, holder, w);
      } else {
        element* parent = empty_line->parent();
        if (!parent) throw tool::exception("pbc");
        if (is_list_container(parent->tag_id()) && is_list_element(run[0].ptr())) {
          // Items pasted into an empty item join its list rather than nest a list in it.
          head -= run.length() - 1;
          run.assign(static_cast<element*>(run[0].ptr())->get_child_nodes_slice());
          for (const node_handle& item : run) item->remove_from_parent(true, nullptr);
        }
        if (!run.is_empty()) {
          insert_nodes::exec(v, *this, a, parent, empty_line->get_index(), run.to_slice());
          w = run.last()->get_position_in_parent(true);
        }
        delete_node::exec(v, *this, a, empty_line.ptr());
        empty_line = nullptr;
      }
    }
    // A node of neither kind (none the parser makes) is left out.
    if (head == run_start) ++head;
  }
}

void richtext_ctl::insert_run_split(view* v, action* a, const node_list& run, element* limit, bookmark& w) {
  bool split = false;
  bookmark tracked;
  split_up_to(v, *this, a, w, limit, false, split, tracked);
  if (!w.is_valid() || !w.target->is_element()) throw tool::exception("bm.valid() && bm.node->is_element()");
  element* into = static_cast<element*>(w.target.ptr());
  insert_nodes::exec(v, *this, a, into, std::min(w.caret_offset(), into->child_count()), run.to_slice());
  w = run.last()->get_position_in_parent(true);
}

}  // namespace html::behavior
