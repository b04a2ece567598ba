// The page-break rules every element kind shares when the print view cuts a document into
// pages: a band (top, bottom) in document coordinates, and the break range the elements move
// up to where the page must end.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gool/geom.h"
#include "tool/containers/array.h"

namespace html {

class element;
class style;
class view;

namespace pagination {

// The element's margin box from top to bottom in document coordinates.
gool::point document_span(element& e, view* v);
// The same for an element whose box lies at_y down the document.
gool::point document_span(element& e, view* v, int at_y);
// Whether a box spanning (top, bottom) lies wholly above the band: bottoms are exclusive, so a
// box ending where the band starts is above it; an empty one there is the band's.
bool ends_above(int top, int bottom, gool::point band);

// Which rule ended the page above an element.
enum class rule { none, before, inside };

// A page-break value: -1 when not set or negative, inherit read as 0.
int32_t break_value(int32_t v);
// Grows the break range to (top, bottom); an empty one (top not above bottom) becomes it.
void grow_break(gool::rect& brk, int top, int bottom);
// page-break-before and page-break-inside: whether the page ends above the element whose
// margin box spans (t, b), moving the break range when it does.
rule break_above(const style& s, gool::point band, int t, int b, gool::rect& brk, int count);
// page-break-after of an element wholly on the page that ends at b.
void break_after(const style& s, gool::point band, int b, gool::rect& brk);

// While a root cuts its pages from the top down: how many of a paragraph's leading lines end
// above the pages still to cut, which no later page need look at; null outside such a cut.
size_t* lines_above_pages(const element& e);

}  // namespace pagination

// One printed page: its first and last document pixel rows.
struct page_range {
  int32_t start = 0, end = 0;
  bool operator==(const page_range&) const = default;
};

// The most pages a document is cut into.
inline constexpr int max_pages = 1000;

}  // namespace html
