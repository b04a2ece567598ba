// Print views of both back ends: a three-page document laid out once, cut into pages and painted
// page by page, each page showing its own rows of the document and nothing of the next; its
// window-less answers; and the document printed through the back end's print target, read back
// from the PDF by poppler.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "gool/bitmap.h"
#include "html/layout/layout_data.h"
#include "html/layout/pagination.h"
#include "html/layout/text_flow.h"
#include "html/view/print_view.h"
#include "support/pdf_oracle.h"
#include "support/temp_folder.h"
#include "window_fixture.h"

namespace mswin::testing {
namespace {

constexpr int page_width = 300, page_height = 424;
constexpr int paragraph_words = 170;

std::string paragraph_word(int i) {
  char w[8];
  std::snprintf(w, sizeof w, "w%03d", i);
  return w;
}

// A heading and a paragraph longer than the first page, whose last lines go on to the second;
// a heading that breaks the page before it, with a table kept whole, on the third.
std::string three_pages() {
  std::string words;
  for (int i = 1; i <= paragraph_words; ++i) words += paragraph_word(i) + " ";
  return "<html style='overflow:visible'><body style='margin:0;font:16px DejaVu Sans;color:black'>"
         "<h1 style='margin:0;font-size:24px;page-break-before:always'>Alpha</h1>"
         "<p id=p style='margin:0'>" +
         words +
         "</p><h1 id=beta style='margin:0;font-size:24px;page-break-before:always'>Beta</h1>"
         "<table style='page-break-inside:avoid;border:1px solid black'><tr><td>c1</td><td>c2</td></tr><tr><td>c3</td><td>c4</td></tr>"
         "</table></body></html>";
}

// Every word of the document in order.
std::vector<std::string> document_words() {
  std::vector<std::string> out{"Alpha"};
  for (int i = 1; i <= paragraph_words; ++i) out.push_back(paragraph_word(i));
  for (const char* w : {"Beta", "c1", "c2", "c3", "c4"}) out.push_back(w);
  return out;
}

struct backend_case {
  const char* name;
  const char16_t* command_line;
};

// A print view of the application a command line chooses, with the document in it.
class PrintedDocuments : public WindowFixture {
protected:
  void TearDown() override {
    drop_document();
    made = nullptr;
    WindowFixture::TearDown();
  }

  void use(const char16_t* command_line) {
    drop_document();
    made = start(command_line);
    ASSERT_NE(made, nullptr);
  }

  void drop_document() {
    if (doc) doc->dispose_node(nullptr);
    doc = nullptr;
    view = nullptr;
  }

  // The document laid out in a new print view of the page's size and cut into pages.
  void lay_out_pages() {
    view = made->create_print_view(html::window_params(7));
    ASSERT_TRUE(view);
    view->client_size = {page_width, page_height};
    doc = show_markup(*view, three_pages().c_str(), u"file:///three-pages.htm");
    doc->paginate_pages(view.ptr(), {page_width, page_height}, pages);
  }

  // Paints the page (from 1) on the surface, translated so that the page's first row is the
  // surface's first.
  void paint_page(gool::graphics* g, int page) {
    const html::page_range& range = pages[size_t(page - 1)];
    g->translate({0, float(-range.start)});
    // What is drawn is culled against the page's rows of the document.
    g->clip_box = {0, range.start, page_width, range.start + page_height};
    view->graphics = g;
    view->paginating = 1;
    view->current_page = uint32_t(page);
    view->page_top = range.start;
    view->page_bottom = range.end + 1;
    view->paint(nullptr, false);
    view->graphics = nullptr;
  }

  // The whole document painted unpaginated, one row per document row.
  tool::handle<gool::bitmap> whole_document() {
    tool::handle<gool::bitmap> b = made->create_bitmap({page_width, pages[pages.length() - 1].end + 1});
    {
      tool::handle<gool::graphics> g = made->create_bits_graphics(b.ptr(), 0xFFFFFFFF);
      view->graphics = g;
      view->paint(nullptr, false);
      view->graphics = nullptr;
    }
    return b;
  }

  tool::handle<gool::bitmap> page_image(int page) {
    tool::handle<gool::bitmap> b = made->create_bitmap({page_width, page_height});
    {
      tool::handle<gool::graphics> g = made->create_bits_graphics(b.ptr(), 0xFFFFFFFF);
      paint_page(g.ptr(), page);
    }
    return b;
  }

  // The pages printed as a job of the title on the default printer, each scaled to the paper's
  // width; false when the job failed.
  bool print_pages(const char16_t* title) {
    tool::handle<gool::print_target> t = made->print_setup_dialog(nullptr, u"");
    if (!t) return false;
    float scale = float(t->physical_size.width) / float(page_width);
    return t->print(title, [&](gool::graphics* g, int page) {
      g->scale({scale, scale}, {0, 0});
      paint_page(g, page);
      return page < int(pages.length());
    });
  }

  application* made = nullptr;
  tool::handle<html::print_view> view;
  tool::handle<html::document> doc;
  tool::array<html::page_range> pages;
};

class PrintViews : public PrintedDocuments, public ::testing::WithParamInterface<backend_case> {
protected:
  void SetUp() override {
    PrintedDocuments::SetUp();
    use(GetParam().command_line);
  }
};

bool rows_equal(gool::bitmap& a, int row_a, gool::bitmap& b, int row_b) {
  tool::slice<gool::argb> x = a.row(row_a), y = b.row(row_b);
  return x.length == y.length && std::equal(x.begin(), x.end(), y.begin());
}

bool row_blank(gool::bitmap& a, int row) {
  tool::slice<gool::argb> x = a.row(row);
  return std::all_of(x.begin(), x.end(), [](gool::argb p) { return p == 0xFFFFFFFF; });
}

TEST_P(PrintViews, EachPageShowsItsOwnRowsAndNothingOfTheNext) {
  lay_out_pages();
  ASSERT_EQ(pages.length(), 3u);
  tool::handle<gool::bitmap> whole = whole_document();
  for (int page = 1; page <= 3; ++page) {
    SCOPED_TRACE(page);
    const html::page_range& range = pages[size_t(page - 1)];
    tool::handle<gool::bitmap> image = page_image(page);
    int rows = range.end - range.start + 1, inked = 0;
    for (int y = 0; y < rows; ++y) {
      ASSERT_TRUE(rows_equal(*image, y, *whole, range.start + y)) << "page row " << y;
      inked += !row_blank(*image, y);
    }
    EXPECT_GT(inked, 0) << "the page shows its content";
    // Below the page's end the paper stays blank: what follows is the next page's, drawn once.
    for (int y = rows; y < page_height; ++y) ASSERT_TRUE(row_blank(*image, y)) << "page row " << y;
  }
}

// The page filter of text runs: a line laid out on another page, or reaching out of the page
// band, is not drawn while paginating.
TEST_P(PrintViews, TextRunsKeepToTheirPage) {
  lay_out_pages();
  ASSERT_EQ(pages.length(), 3u);
  const html::tflow::text_flow* paragraph = html::tflow::text_flow::of(doc->find_by_id(tool::wchars(u"p", 1)));
  const html::tflow::text_flow* heading = html::tflow::text_flow::of(doc->find_by_id(tool::wchars(u"beta", 4)));
  ASSERT_TRUE(paragraph && heading);
  const html::tflow::text_line& last = paragraph->lines[paragraph->lines.length() - 1];
  ASSERT_EQ(last.page, 2) << "the paragraph's last line goes on to the second page";
  ASSERT_EQ(heading->lines[0].page, 0) << "a block wholly on its page leaves its lines unmarked";
  // A run of the line's first item.
  auto run_of = [](const html::tflow::text_flow& flow, const html::tflow::text_line& line) {
    html::tflow::text_run run;
    run.first_glyph = flow.line_items[size_t(line.first_item)].first_glyph;
    run.glyph_count = 1;
    return run;
  };
  // Where the line's top is drawn against the page band.
  enum placement { at_top, above_top, across_bottom, on_bottom };
  struct filter_case {
    const char* name;
    const html::tflow::text_flow* flow;
    const html::tflow::text_line* line;
    uint8_t paginating;
    uint32_t page;
    placement at;
    bool drawn;
  } cases[] = {
      {"its own page, inside the band", paragraph, &last, 1, 2, at_top, true},
      {"another page", paragraph, &last, 1, 1, at_top, false},
      {"not paginating", paragraph, &last, 0, 1, above_top, true},
      {"above the band's top", paragraph, &last, 1, 2, above_top, false},
      {"across the band's bottom", paragraph, &last, 1, 2, across_bottom, false},
      {"ending on the band's bottom", paragraph, &last, 1, 2, on_bottom, true},
      {"an unmarked line inside the band", heading, &heading->lines[0], 1, 3, at_top, true},
      {"an unmarked line across the band's bottom", heading, &heading->lines[0], 1, 3, across_bottom, false},
  };
  view->page_top = 400;
  view->page_bottom = 800;
  for (const filter_case& c : cases) {
    SCOPED_TRACE(c.name);
    view->paginating = c.paginating;
    view->current_page = c.page;
    int h = c.line->height;
    int top = c.at == at_top      ? view->page_top
              : c.at == above_top ? view->page_top - 1
              : c.at == on_bottom ? view->page_bottom - h
                                  : view->page_bottom - h + 1;
    gool::pointf origin{0, float(top + c.line->baseline)};
    EXPECT_EQ(view->run_on_page(*c.flow, run_of(*c.flow, *c.line), origin), c.drawn);
  }
}

TEST_P(PrintViews, WindowLessAnswers) {
  view = made->create_print_view(html::window_params(7));
  ASSERT_TRUE(view);
  EXPECT_TRUE(view->is_print_view());
  EXPECT_EQ(view->get_client_size(), (gool::size{0, 0})) << "no page element, never sized";
  EXPECT_EQ(view->get_hwnd(), nullptr);
  view->update_rect({});  // no parent: nothing to ask

  auto frame = make_frame(200, 100);
  view->set_parent_view(frame.ptr());
  EXPECT_EQ(view->get_hwnd(), frame->get_hwnd());
  // Posted work of the print view runs from the parent's idle passes.
  int runs = 0;
  view->call([&] { ++runs; }, false);
  EXPECT_EQ(runs, 0);
  advance(20);
  EXPECT_EQ(runs, 1);

  view->client_size = {page_width, page_height};
  doc = show_markup(*view, "<html><body style='margin:0'><div id=box style='width:120px;height:80px'></div></body></html>",
                    u"file:///box.htm");
  html::element* box = doc->find_by_id(tool::wchars(u"box", 3));
  ASSERT_TRUE(box && box->layout);
  view->page_element = box;
  EXPECT_EQ(view->get_client_size(), (gool::size{120, 80}));

  // An element's page range against the page being painted.
  struct range_case {
    uint16_t first, last;
    uint32_t page;
    bool skipped;
  } cases[] = {
      {2, 3, 1, true}, {2, 3, 2, false}, {2, 3, 3, false}, {2, 3, 4, true},
      {0, 3, 1, false}, {2, 0, 4, false}, {0, 0, 7, false}, {2, 3, 0, false},
  };
  for (const range_case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.first << "-" << c.last << " on page " << c.page);
    box->layout->first_page = c.first;
    box->layout->last_page = c.last;
    view->current_page = c.page;
    EXPECT_EQ(view->is_root_element_of(nullptr, box), c.skipped);
  }
}

// Through the back end's print target: three A4 pages with the job's title, each with its own
// words in order, none twice.
TEST_P(PrintViews, PrintedPagesCarryTheirWordsOnce) {
  if (!test_support::has_pdf_oracle() || !test_support::has_pdf_text_oracle())
    GTEST_SKIP() << "poppler-utils (pdfinfo, pdftotext) is not installed";
  lay_out_pages();
  ASSERT_EQ(pages.length(), 3u);
  winapi_test::temp_folder folder;
  winapi_test::environment_guard print_dir{"VELKO_PRINT_DIR", folder.path().string()};
  winapi_testing::reset_printers();
  EXPECT_TRUE(print_pages(u"Three pages"));
  std::filesystem::path file = folder.path() / "velko-print-1.pdf";
  test_support::pdf_facts facts = test_support::read_pdf(file);
  EXPECT_EQ(facts.pages, 3);
  EXPECT_EQ(facts.title, "Three pages");
  EXPECT_NE(facts.page_size.find("(A4)"), std::string::npos) << facts.page_size;

  std::vector<std::string> printed, first = test_support::page_words(file, 1), second = test_support::page_words(file, 2),
                                    third = test_support::page_words(file, 3);
  for (const auto* page : {&first, &second, &third}) printed.insert(printed.end(), page->begin(), page->end());
  EXPECT_EQ(printed, document_words());
  ASSERT_GT(first.size(), 2u);
  EXPECT_EQ(first[0], "Alpha");
  ASSERT_FALSE(second.empty()) << "the paragraph's last lines are the second page's";
  EXPECT_EQ(second[0][0], 'w');
  EXPECT_EQ(third, (std::vector<std::string>{"Beta", "c1", "c2", "c3", "c4"}));
}

// The print path and the printer's device context end at the same printer: each page carries
// the same words on the same lines, along them within the few pixels that Uniscribe's
// whole-pixel advances drift.
TEST_F(PrintedDocuments, BothBackEndsPrintTheSamePages) {
  if (!test_support::has_pdf_oracle() || !test_support::has_pdf_text_oracle())
    GTEST_SKIP() << "poppler-utils (pdfinfo, pdftotext) is not installed";
  winapi_testing::reset_printers();
  winapi_test::temp_folder folder;
  std::vector<test_support::placed_word> printed[2][3];
  const char16_t* command_lines[2] = {u"velko.exe", u"velko.exe trovex-gfx=gdi"};
  for (int i = 0; i < 2; ++i) {
    std::filesystem::path job = folder.path() / std::to_string(i);
    std::filesystem::create_directory(job);
    winapi_test::environment_guard print_dir{"VELKO_PRINT_DIR", job.string()};
    use(command_lines[i]);
    lay_out_pages();
    ASSERT_TRUE(print_pages(u"Three pages"));
    for (int page = 1; page <= 3; ++page)
      printed[i][page - 1] = test_support::page_word_places(job / "velko-print-1.pdf", page);
  }
  // In points on the paper, where a CSS pixel is about two; a line is fourteen points apart.
  constexpr double along = 10, across = 3;
  for (int page = 0; page < 3; ++page) {
    SCOPED_TRACE(page + 1);
    const auto &a = printed[0][page], &b = printed[1][page];
    ASSERT_EQ(a.size(), b.size());
    ASSERT_FALSE(a.empty());
    for (size_t w = 0; w < a.size(); ++w) {
      SCOPED_TRACE(a[w].text);
      EXPECT_EQ(a[w].text, b[w].text);
      EXPECT_NEAR(a[w].x, b[w].x, along);
      EXPECT_NEAR(a[w].y, b[w].y, across);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, PrintViews,
                         ::testing::Values(backend_case{"Direct2D", u"velko.exe"},
                                           backend_case{"GdiPlus", u"velko.exe trovex-gfx=gdi"}),
                         [](const ::testing::TestParamInfo<backend_case>& info) { return info.param.name; });

}  // namespace
}  // namespace mswin::testing
