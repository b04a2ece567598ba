// Backdrop filters: which ancestor the backdrop is drawn again from (an opaque background, a
// partial opacity or a filter ends the walk; opacity 0 cancels it), and in pixels, the
// backdrop root drawn again through the filter under the element's background.
#include "html/layout/layout_fixture.h"
#include "html/paint/backdrop.h"
#include "html/paint/box_paint_fixture.h"

namespace mswin::testing {
namespace {

const char* const backdrop_page =
    "<style>div, p { display: block; height: 10px; } p { backdrop-filter: opacity(0.5); }</style>"
    "<div#opaque style='background-color: blue'><div#plain><p#under_opaque></p></div></div>"
    "<div#half style='opacity: 0.5'><p#under_half></p></div>"
    "<div#filtered style='filter: blur(2px)'><p#under_filter></p></div>"
    "<div#hidden style='opacity: 0'><div><p#under_hidden></p></div></div>"
    "<p#top></p>";

TEST(BackdropRoot, NearestIsolatingAncestor) {
  layout_test::laid_out page = layout_test::lay_out(backdrop_page, 200, 200);
  struct row {
    const char16_t* element;
    const char16_t* root;  // null: no backdrop
  } rows[] = {
      {u"under_opaque", u"opaque"},
      {u"under_half", u"half"},
      {u"under_filter", u"filtered"},
      {u"under_hidden", nullptr},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(std::string(r.element, r.element + std::char_traits<char16_t>::length(r.element)));
    html::element* e = page.by_id(r.element);
    ASSERT_TRUE(e);
    EXPECT_EQ(html::backdrop_root(page.view.ptr(), e), r.root ? page.by_id(r.root) : nullptr);
  }
  // Without an isolating ancestor the walk ends at the top of the chain.
  html::element* top = page.by_id(u"top");
  html::element* last = top;
  while (html::element* up = last->get_containing_block(page.view.ptr())) last = up;
  EXPECT_EQ(html::backdrop_root(page.view.ptr(), top), last == top ? page.view->get_root_element() : last);
}

// On Direct2D alone: GDI+ draws no filter effects.
class Backdrops : public BoxPaintFixture {};

TEST_F(Backdrops, FilteredUnderTheBackground) {
  ASSERT_NE(app(), nullptr);
  layout_test::laid_out page = layout_test::lay_out(backdrop_page, 200, 200);
  html::element* e = page.by_id(u"under_opaque");
  ASSERT_TRUE(e);
  auto paint_box = [&] {
    return paint(60, 40, [&](gool::graphics* g) {
      g->clip_box = {0, 0, 60, 40};  // the visible area, as a window paint sets it
      e->get_style(page.view.ptr())->fill_background_rect(page.view.ptr(), g, {10, 8, 30, 14}, e);
    });
  };
  // The opaque blue root (laid out at y 6 to 16) drawn again at half opacity over white, inside
  // the area only; the element itself is left out of its backdrop.
  tool::handle<gool::bitmap> b = paint_box();
  EXPECT_TRUE(same_pixels(b.ptr(), reference(60, 40, {{{10, 8, 30, 14}, 0xFF7F7FFF}}).ptr(), 3));
}

}  // namespace
}  // namespace mswin::testing
