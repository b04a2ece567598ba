// The walk over a paragraph's inline content and the two white-space variants. The walk keeps
// its own stack, so nesting depth costs heap, never call stack.
#include "html/layout/text_collect.h"

#include <cwctype>
#include <vector>

#include "html/dom/element.h"
#include "html/dom/text.h"
#include "html/style/style.h"

namespace html::tflow {
namespace {

struct collect_frame {
  tool::slice<node_handle> nodes;
  size_t next = 0;
};

bool collect_is_plain_inline(view* v, element* e) {
  const style* s = e->get_style(v);
  return s && s->display == style::display_inline && !e->is_out_of_flow(v) && e->get_float_side(v) == 0;
}

}  // namespace

bool is_collapsible_space(char16_t c) { return c < 0x100 && c != 0xA0 && std::iswspace(wint_t(c)); }

void collect_text(view* v, element* /*block*/, tool::slice<node_handle> nodes, text_piece_sink sink) {
  static const char16_t placeholder = 0;
  std::vector<collect_frame> stack{{nodes, 0}};
  while (!stack.empty()) {
    collect_frame& top = stack.back();
    if (top.next >= top.nodes.length) {
      stack.pop_back();
      continue;
    }
    node* n = top.nodes[top.next++].ptr();
    if (!n || n->is_comment()) continue;
    if (n->is_text()) {
      auto* t = static_cast<text*>(n);
      tool::slice<uint64_t> marks = t->marks.length() == size_t(t->length()) ? t->marks.to_slice() : tool::slice<uint64_t>();
      sink(t->chars.to_slice(), marks, n);
      continue;
    }
    if (!n->is_element()) continue;
    auto* e = static_cast<element*>(n);
    const style* s = e->get_style(v);
    if (!s || e->is_display_none(v) || s->visibility == style::hidden) continue;
    if (collect_is_plain_inline(v, e)) {
      stack.push_back({e->get_child_nodes_slice(), 0});
      continue;
    }
    sink(tool::wchars(&placeholder, 1), {}, n);
  }
}

void white_space_variant::append(tool::wchars text, tool::slice<uint64_t> marks, node* n) {
  for (size_t i = 0; i < text.length; ++i) {
    char16_t c = text[i];
    uint64_t mark = marks ? marks[i] : 0;
    if (collapse_) {
      if (is_collapsible_space(c)) {
        if (!space_pending_ && !out_.is_empty()) {
          space_pending_ = true;
          space_node_ = n;
          space_index_ = int32_t(i);
          space_mark_ = mark;
        }
        continue;
      }
    } else if (c == '\r') {
      // CR LF is one line end, written at the LF.
      if (i + 1 < text.length && text[i + 1] == '\n') continue;
      c = '\n';
    }
    emit(c, n, int32_t(i), mark);
  }
}

void white_space_variant::append_placeholder(node* n) {
  close_run();
  if (space_pending_) {
    space_pending_ = false;
    emit(u' ', space_node_, space_index_, space_mark_);
    close_run();
  }
  uint32_t at = uint32_t(out_.length());
  out_.push(char16_t(0));
  analysis_.add_run(n, at, 1, 0, 0);
}

void white_space_variant::emit(char16_t c, node* n, int32_t i, uint64_t mark) {
  if (space_pending_) {
    space_pending_ = false;
    emit(u' ', space_node_, space_index_, space_mark_);
  }
  uint32_t at = uint32_t(out_.length());
  bool continues = run_node_ == n && run_mark_ == mark && int64_t(at) - run_start_ == int64_t(i) - run_offset_;
  if (!continues) {
    close_run();
    run_node_ = n;
    run_start_ = at;
    run_offset_ = i;
    run_mark_ = mark;
  }
  out_.push(c);
}

void white_space_variant::close_run() {
  uint32_t end = uint32_t(out_.length());
  if (run_node_ && end > run_start_) analysis_.add_run(run_node_, run_start_, end - run_start_, run_offset_, run_mark_);
  run_node_ = nullptr;
  run_start_ = end;
}

}  // namespace html::tflow
