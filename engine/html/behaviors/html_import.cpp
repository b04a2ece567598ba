// The structure rules of pasted HTML. The fragment markers are comments of any text around the
// two words, so that markers written by other programs count too; whichever comes first pairs
// with the next of the other kind.
#include "html/behaviors/html_import.h"

#include "html/dom/text.h"
#include "html/dom/tree_walker.h"
#include "html/markup/tags.h"
#include "tool/exception.h"
#include "tool/unicode/wildcard.h"

namespace html::behavior {

namespace {

bool comment_matches(const node* n, const char16_t* pattern) {
  return n->is_comment() && tool::matches_wildcard(n->get_text_slice(), pattern);
}

bool content_between(node* s, node* e, bookmark& start, bookmark& end) {
  if (s->get_next_sibling() == e) return false;
  node* first = s->get_next_sibling();
  node* last = e->get_previous_sibling();
  start = (first ? first : s)->first_caret_position();
  end = (last ? last : e)->last_caret_position();
  s->remove_from_parent(true, nullptr);
  e->remove_from_parent(true, nullptr);
  return true;
}

bool whole_content(element* e, bookmark& start, bookmark& end) {
  if (!e || !e->child_count()) return false;
  start = e->get_first_child()->make_start_position();
  end = e->get_last_child()->make_end_position();
  return true;
}

}  // namespace

bool find_fragment(view*, element* d, bookmark& start, bookmark& end) {
  element* body = nullptr;
  node_handle opened, closed;
  tree_walker walk(d);
  for (node_handle n; walk.next(n);) {
    if (n->is_element() && static_cast<element*>(n.ptr())->tag_id() == tag::id_body && !body) body = static_cast<element*>(n.ptr());
    if (comment_matches(n.ptr(), u"*StartFragment*")) {
      if (closed) return content_between(closed.ptr(), n.ptr(), start, end);
      opened = n;
    } else if (comment_matches(n.ptr(), u"*EndFragment*")) {
      if (opened) return content_between(opened.ptr(), n.ptr(), start, end);
      closed = n;
    }
  }
  // A marker without its pair is no content either.
  for (const node_handle& lone : {opened, closed})
    if (lone) lone->remove_from_parent(true, nullptr);
  if (body && body->child_count()) return whole_content(body, start, end);
  return whole_content(d, start, end);
}

element_list collect_rows(element* d) {
  element_list rows;
  for (element* row = d->find_by_tag(tag::id_tr, false, false); row; row = row->get_next_element_sibling()) rows.push(element_handle(row));
  return rows;
}

element* block_container_for_blocks(element* e, const element* until) {
  for (; e; e = e->parent()) {
    if (e == until) return e;
    const int32_t tag = int32_t(e->tag_id());
    if (tag_parse_flags(tag) != 0) continue;
    if (tag != tag::id_dd && tag != tag::id_dt && tag != tag::id_li) return e;
    if (!e->parent() || e->parent() == until) throw tool::exception("pel->parent && pel->parent != until");
    return e->parent();
  }
  return nullptr;
}

element* nearest_block_or_cell(element* e, element* until) {
  for (; e; e = e->parent()) {
    if (e == until) return e;
    const int32_t kind = tag_kind(int32_t(e->tag_id()));
    if (kind == tag::kind_block || kind == tag::kind_cell) return e;
  }
  return nullptr;
}

}  // namespace html::behavior
