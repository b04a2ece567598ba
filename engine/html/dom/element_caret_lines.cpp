// Line up and line down: the caret jumps from line box to line box of the text blocks inside
// the element, nearest first, keeping its x, and takes the first caret stop it finds there.
// Every line is tried at most once, so a move ends after as many probes as there are lines.
#include <algorithm>

#include "html/dom/descendant_walker.h"
#include "html/dom/element.h"
#include "html/dom/text_position.h"
#include "html/layout/text_flow.h"

namespace html {
namespace {

// A line box as a band of rows in the element's box coordinates; bottom is exclusive.
struct caret_line_band {
  int top, bottom;
};

void caret_lines_of_block(view* v, element* block, int dy, tool::array<caret_line_band>& out) {
  const tflow::text_flow* flow = tflow::text_flow::of(block);
  if (!flow || flow->lines.is_empty()) return;
  int top = text_lines_origin(v, block).y - dy;
  for (const tflow::text_line& l : flow->lines) out.push({l.top + top, l.top + l.height + top});
}

// The line boxes of the element and of every text block inside it, inline-blocks' included.
void caret_lines_collect(view* v, element* root, tool::array<caret_line_band>& out) {
  int dy = root->get_position_in_view(v).y;
  caret_lines_of_block(v, root, dy, out);
  descendant_walker walk(root);
  for (element* e = nullptr; walk.next(e);) {
    if (e->is_display_none(v)) {
      walk.skip_children = true;
      continue;
    }
    caret_lines_of_block(v, e, dy, out);
  }
}

}  // namespace

bool element::move_caret_vertically(view* v, bookmark& b, bool down, gool::point p) {
  if (!b.is_live()) return false;
  gool::point at = get_position_in_view(v);
  int x = p.x - at.x;
  // The caret's own line bounds where the lines above or below begin; without one, the point.
  text_position tp;
  int caret_top = p.y - at.y, line_top = caret_top;
  if (b.get_text_position(v, tp) && tp.block) {
    caret_top = b.caret_rect(v).top - at.y;
    line_top = tp.line_top + text_lines_origin(v, tp.block.ptr()).y - at.y;
  }
  tool::array<caret_line_band> lines;
  caret_lines_collect(v, this, lines);
  std::sort(lines.begin(), lines.end(), [down](const caret_line_band& a, const caret_line_band& c) {
    return down ? a.top < c.top : a.top > c.top;
  });
  for (const caret_line_band& l : lines) {
    if (down ? l.top <= line_top : l.top >= line_top) continue;
    bookmark c = find_position_at(v, {x, (l.top + l.bottom - 1) / 2}, 0);
    if (!caret_in_scope(v, c) || c.same_as(b) || !c.advance_into(v)) continue;
    int top = c.caret_rect(v).top - at.y;
    if (down ? top > caret_top : top < caret_top) {
      b = c;
      return true;
    }
  }
  return false;
}

}  // namespace html
