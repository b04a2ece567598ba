// The pager's page preview: where the boxes of its grid go, and what each shows, by pixels,
// against the print view's page painted directly and against the window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/windows/pager_fixture.h"
#include "winapi/print/printers_guard.h"

namespace mswin::testing {
namespace {

// The preview's boxes with their page-box behaviors, in the order the pager made them.
std::vector<html::behavior::page_box_ctl*> preview_boxes(html::behavior::pager_ctl* p) {
  std::vector<html::behavior::page_box_ctl*> out;
  for (const tool::handle<html::element>& box : p->page_boxes)
    out.push_back(static_cast<html::behavior::page_box_ctl*>(box->find_behavior(tool::chars("page-box"))));
  return out;
}

// Pixels of the image that differ from the same place of the other image, or of the window
// from the corner on.
size_t differing_pixels(gool::bitmap& image, gool::bitmap& other) {
  size_t differ = 0;
  for (int y = 0; y < image.get_size().height; ++y)
    for (int x = 0; x < image.get_size().width; ++x) differ += image.row(y)[size_t(x)] != other.row(y)[size_t(x)];
  return differ;
}
size_t differing_pixels(gool::bitmap& image, const winapi_testing::window_pixels& window, gool::point corner) {
  size_t differ = 0;
  for (int y = 0; y < image.get_size().height; ++y)
    for (int x = 0; x < image.get_size().width; ++x) differ += image.row(y)[size_t(x)] != window.at(corner.x + x, corner.y + y);
  return differ;
}

// Where the preview's boxes go: cells of the grid less the gaps, each box of the printer's page
// proportions and as large as its cell allows, centred in it.
TEST_F(Pager, PreviewBoxesFillTheirCellsInThePagesProportions) {
  winapi_test::printers_guard put_back;
  // 254 DPI: a tenth of a millimetre is a device pixel, so the pages are exactly 3 by 4.
  const winapi_testing::test_printer three_by_four{u"Three by four", u"", u"", u"", 254, 254, 2100, 2800, 9, 75, 75};
  winapi_testing::set_printers({three_by_four}, u"Three by four");
  struct grid_case {
    const char* name;
    const char* grid;
    int width, height;
    gool::size box;
    gool::point first, last;
  } cases[] = {
      // Cells of (612 - 2 x 12) / 3 by (400 - 12) / 2: 196 x 194.
      {"two rows of three", "rows=2 cols=3", 612, 400, {145, 194}, {26, 0}, {26 + 2 * 208, 206}},
      {"wide: as high as the cell", "", 600, 200, {150, 200}, {225, 0}, {225, 0}},
      {"narrow: as wide as the cell", "", 150, 600, {150, 200}, {0, 200}, {0, 200}},
      {"rows 0 and cols -1 as one", "rows=0 cols=-1", 300, 400, {300, 400}, {0, 0}, {0, 0}},
  };
  for (const grid_case& c : cases) {
    SCOPED_TRACE(c.name);
    html::behavior::pager_ctl* p = pager_of(open(std::string("<frame type=pager id=p ") + c.grid + " style='width:" +
                                                 std::to_string(c.width) + "px;height:" + std::to_string(c.height) +
                                                 "px' page-template='template.htm' src='doc.htm'></frame>"));
    ASSERT_NE(p, nullptr);
    ASSERT_GT(p->page_boxes.length(), 0u);
    html::element* first = p->page_boxes[0].ptr();
    html::element* last = p->page_boxes[p->page_boxes.length() - 1].ptr();
    EXPECT_EQ(first->get_size(), c.box);
    EXPECT_EQ(last->get_size(), c.box);
    EXPECT_EQ(first->get_offset_position(window.ptr()), c.first);
    EXPECT_EQ(last->get_offset_position(window.ptr()), c.last);
  }
}

// Without a printer, "page-size" gives the boxes their proportions: ledger paper lies on its
// side, where the printer's A4 stands.
TEST_F(Pager, PageSizeGivesTheProportionsWithoutAPrinter) {
  html::behavior::pager_ctl* p = pager_of(open("<frame type=pager id=p page-size='ledger' style='width:500px;height:200px' "
                                               "page-template='template.htm' src='doc.htm'></frame>"));
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->page_boxes.length(), 1u);
  html::element* box = p->page_boxes[0].ptr();
  EXPECT_EQ(box->get_size(), (gool::size{141, 200})) << "A4 from the printer";
  p->print_target = nullptr;
  p->layout_page_boxes(window.ptr(), p->element_);
  EXPECT_EQ(box->get_size(), (gool::size{309, 200})) << "ledger, 17 by 11 inches";
}

// A three-page document in a preview grid: each box shows its page as the print view paints it,
// and the window shows each box's image; boxes beyond the last page paint nothing, not even
// their white, and keep no image.
TEST_F(Pager, PreviewShowsEachPageInItsBox) {
  struct preview_case {
    const char* name;
    const char* grid;
    int first_page;
    std::vector<int> shown;  // each box's page; 0 for none
  } cases[] = {
      {"one row of three", "rows=1 cols=3", 1, {1, 2, 3}},
      {"two by two from page 2", "rows=2 cols=2", 2, {2, 3, 0, 0}},
  };
  html::behavior::pager_ctl* p = nullptr;
  for (const preview_case& c : cases) {
    SCOPED_TRACE(c.name);
    p = pager_of(open(std::string("<frame type=pager id=p ") + c.grid + " page-template='template.htm' src='doc.htm'></frame>"));
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->page_count(), 3);
    ASSERT_TRUE(p->set_page(c.first_page));
    for (int i = 0; i < 5; ++i) advance(20);
    std::vector<html::behavior::page_box_ctl*> boxes = preview_boxes(p);
    ASSERT_EQ(boxes.size(), c.shown.size());
    winapi_testing::window_pixels shown = winapi_testing::backing_image(window->get_hwnd());
    for (size_t k = 0; k < boxes.size(); ++k) {
      SCOPED_TRACE(k);
      html::element* box = p->page_boxes[k].ptr();
      ASSERT_NE(boxes[k], nullptr);
      gool::size size = box->get_size();
      gool::point corner = box->element_to_view_point(window.ptr(), {0, 0});
      EXPECT_EQ(boxes[k]->page_no, c.first_page + int(k));
      if (!c.shown[k]) {
        EXPECT_EQ(boxes[k]->image, nullptr);
        EXPECT_EQ(shown.at(corner.x + size.width / 2, corner.y + size.height / 2), 0xFFEEEEEEu) << "the pager's background";
        continue;
      }
      ASSERT_NE(boxes[k]->image, nullptr);
      EXPECT_EQ(boxes[k]->image->get_size(), size);
      EXPECT_EQ(differing_pixels(*boxes[k]->image, *page_painted(p, c.shown[k], size)), 0u);
      EXPECT_EQ(differing_pixels(*boxes[k]->image, shown, corner), 0u);
    }
    EXPECT_GT(differing_pixels(*boxes[0]->image, *boxes[1]->image), 0u) << "two pages differ";
  }

  // A new pagination takes the boxes away and makes new ones at the next paint.
  tool::handle<html::element> before = p->page_boxes[0];
  tool::value name = tool::value::make_string(tool::wchars(u"PDF")), out;
  ASSERT_TRUE(p->call_method_by_name(window.ptr(), p->element_, tool::chars("setPrinter"), &name, 1, out));
  for (int i = 0; i < 5; ++i) advance(20);
  ASSERT_EQ(p->page_boxes.length(), 4u);
  EXPECT_NE(p->page_boxes[0].ptr(), before.ptr());
  EXPECT_EQ(before->parent(), nullptr);
  EXPECT_NE(preview_boxes(p)[0]->image, nullptr);
}
}  // namespace
}  // namespace mswin::testing
