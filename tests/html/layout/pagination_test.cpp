// Cutting laid-out documents into pages: the page list and the pages each element lies on.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "html/dom/document.h"
#include "html/dom/element.h"
#include "html/layout/layout_data.h"
#include "html/layout/pagination.h"
#include "html/layout/text_block.h"
#include "layout_fixture.h"

namespace {

// "start-end" per page, then "id:first-last" per element with an id, in document order.
std::string page_dump(html::element* e, const tool::array<html::page_range>& pages) {
  std::string out;
  for (const html::page_range& p : pages) out += std::to_string(p.start) + "-" + std::to_string(p.end) + " ";
  out += "|";
  auto walk = [&](auto& self, html::element* at) -> void {
    tool::ustring id = at->attributes.get(html::attribute::id_id);
    if (!id.is_empty() && at->layout) {
      out += " " + std::string(id.begin(), id.end()) + ":" + std::to_string(at->layout->first_page) + "-" +
             std::to_string(at->layout->last_page);
    }
    at->visit_layout_children([&](html::element* c) {
      self(self, c);
      return false;
    });
  };
  walk(walk, e);
  return out;
}

// "first-last" of every element the walk reaches, in document order, a paragraph's line pages
// after it.
std::string every_page_number(html::element* e) {
  std::string out;
  auto walk = [&](auto& self, html::element* at) -> void {
    if (at->layout) out += std::to_string(at->layout->first_page) + "-" + std::to_string(at->layout->last_page) + " ";
    if (at->layout && at->layout->is_of_type(html::text_block_layout_data::text_block_data_type_id())) {
      for (const html::tflow::text_line& l : static_cast<html::text_block_layout_data&>(*at->layout).lines)
        out += "L" + std::to_string(l.page) + " ";
    }
    at->visit_layout_children([&](html::element* c) {
      self(self, c);
      return false;
    });
  };
  walk(walk, e);
  return out;
}

std::string paginated(const std::string& body, int page_height) {
  layout_test::laid_out r = layout_test::lay_out("<body style='margin:0'>" + body + "</body>", 200, 1);
  tool::array<html::page_range> pages;
  html::element* root = r.doc.ptr();
  int n = root->paginate_pages(r.view.ptr(), {200, page_height}, pages);
  EXPECT_EQ(n, int(pages.length()));
  return page_dump(root, pages);
}

TEST(Pagination, BreakRulesMoveThePageEnd) {
  struct row {
    const char* name;
    const char* body;
    int page_height;
    const char* pages;
  } rows[] = {
      {"before 75% lower than that breaks", "<div id=a style='height:80px'></div><div id=b style='height:10px;page-break-before:75%'></div>",
       100, "0-79 80-179 | a:1-1 b:2-2"},
      {"before 90% higher than that stays", "<div id=a style='height:80px'></div><div id=b style='height:10px;page-break-before:90%'></div>",
       100, "0-99 | a:1-1 b:1-1"},
      {"before always at the page top cuts nothing", "<div id=a style='height:50px;page-break-before:always'></div>",
       100, "0-99 | a:1-1"},
      {"avoid inside across the page bottom moves whole",
       "<div id=a style='height:60px'></div><div id=b style='height:60px;page-break-inside:avoid'></div>", 100,
       "0-59 60-159 | a:1-1 b:2-2"},
      {"avoid inside taller than a page splits anyway",
       "<div id=a style='height:60px'></div><div id=b style='height:150px;page-break-inside:avoid'></div>", 100,
       "0-99 100-199 200-299 | a:1-1 b:1-3"},
      {"after always ends the page below it", "<div id=a style='height:30px;page-break-after:always'></div><div id=b style='height:30px'></div>",
       100, "0-29 30-129 | a:1-1 b:2-2"},
      {"a parent spans the pages its children lie on",
       "<div id=p><div id=a style='height:70px'></div><div id=b style='height:70px'></div></div>", 100,
       "0-99 100-199 | p:1-2 a:1-1 b:1-2"},
      {"an element taller than every page", "<div id=a style='height:250px'></div>", 100, "0-99 100-199 200-299 | a:1-3"},
      {"an empty document is one page", "", 100, "0-99 |"},
  };
  for (const row& r : rows) EXPECT_EQ(paginated(r.body, r.page_height), r.pages) << r.name;
}

TEST(Pagination, ParagraphsSplitByLines) {
  layout_test::laid_out r = layout_test::lay_out(
      "<body style='margin:0;font:16px DejaVu Sans'><p id=p style='margin:0;width:60px'>one two three four five six seven "
      "eight</p></body>",
      200, 1);
  tool::array<html::page_range> pages;
  html::element* root = r.doc.ptr();
  // 19px lines: two lines fit on a 40px page, the third starts the next page.
  ASSERT_EQ(root->paginate_pages(r.view.ptr(), {200, 40}, pages), 4);
  EXPECT_EQ(page_dump(root, pages), "0-37 38-75 76-113 114-153 | p:1-4");
}

TEST(Pagination, BadPageSizesAndHugeDocuments) {
  struct row {
    const char* body;
    int page_height;
    int count;
    html::page_range first, last;
  } rows[] = {
      {"<div style='height:300px'></div>", 0, 1, {0, 0}, {0, 0}},
      {"<div style='height:300px'></div>", -50, 1, {0, 0}, {0, 0}},
      {"<div style='height:3000px'></div>", 1, html::max_pages, {0, 0}, {999, 999}},
      {"<div style='height:1000000px'></div>", 100, html::max_pages, {0, 99}, {99900, 99999}},
      {"<div style='height:300px'></div>", INT32_MAX, 1, {0, INT32_MAX - 1}, {0, INT32_MAX - 1}},
  };
  for (const row& c : rows) {
    layout_test::laid_out r = layout_test::lay_out(std::string("<body style='margin:0'>") + c.body + "</body>", 200, 1);
    tool::array<html::page_range> pages;
    pages.push(html::page_range{7, 7});
    ASSERT_EQ(r.doc->paginate_pages(r.view.ptr(), {200, c.page_height}, pages), c.count) << c.page_height;
    EXPECT_EQ(pages.first(), c.first) << c.page_height;
    EXPECT_EQ(pages.last(), c.last) << c.page_height;
  }
}

TEST(Pagination, PagesAboveKeepTheirNumbersBelowLoseThemAndResetClears) {
  layout_test::laid_out r = layout_test::lay_out(
      "<body style='margin:0'><div id=a style='height:100px'></div><div id=b style='height:100px'>"
      "<div id=c style='height:50px'></div></div></body>",
      200, 1);
  html::view* v = r.view.ptr();
  html::element* root = r.doc.ptr();
  tool::array<html::page_range> pages;
  ASSERT_EQ(root->paginate_pages(v, {200, 100}, pages), 2);
  EXPECT_EQ(page_dump(root, {}), "| a:1-1 b:2-2 c:2-2");
  // The first page again: what lies below loses its pages, nothing above changes.
  gool::rect brk{0, 100, 0, 100};
  int count = 0;
  root->paginate(v, {0, 100}, brk, count, 1);
  EXPECT_EQ(page_dump(root, {}), "| a:1-1 b:0-0 c:2-2");
  root->reset_pagination(v);
  EXPECT_EQ(page_dump(root, {}), "| a:0-0 b:0-0 c:0-0");
}

// A box ending where the next page starts is on its own page only, a text block as a box, and
// an empty box at a page's top is that page's.
TEST(Pagination, ABoxEndingAtThePageEdgeStaysAbove) {
  layout_test::laid_out r = layout_test::lay_out(
      "<body style='margin:0'><div id=a style='height:100px'></div><p id=t style='margin:0;height:100px'>text</p>"
      "<div id=e style='height:0'></div><div id=b style='height:100px'></div></body>",
      200, 1);
  tool::array<html::page_range> pages;
  ASSERT_EQ(r.doc->paginate_pages(r.view.ptr(), {200, 100}, pages), 3);
  EXPECT_EQ(page_dump(r.doc.ptr(), {}), "| a:1-1 t:2-2 e:3-3 b:3-3");
}

// Cutting remembers, from one page to the next, which children and lines lie above and below:
// children out of document order (a negative margin, a float, a row of cells) and a paragraph's
// lines get the pages that asking every child and line on every page gives them.
TEST(Pagination, PagesCutInOneGoMatchEachPageCutAlone) {
  struct row {
    const char* name;
    const char* body;
  } rows[] = {
      {"a negative margin pulls the last child above the others",
       "<div style='height:150px'></div><div style='height:150px'></div><div style='height:40px;margin-top:-280px'></div>"
       "<div style='height:300px'></div>"},
      {"floats beside the flow",
       "<div style='float:left;width:50px;height:250px'></div><div style='height:120px'></div>"
       "<div style='height:120px;page-break-before:always'></div><div style='float:right;width:50px;height:30px'></div>"},
      {"a row of cells of unequal heights",
       "<div style='flow:horizontal'><div style='width:50px;height:260px'></div><div style='width:50px;height:90px'></div>"
       "<div style='width:50px;height:170px;page-break-inside:avoid'></div></div><div style='height:60px'></div>"},
      {"a paragraph over pages beside a float",
       "<div style='float:left;width:40px;height:180px'></div><p style='margin:0;font:16px DejaVu Sans;line-height:30px'>"
       "a<br>b<br>c<br>d<br>e<br>f<br>g<br>h<br>i<br>j<br>k</p><div style='height:50px;page-break-inside:avoid'></div>"},
      {"nested boxes with break rules",
       "<div><div style='height:70px'></div><div style='height:70px;page-break-after:always'></div></div>"
       "<div><div style='height:90px;page-break-inside:avoid'></div><div style='height:30px'></div></div>"},
  };
  const int h = 100;
  for (const row& c : rows) {
    layout_test::laid_out r = layout_test::lay_out(std::string("<body style='margin:0'>") + c.body + "</body>", 200, 1);
    html::view* v = r.view.ptr();
    html::element* root = r.doc.ptr();
    tool::array<html::page_range> pages;
    root->paginate_pages(v, {200, h}, pages);
    std::string at_once = every_page_number(root);
    // The same pages again, each asked on its own.
    root->reset_pagination(v);
    for (size_t i = 0; i < pages.length(); ++i) {
      int top = pages[i].start, bottom = top + h;
      gool::rect brk{0, bottom, 0, bottom};
      int count = 0, placed = 0;
      root->paginate_children(v, {top, bottom}, brk, count, int(i) + 1, placed);
      int end = brk.top > top && brk.top < bottom ? brk.top : bottom;
      EXPECT_EQ(end - 1, pages[i].end) << c.name << ", page " << i + 1;
    }
    root->layout->first_page = 1;
    root->layout->last_page = uint16_t(pages.length());
    EXPECT_EQ(every_page_number(root), at_once) << c.name;
  }
}

// Each page's pass starts at the first child that reaches it and stops below it, so a long
// document costs its pages plus its elements, not their product.
TEST(Pagination, ALongDocumentIsCutInBoundedTime) {
  std::string body;
  for (int i = 0; i < 2000; ++i) body += "<div style='height:50px'></div>";
  layout_test::laid_out r = layout_test::lay_out("<body style='margin:0'>" + body + "</body>", 200, 1);
  tool::array<html::page_range> pages;
  auto started = std::chrono::steady_clock::now();
  ASSERT_EQ(r.doc->paginate_pages(r.view.ptr(), {200, 100}, pages), html::max_pages);
  auto took = std::chrono::steady_clock::now() - started;
  EXPECT_LT(took, std::chrono::seconds(2));
  EXPECT_EQ(pages.last(), (html::page_range{99900, 99999}));
  html::element* body_box = nullptr;
  r.doc->visit_layout_children([&](html::element* c) {
    body_box = c;
    return true;
  });
  ASSERT_NE(body_box, nullptr);
  int i = 0, wrong = 0;
  body_box->visit_layout_children([&](html::element* c) {
    int page = i++ / 2 + 1;
    if (c->layout->first_page != page || c->layout->last_page != page) ++wrong;
    return false;
  });
  EXPECT_EQ(wrong, 0);
}

}  // namespace
