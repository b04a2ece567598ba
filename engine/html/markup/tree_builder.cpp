// The tree builder's core: the token loop, the open chain, and start tags, end tags, text and
// comments.
#include "html/markup/tree_builder.h"

#include <algorithm>

#include "html/dom/document.h"
#include "html/dom/position_in.h"
#include "html/dom/text.h"
#include "html/markup/istream.h"
#include "html/markup/tags.h"
#include "tool/unicode/uchar_class.h"

namespace html {

namespace {

constexpr size_t max_text_node = 32767;
constexpr size_t entity_budget_floor = 1u << 20;

bool is_table_structure(int32_t tag) {
  return tag == tag::id_table || tag == tag::id_tbody || tag == tag::id_thead || tag == tag::id_tfoot ||
         tag == tag::id_tr;
}

bool has_non_space(tool::wchars text) {
  for (char16_t c : text)
    if (!tool::is_space(c)) return true;
  return false;
}

// Where a chunk of a long text ends: just after the last full stop of its window, unless that
// is the window's first unit; never between the two units of a surrogate pair.
size_t chunk_length(tool::wchars rest) {
  size_t n = rest.length < max_text_node ? rest.length : max_text_node;
  if (n == rest.length) return n;
  int64_t stop = rest.head(n).last_index_of(u'.');
  if (stop > 0) return size_t(stop) + 1;
  if (rest[n - 1] >= 0xD800 && rest[n - 1] <= 0xDBFF && rest[n] >= 0xDC00 && rest[n] <= 0xDFFF) --n;
  return n;
}

}  // namespace

tree_builder::tree_builder(view* v, istream& in, document* d, element* container, int32_t insertion_index)
    : view_(v),
      in_(in),
      document_(d),
      container_(container),
      insertion_index_(insertion_index),
      tokenizer_(
          in, [this](tool::chars name, tool::array<char16_t>& sink) { return resolve_entity(name, sink); },
          [this](tool::chars name, tool::wchars value) { document_->define_entity(name, tool::ustring(value)); }),
      entity_budget_(in.data().length * 10 + entity_budget_floor) {
  tokenizer_.scanner.internal_subsets = d->is_svg_root();
}

bool tree_builder::resolve_entity(tool::chars name, tool::array<char16_t>& sink) {
  tool::ustring text;
  if (!document_->resolve_entity(name, text) || text.length() > entity_budget_) return false;
  entity_budget_ -= text.length();
  sink.append(text.to_slice());
  return true;
}

int32_t tree_builder::current_kind() const {
  return open_.is_empty() ? tokenizer_.tags.kind_of(int32_t(container_->tag_id())) : open_.last().kind;
}

void tree_builder::push_open(const element_handle& e) {
  int32_t at = int32_t(open_.length());
  const open_element* below = open_.is_empty() ? nullptr : &open_.last();
  open_element o;
  o.e = e;
  o.tag = int32_t(e->tag_id());
  o.kind = tokenizer_.tags.kind_of(o.tag);
  o.same_tag_below = innermost_open(o.tag);
  bool stops_paragraph = o.tag != tag::id_p && o.kind != tag::kind_inline && o.kind != tag::kind_out_of_flow &&
                         o.kind != tag::kind_new;
  o.paragraph_stop = stops_paragraph ? at : below ? below->paragraph_stop : -1;
  o.outside_table = !is_table_structure(o.tag) ? at : below ? below->outside_table : -1;
  o.inline_at_or_below = o.kind == tag::kind_inline ? at : below ? below->inline_at_or_below : -1;
  if (innermost_by_tag_.length() <= size_t(o.tag)) {
    size_t old = innermost_by_tag_.length();
    innermost_by_tag_.resize(size_t(o.tag) + 1);
    for (size_t i = old; i < innermost_by_tag_.length(); ++i) innermost_by_tag_[i] = -1;
  }
  innermost_by_tag_[size_t(o.tag)] = at;
  open_.push(std::move(o));
}

void tree_builder::pop_open() {
  innermost_by_tag_[size_t(open_.last().tag)] = open_.last().same_tag_below;
  open_.resize(open_.length() - 1);
}

void tree_builder::add_node(const node_handle& n, bool made_here) {
  if (whole_document && n->is_element()) static_cast<element*>(n.ptr())->internal_flags |= flag::from_document_markup;
  element* at = current();
  bool container = at == container_.ptr();
  if (container && insertion_index_ != append_index)
    container_->insert_child_at(insertion_index_++, n, insertion_view());
  // The elements made here, and a document, append as element does; a given container may
  // append its own way.
  else if (made_here && (!container || whole_document))
    at->append_new_child(n, insertion_view());
  else
    at->append_child(n, insertion_view());
}

// A document of its own markup that has not been laid out yet has nothing styled or measured
// that an insertion could make stale: its first layout takes the whole tree, so the view hears
// of none of them.
view* tree_builder::insertion_view() const { return whole_document && !document_->layout_begun ? nullptr : view_; }

element_handle tree_builder::add_element(int32_t tag) {
  element_handle e(new element(uint32_t(tag)));
  add_node(e);
  push_open(e);
  return e;
}

bool tree_builder::run_first_tokens() {
  for (int kind; tokenizer_.next_token(kind);) {
    int32_t tag = tokenizer_.tag_id;
    bool root = kind == markup_tokenizer::start_tag &&
                (tag == tag::id_html || (tag == tag::id_svg && document_->is_svg_root()));
    if (root) {
      document_->attributes.assign(tokenizer_.attributes);
      document_->state &= ~state::synthetic;
      if (tag == tag::id_svg) in_.switch_to_utf8();
      return true;
    }
    if (kind == markup_tokenizer::start_tag && tag == tag::id_include) {
      run_include(tokenizer_.attributes, tokenizer_.self_closing);
      continue;
    }
    if (kind == markup_tokenizer::end_tag || kind == markup_tokenizer::comment) continue;
    if (kind == markup_tokenizer::text && !has_non_space(tokenizer_.token_text)) continue;
    dispatch(kind);
    return false;
  }
  return false;
}

void tree_builder::run() {
  for (int kind; tokenizer_.next_token(kind);) dispatch(kind);
}

void tree_builder::dispatch(int kind) {
  markup_scanner& s = tokenizer_.scanner;
  bool start_mark = s.start_mark_pending, end_mark = s.end_mark_pending;
  int32_t start_offset = s.start_mark_offset, end_offset = s.end_mark_offset;
  s.start_mark_pending = s.end_mark_pending = false;
  s.start_mark_offset = s.end_mark_offset = markup_scanner::no_mark;
  bool newline_due = newline_due_;
  newline_due_ = false;
  switch (kind) {
    case markup_tokenizer::start_tag:
      on_start_tag(tokenizer_.tag_id, tokenizer_.attributes, tokenizer_.self_closing, start_mark, end_mark);
      break;
    case markup_tokenizer::end_tag: on_end_tag(tokenizer_.tag_id, start_mark, end_mark); break;
    case markup_tokenizer::text: {
      tool::wchars text = tokenizer_.token_text;
      if (newline_due && !text.empty() && (text[0] == '\n' || text[0] == '\r')) {
        text.prune(1);
        if (start_offset > 0) --start_offset;
        if (end_offset > 0) --end_offset;
        if (text.empty()) break;
      }
      on_text(text, start_offset, end_offset);
      break;
    }
    case markup_tokenizer::comment: on_comment(tokenizer_.token_text); break;
  }
}

void tree_builder::on_start_tag(int32_t tag, attribute_list& attributes, bool self_closing, bool start_mark,
                                bool end_mark) {
  if (tag < 0) tag = 0;
  if (tag == tag::id_include) {
    run_include(attributes, self_closing);
    return;
  }
  if (whole_document && tag == tag::id_html) {
    adopt_late_root_tag(attributes);
    return;
  }
  start_mark_ = start_mark;
  end_mark_ = end_mark;
  int32_t kind = tokenizer_.tags.kind_of(tag);
  if (tag == tag::id_a) drop_reopened(tag);
  if (!reopen_.is_empty() && (kind == tag::kind_replaced || kind == tag::kind_inline))
    reopen();
  else
    imply_table_structure(kind);
  element_handle e(new element(uint32_t(tag)));
  e->attributes = std::move(attributes);
  if (tag == tag::id_meta && meta_consumes(e.ptr())) return;
  bool fixed = current() == container_.ptr() && insertion_index_ != append_index;
  if (!fixed && !nesting_allows(tag, kind)) return;
  add_node(e);
  push_open(e);
  int32_t named = tag;
  newline_due_ = tag == tag::id_pre || tag == tag::id_textarea ||
                 (tag >= tag::builtin_count && tag_name_of(named) == "listing");
  if (start_mark_) start_position = e->make_start_position();
  if (end_mark_) end_position = e->make_start_position();
}

// A root tag after content (a stray line before it, a second one in the body) nests no second
// root: the document element takes the attributes it does not have yet.
void tree_builder::adopt_late_root_tag(attribute_list& attributes) {
  for (size_t i = 0; i < attributes.size(); ++i) {
    const attribute_item& a = attributes.item_at_mut(i);
    if (!document_->attributes.has(a.name)) document_->attributes.set(a.name, a.value);
  }
  document_->state &= ~state::synthetic;
}

bool tree_builder::push_reopen(element* e) {
  if (reopen_.length() >= max_reopen) return false;
  size_t equal = 0;
  for (const element_handle& r : reopen_)
    if (r->tag_id() == e->tag_id() && !r->attributes.differs(e->attributes) && ++equal >= max_equal_reopen) return false;
  reopen_.push(e);
  return true;
}

void tree_builder::reopen() {
  while (!reopen_.is_empty()) {
    element_handle listed = reopen_.pop();
    element_handle copy = listed->clone_element(false, true);
    add_node(copy, false);
    push_open(copy);
  }
}

void tree_builder::on_end_tag(int32_t tag, bool start_mark, bool end_mark) {
  if (tag < 0) tag = 0;
  if (tag == tag::id_include) return;
  if (start_mark) start_position = current()->make_end_position();
  if (end_mark) end_position = current()->make_end_position();
  int32_t at = innermost_open(tag);
  if (at >= 0) {
    // The elements inside the one closed close with it; the inline ones are re-opened later.
    while (int32_t(open_.length()) - 1 > at) {
      if (open_.last().kind == tag::kind_inline) push_reopen(open_.last().e.ptr());
      pop_open();
    }
    element_handle closed = open_.last().e;
    pop_open();
    if (view_) on_element_closed(closed.ptr());
    return;
  }
  // A stray end tag: the open inline elements are listed for re-opening (the walk ends where
  // the list takes no more), then a listed element of the tag is dropped.
  for (int32_t i = open_.is_empty() ? -1 : open_.last().inline_at_or_below; i >= 0;
       i = i > 0 ? open_[size_t(i) - 1].inline_at_or_below : -1)
    if (!push_reopen(open_[size_t(i)].e.ptr())) break;
  for (size_t i = reopen_.length(); i-- > 0;) {
    if (int32_t(reopen_[i]->tag_id()) == tag) {
      reopen_.remove(i);
      break;
    }
  }
}

void tree_builder::drop_reopened(int32_t tag) {
  for (size_t i = reopen_.length(); i-- > 0;)
    if (int32_t(reopen_[i]->tag_id()) == tag) reopen_.remove(i);
}

void tree_builder::on_text(tool::wchars text, int32_t start_offset, int32_t end_offset) {
  if (!open_.is_empty() && open_.last().tag == tag::id_head && has_non_space(text))
    on_end_tag(tag::id_head, false, false);
  if (!reopen_.is_empty() && has_non_space(text)) reopen();
  uint32_t at = current()->tag_id();
  if (at == tag::id_plaintext || at == tag::id_terminal) {
    add_plain_lines(text);
    return;
  }
  if (text.length > max_text_node) {
    for (tool::wchars rest = text; !rest.empty();) {
      size_t n = chunk_length(rest);
      add_text_node(rest.head(n), false);
      rest.prune(n);
    }
    return;
  }
  node_handle n = add_text_node(text, is_table_structure(int32_t(at)) && has_non_space(text));
  int32_t last = int32_t(text.length) - 1;
  if (start_offset != markup_scanner::no_mark) {
    start_position.target = n;
    start_position.pos = last < 1 ? 0 : std::min(start_offset, last);
    start_position.after = false;
  }
  if (end_offset != markup_scanner::no_mark) {
    end_position.target = n;
    end_position.pos = std::min(end_offset, last);
    end_position.after = end_offset > last;
  }
}

node_handle tree_builder::add_text_node(tool::wchars text, bool foster) {
  node_handle n(new html::text(text));
  if (!foster || open_.is_empty()) {
    add_node(n);
    return n;
  }
  // Text inside table structure goes just before the outermost table element around it.
  int32_t outside = open_.last().outside_table;
  element* target = outside >= 0 ? open_[size_t(outside)].e.ptr() : container_.ptr();
  element* through = open_[size_t(outside + 1)].e.ptr();
  if (outside < 0 && is_table_structure(int32_t(container_->tag_id()))) {
    add_node(n);
    return n;
  }
  int position = position_in(target->children, through, through->get_index());
  if (target == container_.ptr() && insertion_index_ != append_index && position < insertion_index_) ++insertion_index_;
  target->insert_child_at(position, n, insertion_view());
  return n;
}

void tree_builder::add_plain_lines(tool::wchars text) {
  for (bool first = true; !text.empty(); first = false) {
    size_t end = 0;
    while (end < text.length && text[end] != '\r' && text[end] != '\n') ++end;
    tool::wchars line = text.head(end);
    size_t skip = end;
    if (end < text.length) skip += text[end] == '\r' && end + 1 < text.length && text[end + 1] == '\n' ? 2 : 1;
    text.prune(skip);
    if (first && !has_non_space(line)) continue;
    add_node(node_handle(new html::text(line)));
  }
}

void tree_builder::on_comment(tool::wchars text) { add_node(node_handle(new comment(text))); }

}  // namespace html
