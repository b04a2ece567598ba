// Paragraph queries of the text block: last line metrics, page breaking by lines,
// the plain text of the content, and the element entry points that ask the element's class.
#include <algorithm>

#include "html/dom/element_class.h"
#include "html/layout/pagination.h"
#include "html/layout/text_block.h"
#include "html/markup/tags.h"
#include "html/style/css_content.h"
#include "html/style/style.h"

namespace html {
namespace {

// A null e is accepted, so plain_text can pass a missing before or after element without testing
// it first.
void text_ops_append_generated(element* e, view* v, tool::array<char16_t>& out) {
  if (e) e->append_text_of_children(v, out);
}

}  // namespace

// Gives the metrics of the last laid-out line, with top shifted by the content offset as painting
// does. A block whose overflow_y is set above zero answers false, as does one without lines; the
// outputs are then left untouched.
bool text_block::last_line_box(element& e, view* v, int& top, int& height, int& baseline) const {
  const style* s = e.get_style(v);
  if (s && int_is_set(s->overflow_y) && s->overflow_y > 0) return false;
  text_block_layout_data* d = flow_of(e, v);
  if (!d || d->lines.is_empty()) return false;
  tool::handle<text_block_layout_data> hold(d);
  const tflow::text_line& l = d->lines.last();
  top = l.top - d->content_offset_y;
  height = l.height;
  baseline = l.baseline;
  return true;
}

// band.x is the page's upper edge and band.y its lower one, in document coordinates. The result is
// how many lines, counted from the first, end by band.y when the block is split, 1 when it fits
// whole, and 0 when it is not placed here.
int text_block::paginate(element& e, view* v, gool::point band, gool::rect& brk, int& count, int page) const {
  text_block_layout_data* d = flow_of(e, v);
  if (!d || d->lines.is_empty()) return 0;
  tool::handle<text_block_layout_data> hold(d);
  int at_y = e.get_position_in_document(v).y;
  auto [t, b] = pagination::document_span(e, v, at_y);
  if (pagination::ends_above(t, b, band)) return 0;
  // The block starts at or below the page's end, so page numbers from an earlier pass are cleared.
  if (t >= band.y) {
    d->first_page = d->last_page = 0;
    return 0;
  }
  const style* s = e.get_style(v);
  if (!s) return 0;
  pagination::rule above = pagination::break_above(*s, band, t, b, brk, count);
  // A break before the block moves it whole to the next page, hence page + 1.
  if (above == pagination::rule::before) d->first_page = d->last_page = uint16_t(page + 1);
  if (above != pagination::rule::none) return 0;
  if (t >= band.x && b <= band.y) {
    pagination::break_after(*s, band, b, brk);
    d->first_page = d->last_page = uint16_t(page);
    count += 1;
    return 1;
  }
  // Split by lines: the lines that end inside the band are on this page; those ending above it
  // have nothing to do.
  if (d->first_page == 0) d->first_page = uint16_t(page);
  int32_t stopped = int32_t(d->lines.length());
  // When present, this counter holds how many leading lines ended above earlier pages, so the loop
  // starts past them; the min keeps a stale count within the lines.
  size_t* lines_above = pagination::lines_above_pages(e);
  bool leading = lines_above != nullptr;
  for (int32_t i = lines_above ? int32_t(std::min(*lines_above, d->lines.length())) : 0; i < int32_t(d->lines.length()); ++i) {
    tflow::text_line& l = d->lines[size_t(i)];
    int top = at_y + l.top - d->content_offset_y, bottom = top + l.height;
    // A line may end exactly on the edge: with at_y 100, line top 40, height 20 and no offset,
    // bottom is 160, which fits band.y 160 but stops the loop at 150.
    if (bottom > band.y) {
      pagination::grow_break(brk, top, bottom);
      stopped = i;
      break;
    }
    if (bottom > band.x) {
      l.page = uint16_t(page);
      // From here on the counter must stay still, since it may count only an unbroken run of lines
      // from the start.
      leading = false;
    } else if (leading) {
      ++*lines_above;
    }
  }
  if (stopped == int32_t(d->lines.length())) d->last_page = uint16_t(page);
  count += stopped;
  return stopped;
}

// Looks at the existing layout data directly and checks its type before the cast; a block without
// such data has no page numbers to clear.
void text_block::reset_pagination(element& e, view*) const {
  if (!e.layout || !e.layout->is_of_type(text_block_layout_data::text_block_data_type_id())) return;
  auto& d = static_cast<text_block_layout_data&>(*e.layout);
  d.first_page = d.last_page = 0;
  for (tflow::text_line& l : d.lines) l.page = 0;
}

bool text_block::plain_text(element& e, view* v, tool::array<char16_t>& out) const {
  text_block_layout_data* d = flow_of(e, v);
  if (!d) return false;
  tool::handle<text_block_layout_data> hold(d);
  css_content* gc = e.generated();
  text_ops_append_generated(gc ? gc->before.ptr() : nullptr, v, out);
  for (const tflow::text_run& r : d->runs) {
    // An atomic inline element has a one-unit run holding U+0000; its own text is appended instead
    // of that unit.
    bool object = r.length == 1 && d->text[r.start] == 0;
    if (!object) {
      out.append(tool::wchars(d->text.data() + r.start, r.length));
    } else if (r.node && r.node->is_element()) {
      static_cast<element*>(r.node.ptr())->append_text_of_children(v, out);
    }
  }
  text_ops_append_generated(gc ? gc->after.ptr() : nullptr, v, out);
  return true;
}

bool element::get_last_line_metrics(view* v, int& top, int& height, int& baseline) {
  return klass().last_line_box(*this, v, top, height, baseline);
}

// The handle keeps the element alive until its class has finished paginating.
int element::paginate(view* v, gool::point band, gool::rect& brk, int& count, int page) {
  element_handle hold(this);
  return klass().paginate(*this, v, band, brk, count, page);
}

void element::reset_pagination(view* v) { klass().reset_pagination(*this, v); }

void element::append_text_of_children(view* v, tool::array<char16_t>& out) {
  // A false answer means there was no flow and nothing was appended, so the node's own walk can
  // fill out without duplicates.
  if (!klass().plain_text(*this, v, out)) node::append_text_of_children(out);
}

// Only emptiness is tested, so a block whose collected text is just spaces still counts as text.
bool element::accessible_is_text(view* v) {
  if (!v || !is_text_block()) return false;
  tool::array<char16_t> text;
  append_text_of_children(v, text);
  return !text.is_empty();
}

// Both tests are needed: the synthetic state marks wrappers such as those wrap_runs_of makes,
// unlike a TEXT element without it.
bool element::is_anonymous_text_block() const { return tag_id() == tag::id_text && has_state(state::synthetic); }

}  // namespace html
