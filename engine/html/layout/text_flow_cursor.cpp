// Walking a paragraph's text: the run that holds a position (searched on from the current run,
// so a walk in text order stays linear, else by halves) and the atomic inline element at a
// position. The per-cluster steps are inline in the header.
#include "html/dom/element.h"
#include "html/layout/text_collect.h"
#include "html/layout/text_flow.h"

namespace html::tflow {

void text_flow::seek(flow_cursor& c, uint32_t pos) const {
  c.pos = pos;
  if (runs.is_empty()) {
    c.run = -1;
    return;
  }
  int32_t n = int32_t(runs.length());
  if (c.run >= 0 && c.run < n && pos >= runs[c.run].start && pos < runs[c.run].end()) return;
  // On from the cursor's run when the position lies ahead of it (a walk in text order), from
  // the first run when it holds the position (a walk from the start), else searched by halves.
  int32_t i = c.run >= 0 && c.run < n && pos >= runs[c.run].start ? c.run : pos < runs[0].end() ? 0 : run_of_char(pos);
  while (i + 1 < n && pos >= runs[i].end()) ++i;
  c.run = i;
}

html::element* text_flow::placeholder_element(view* v, const flow_cursor& c) const {
  const text_run& r = runs[c.run];
  if (!r.node || !r.node->is_element()) return nullptr;
  auto* e = static_cast<html::element*>(r.node.ptr());
  // A BR stands for its line break whatever its display, and has no box to lay out.
  if (e->is_br()) return e;
  if (is_inline_flow(v, e)) return nullptr;
  e->ensure_layout(v);
  return e;
}

}  // namespace html::tflow
