// Run-list operations of the text analysis record. Sinks report ranges mostly in text order,
// so searching on from the current run keeps a whole analysis linear.
#include "html/layout/text_analysis.h"

#include "html/dom/element.h"
#include "html/layout/text_flow.h"
#include "html/style/style.h"

namespace html::tflow {

int32_t text_analysis::seek_run(uint32_t position) {
  if (runs.is_empty()) return current = -1;
  auto holds = [&](int32_t i) { return position >= runs[i].start && position < runs[i].end(); };
  if (current >= 0 && holds(current)) return current;
  // Later runs in the chain hold later positions, so a position past the current run's start can
  // only lie there. Any other restarts at index 0, which heads the chain because split pieces are
  // linked after what they were cut from.
  int32_t from = current >= 0 && position > runs[current].start ? current : 0;
  for (int32_t i = from; i >= 0; i = runs[i].next)
    if (holds(i)) return current = i;
  return current = 0;
}

int32_t text_analysis::split_run_at(uint32_t position) {
  if (current < 0) return -1;
  text_run& run = runs[current];
  if (position <= run.start || position >= run.end()) return current;
  // The copy also takes over the next index, so the chain goes on behind the piece. Splitting a
  // run of start 10 and length 8 at 13 leaves 10 to 13 and a piece of length 5 at 13, its node
  // offset 3 higher.
  text_run piece = run;
  uint32_t cut = position - run.start;
  piece.start = position;
  piece.length = run.length - cut;
  piece.node_offset = run.node_offset + int32_t(cut);
  run.length = cut;
  int32_t index = int32_t(runs.push(std::move(piece)));
  // Indexed afresh, since the push may move the records and leave the reference above dangling.
  runs[current].next = index;
  // Keeps the last added index at the chain's tail, so the next added run cannot cut the piece out
  // of the chain.
  if (last_added_ == current) last_added_ = index;
  return current = index;
}

int32_t text_analysis::take_run(uint32_t& remaining) {
  if (current < 0 || remaining == 0) return -1;
  int32_t taken = current;
  if (runs[taken].length > remaining) {
    split_run_at(runs[taken].start + remaining);
  } else {
    current = runs[taken].next;
  }
  // Read after the split: with 5 remaining and a run of 8, the taken run is now 5 long and
  // remaining drops to 0.
  uint32_t n = runs[taken].length;
  remaining = n < remaining ? remaining - n : 0;
  return taken;
}

void text_analysis::add_run(node* n, uint32_t start, uint32_t length, int32_t node_offset, uint64_t mark) {
  text_run run;
  run.node = n;
  run.start = start;
  run.length = length;
  run.node_offset = node_offset;
  run.char_mark = mark;
  run.next = -1;
  // A text node is styled by its parent; without a node the run gets level 0 and no marked style.
  element* e = n ? (n->is_element() ? static_cast<element*>(n) : n->parent()) : nullptr;
  const style* s = e ? e->get_style(view_) : nullptr;
  run.set_level(s && s->direction == 1 ? 1 : 0);
  if (mark && e) run.run_style = marked_style(e, mark);
  int32_t index = int32_t(runs.push(std::move(run)));
  if (last_added_ >= 0) runs[last_added_].next = index;
  last_added_ = index;
  if (current < 0) current = index;
}

const tool::handle<style>& text_analysis::marked_style(element* e, uint64_t mark) {
  if (e != marked_element_ || mark != marked_set_ || !marked_style_) {
    marked_style_ = e->compute_pseudo_style(view_, mark);
    marked_element_ = e;
    marked_set_ = mark;
  }
  // This refers to the one cached handle, which the next different element or mark set overwrites,
  // so callers copy it.
  return marked_style_;
}


namespace {

// Whether a cluster may start at i: not inside a surrogate pair, not at a joiner or after one,
// not at a combining mark, variation selector or skin-tone modifier.
bool splitting_may_start_cluster(const char16_t* text, uint32_t length, uint32_t i) {
  constexpr char16_t joiner = 0x200D;
  char16_t c = text[i];
  // Needs i of at least 1.
  char16_t before = text[i - 1];
  if (c >= 0xDC00 && c <= 0xDFFF && before >= 0xD800 && before <= 0xDBFF) return false;
  if (c == joiner || before == joiner) return false;
  if ((c >= 0x300 && c <= 0x36F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) ||
      (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xFE20 && c <= 0xFE2F))
    return false;
  return !(c == 0xD83C && i + 1 < length && text[i + 1] >= 0xDFFB && text[i + 1] <= 0xDFFF);
}

}  // namespace

void text_analysis::split_long_runs() {
  // At most two glyphs per unit leaves the glyph offsets of a run within 16 bits.
  constexpr uint32_t max_units = max_run_glyphs / 2;
  auto breaks_before = [&](uint32_t i) {
    uint8_t after = char_flag::after(break_flags[i - 1]);
    return after == char_flag::can_break || after == char_flag::must_break;
  };
  // The length is read each time round because the pieces appended here may need splitting too:
  // 70000 units without breaks become 32767, 32767 and 4466.
  for (size_t i = 0; i < runs.length(); ++i) {
    while (runs[i].length > max_units) {
      uint32_t low = runs[i].start + max_units / 2;
      uint32_t cut = runs[i].start + max_units;
      while (cut > low && !breaks_before(cut)) --cut;
      // Stopping at start + 1 keeps the cut inside the run; at the start itself nothing would
      // split and the loop would never end.
      if (cut == low && !breaks_before(cut))
        for (cut = runs[i].start + max_units; cut > runs[i].start + 1 && !splitting_may_start_cluster(text, text_length, cut);)
          --cut;
      current = int32_t(i);
      split_run_at(cut);
    }
  }
}

}  // namespace html::tflow
