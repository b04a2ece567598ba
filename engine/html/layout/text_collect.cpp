// The walk over a paragraph's inline content, character classes, text-transform and the two
// white-space variants. The walk keeps
// its own stack, so nesting depth costs heap, never call stack.
#include "html/layout/text_collect.h"

#include <memory>
#include <vector>

#include "html/dom/element.h"
#include "html/dom/text.h"
#include "html/markup/tags.h"
#include "html/style/style.h"
#include "tool/unicode/case_mapping.h"

namespace html::tflow {
namespace {

struct collect_frame {
  tool::slice<node_handle> nodes;
  size_t next = 0;
};

bool collect_is_br(const node* n) { return n && n->is_element() && static_cast<const element*>(n)->tag == tag::id_br; }

}  // namespace

bool is_inline_flow(view* v, element* e) {
  const style* s = e->get_style(v);
  return s && s->display == style::display_inline && !e->is_out_of_flow(v) && e->get_float_side(v) == 0;
}


int char_class(char16_t c) {
  if (c < 0x80) {
    if (c == '\r') return 5;
    if (c == '\n') return 6;
    if (c <= 0x20) return 0;
    if (c >= '0' && c <= '9') return 2;
    if (c == '"' || c == '(' || c == ')' || c == '[' || c == ']' || c == '{' || c == '}') return 3;
    if ((c >= '!' && c <= '/') || (c >= ':' && c <= '?') || c == '\\' || c == '^' || c == '|') return 4;
    return 1;
  }
  if (c == 0xAD) return 7;
  if (c == 0xA0) return 11;
  if (c >= 0x590 && c <= 0x7FF) return 9;
  if ((c >= 0x1100 && c <= 0x11FF) || (c >= 0xAC00 && c <= 0xD7AF)) return 14;
  if ((c >= 0x2004 && c <= 0x2007) || c == 0x2009 || c == 0x200B) return 10;
  if (c == 0x200E) return 12;
  if (c == 0x200F) return 13;
  if (c >= 0xD800 && c <= 0xDFFF) return 15;
  if (c >= 0xFF10 && c <= 0xFF19) return 2;
  if (c >= 0xFF21 && c <= 0xFF3A) return 1;
  return c >= 0x3000 ? 8 : 1;
}

void apply_text_transform(int32_t transform, char16_t* text, size_t length, char16_t& previous) {
  for (size_t i = 0; i < length; ++i) {
    char16_t c = text[i];
    int before = char_class(previous);
    bool word_start = before == 0 || (before >= 3 && before <= 6);
    bool upper = transform == 2 || (transform == 1 && word_start);
    previous = c;
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    char32_t mapped = upper ? tool::char_to_upper(c) : transform == 3 ? tool::char_to_lower(c) : c;
    if (mapped < 0x10000) text[i] = char16_t(mapped);
  }
}

void collect_inline_text(view* v, element* block, tool::slice<node_handle> nodes, text_piece_sink sink) {
  static const char16_t placeholder = 0;
  const style* bs = block ? block->get_style(v) : nullptr;
  int32_t ws = bs ? bs->white_space : style::unset;
  bool collapse = ws != 2 && ws != 3;
  int32_t transform = bs && bs->text_transform > 0 && bs->text_transform <= 3 ? bs->text_transform : 0;
  bool after_break = false;
  char16_t previous = u' ';
  tool::array<char16_t> transformed;
  // The walk's frames live above `base` in the thread's stack, kept between walks: a page
  // collects thousands of short paragraphs, and each would otherwise allocate its own.
  thread_local std::vector<collect_frame> stack;
  const size_t base = stack.size();
  struct unwind {
    std::vector<collect_frame>& frames;
    size_t base;
    ~unwind() { frames.resize(base); }
  } restore{stack, base};
  stack.push_back({nodes, 0});
  // The node lists of inline elements with generated content, alive for the walk; made only
  // when one is met.
  std::vector<std::unique_ptr<node_list>> generated;
  while (stack.size() > base) {
    collect_frame& top = stack.back();
    if (top.next >= top.nodes.length) {
      stack.pop_back();
      continue;
    }
    size_t index = top.next++;
    const tool::slice<node_handle> level = top.nodes;
    node* n = level[index].ptr();
    if (!n || n->is_comment()) continue;
    if (n->is_text()) {
      auto* t = static_cast<text*>(n);
      tool::wchars chars = t->chars.to_slice();
      tool::slice<uint64_t> marks = t->marks.length() == chars.length ? t->marks.to_slice() : tool::slice<uint64_t>();
      // Blank text at the paragraph's start or after a br gives nothing; the first child of an
      // inline element may be a word's space.
      bool starts_block = index == 0 && stack.size() == base + 1;
      if (collapse && n->is_blank() && (starts_block || (index > 0 && collect_is_br(level[index - 1].ptr())))) continue;
      if (collapse && after_break) {
        size_t lead = 0;
        while (lead < chars.length && is_collapsible_space(chars[lead])) ++lead;
        chars = chars.sub(lead);
        if (marks) marks = marks.sub(lead);
        after_break = chars.length == 0;
      }
      if (transform) {
        transformed.assign(chars);
        apply_text_transform(transform, transformed.data(), transformed.length(), previous);
        sink(transformed.to_slice(), {}, n);
      } else {
        if (chars.length) previous = chars[chars.length - 1];
        sink(chars, marks, n);
      }
      continue;
    }
    if (!n->is_element()) continue;
    auto* e = static_cast<element*>(n);
    const style* s = e->get_style(v);
    if (!s || e->is_display_none(v) || s->visibility == style::hidden) continue;
    if (collect_is_br(e)) {
      after_break = true;
    } else if (is_inline_flow(v, e)) {
      // With generated content the element lays out its ::before, its content text or its
      // children, and its ::after.
      if (e->generated()) {
        generated.push_back(std::make_unique<node_list>());
        stack.push_back({e->collect_layout_children(v, *generated.back()), 0});
      } else {
        stack.push_back({e->get_child_nodes_slice(), 0});
      }
      continue;
    }
    if (block) e->set_parent(block);
    sink(tool::wchars(&placeholder, 1), {}, n);
  }
}

white_space_variant::white_space_variant(text_analysis& analysis, tool::array<char16_t>& out, bool collapse, tool::wchars lang)
    : analysis_(analysis), out_(out), collapse_(collapse), room_taken_(!out.is_empty()) {
  auto starts = [&](const char16_t* prefix) { return lang.length >= 2 && lang[0] == prefix[0] && lang[1] == prefix[1]; };
  if (starts(u"ja")) backslash_ = 0xA5;
  if (starts(u"ko")) backslash_ = 0x20A9;
}

void white_space_variant::append(tool::wchars text, tool::slice<uint64_t> marks, node* n, int32_t first) {
  for (size_t i = 0; i < text.length; ++i) {
    char16_t c = text[i];
    uint64_t mark = marks ? marks[i] : 0;
    if (collapse_) {
      if (is_collapsible_space(c)) {
        if (!space_pending_ && room_taken_) {
          space_pending_ = true;
          space_node_ = n;
          space_index_ = first + int32_t(i);
          space_mark_ = mark;
        }
        continue;
      }
    } else if (c == '\r') {
      // CR LF is one line end, written at the LF.
      if (i + 1 < text.length && text[i + 1] == '\n') continue;
      c = '\n';
    }
    if (c == u'\\') c = backslash_;
    emit(c, n, first + int32_t(i), mark);
    // The units after it that are written as they are continue its run: copied at once (a
    // text without marks is scanned without reading them).
    size_t end = marks ? as_is_end(text, i + 1, [&](size_t at) { return marks[at] == mark; })
                       : as_is_end(text, i + 1, [](size_t) { return true; });
    out_.append(text.start + i + 1, end - i - 1);
    i = end - 1;
  }
}

void white_space_variant::append_placeholder(node* n, bool takes_room) {
  close_run();
  if (space_pending_ && takes_room) {
    space_pending_ = false;
    emit(u' ', space_node_, space_index_, space_mark_);
    close_run();
  }
  uint32_t at = uint32_t(out_.length());
  out_.push(char16_t(0));
  analysis_.add_run(n, at, 1, 0, 0);
  room_taken_ |= takes_room;
}

void white_space_variant::append_piece(view* v, tool::wchars piece, tool::slice<uint64_t> marks, node* n) {
  if (piece.length == 1 && piece[0] == 0 && n->is_element()) {
    auto* e = static_cast<element*>(n);
    append_placeholder(n, !e->is_out_of_flow(v) && e->get_float_side(v) == 0);
  } else {
    append(piece, marks, n);
  }
}

void white_space_variant::emit(char16_t c, node* n, int32_t i, uint64_t mark) {
  if (space_pending_) {
    space_pending_ = false;
    emit(u' ', space_node_, space_index_, space_mark_);
  }
  room_taken_ = true;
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
