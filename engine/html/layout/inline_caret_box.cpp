// The box of an inline element: the union of its caret boxes in the paragraph that lays it out.
// The element's text is one stretch of the flow, so its runs are one range and its glyphs too:
// every line item starting in that range adds its extent across the line's height. The runs of
// every element of the paragraph are found in one pass over the runs, kept with the flow, and
// the lines of a range are found by halves, so a box costs the log of the paragraph's size and
// the items of the lines it spans, not a walk over the whole paragraph.
#include <algorithm>
#include <cmath>

#include "html/dom/kept_matching.h"
#include "html/layout/text_block.h"
#include "html/style/style.h"
#include "html/view/view.h"

namespace html {

namespace {

using run_span = text_block_layout_data::run_span;

// The text block above the element through layout parents (a loop, not recursion), every
// element on the way visible; null when a laid-out box or a hidden element comes first. The
// walk ends at the paragraph, so its cost is the inline nesting, not the document's depth.
element* caret_box_block(view* v, element& e) {
  if (!e.is_visible(v)) return nullptr;
  for (element* p = e.get_layout_parent(); p; p = p->get_layout_parent()) {
    if (!p->is_visible(v)) return nullptr;
    if (p->is_text_block()) return p->parent() ? p : nullptr;
    if (p->has_layout_data()) return nullptr;
  }
  return nullptr;
}

// Each element's runs: those whose node lies inside it, as node::is_inside finds them (an
// element node only while connected, and up to its first ancestor that is not). Runs come in
// text order, so the elements holding one run's node are the chain above it: the chain of the
// last run is kept open, outermost first, and a run's climb stops at the first open element,
// closing those below it. Each element is opened once per stretch of its runs, so the pass
// costs the runs and the elements, plus the climb above the paragraph once.
class element_runs_pass {
public:
  element_runs_pass(text_block_layout_data& d, const element& block) : d_(d), block_(block) {}

  void run() {
    d_.element_runs.clear();
    for (uint32_t i = 0; i < d_.runs.length(); ++i) {
      const node* n = d_.runs[i].node.ptr();
      if (!n || (n->is_element() && !n->is_connected())) continue;
      take(*n, i);
    }
    close_above(0);
  }

private:
  void take(const node& n, uint32_t i) {
    chain_.clear();
    size_t keep = 0;
    for (const element* x = n.parent(); x && x != &block_;) {
      uint32_t item = uint32_t(d_.element_runs.get_index(x, true));
      if (item >= open_place_.length()) open_place_.resize(item + 1);
      if ((keep = open_place_[item]) != 0) break;
      chain_.push(item);
      // An element node is inside its ancestors up to the first one not connected.
      x = n.is_element() && !x->is_connected() ? nullptr : x->parent();
    }
    close_above(keep);
    for (size_t k = chain_.length(); k-- > 0;) {
      uint32_t item = chain_[k];
      run_span& s = d_.element_runs[item];
      // An element met again after a gap keeps its first run, as the first run inside it does.
      if (s.end == 0) s.first = i;
      open_.push(item);
      open_place_[item] = uint32_t(open_.length());
    }
    credited_ = i + 1;
  }

  void close_above(size_t keep) {
    while (open_.length() > keep) {
      uint32_t item = open_.pop();
      d_.element_runs[item].end = credited_;
      open_place_[item] = 0;
    }
  }

  text_block_layout_data& d_;
  const element& block_;
  // The open elements' items in the table, outermost first, and the climb's new ones.
  tool::array<uint32_t> open_, chain_;
  // By item: its place among the open elements, counted from 1; 0 when closed.
  tool::array<uint32_t> open_place_;
  // One past the last run that the open elements hold.
  uint32_t credited_ = 0;
};

// The range of runs from the element's content; false when it has none.
bool caret_box_runs(text_block_layout_data& d, const element& block, const element& e, run_span& out) {
  // Found again once the tree may have changed: what lies inside what is read from it.
  uint64_t now = matching_inputs_count();
  if (d.element_runs_made != now) {
    element_runs_pass(d, block).run();
    d.element_runs_made = now;
  }
  return d.element_runs.find(&e, out) && out.end > out.first;
}

}  // namespace

bool text_block::inline_caret_box(view* v, element& e, element*& block, gool::rect& out) {
  const style* s = e.current_style();
  if (!v || !s || s->display != style::display_inline) return false;
  block = caret_box_block(v, e);
  if (!block) return false;
  text_block_layout_data* d = flow_of(*block, v);
  if (!d) return false;
  tool::handle<text_block_layout_data> hold(d);
  run_span span;
  if (!caret_box_runs(*d, *block, e, span)) return false;
  const tflow::text_run& first_run = d->runs[span.first];
  const tflow::text_run& last_run = d->runs[span.end - 1];
  uint32_t first = first_run.first_glyph, end = last_run.first_glyph + uint32_t(std::max(last_run.glyph_count, 0));
  // Glyphs follow the text, so the items starting in the range lie on the lines of its text.
  const tflow::text_line* line = std::upper_bound(d->lines.begin(), d->lines.end(), first_run.start,
                                                  [](uint32_t c, const tflow::text_line& l) { return c < l.end_char; });
  bool any = false;
  for (; line != d->lines.end() && line->first_char < last_run.end(); ++line)
    for (int32_t i = line->first_item; i <= line->last_item && size_t(i) < d->line_items.length(); ++i) {
      const tflow::line_item& it = d->line_items[size_t(i)];
      if (it.first_glyph < first || it.first_glyph >= end || it.line < 0 || size_t(it.line) >= d->lines.length()) continue;
      float w = line_item_width(*d, it);
      float left = it.is_rtl() ? it.x - w : it.x;
      const tflow::text_line& l = d->lines[size_t(it.line)];
      gool::rect r{int32_t(std::floor(left)), l.top, int32_t(std::ceil(left + w)), l.top + l.height};
      out = any ? gool::rect{std::min(out.left, r.left), std::min(out.top, r.top), std::max(out.right, r.right),
                             std::max(out.bottom, r.bottom)}
                : r;
      any = true;
    }
  if (any) out = {out.left - d->content_offset_x, out.top - d->content_offset_y, out.right - d->content_offset_x,
                  out.bottom - d->content_offset_y};
  return any;
}

}  // namespace html
