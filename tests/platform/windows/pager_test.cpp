// The pager on the Direct2D application and the layer's virtual printer (A4 at 300 DPI): a
// three-page document cut into pages in its template (page numbers, totals, parity, where each
// element lies), the refusal inside a print view, and a remote page's pager, which loads no
// local template or document.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "api/asset_property.h"
#include "api/atom_intern.h"
#include "api/passport.h"
#include "html/behaviors/pager_ctl.h"
#include "html/dom/document.h"
#include "html/dom/selector_query.h"
#include "html/layout/layout_data.h"
#include "html/markup/attribute_names.h"
#include "html/style/style.h"
#include "html/view/print_view.h"
#include "platform/windows/print_target_cases.h"
#include "platform/windows/window_fixture.h"
#include "support/pdf_oracle.h"
#include "support/strings.h"
#include "support/temp_folder.h"
#include "winapi/print/printers_guard.h"
#include "tool/debug_output.h"

namespace mswin::testing {
namespace {

// A heading that starts a page, a table kept whole and a paragraph of thirty lines: the heading
// at the top makes no empty page before it, the paragraph runs from page 1 onto page 2 by its
// lines, and the table, which would cross the end of page 2, moves whole onto page 3.
const char* const pager_three_pages = R"(<html><head><title>Three pages</title><style>
  body { margin: 0; padding: 0; font-size: 0.25in; }
  h1 { margin: 0; height: 0.7in; page-break-before: always; background: #0000FF; }
  td { background: #FF0000; }
  p { margin: 0; line-height: 0.4in; }
  table { page-break-inside: avoid; height: 1.5in; }
</style></head><body>
<h1 id="alpha">Alpha</h1>
<p id="lines">L01<br>L02<br>L03<br>L04<br>L05<br>L06<br>L07<br>L08<br>L09<br>L10<br>L11<br>L12<br>L13<br>L14<br>L15<br>
L16<br>L17<br>L18<br>L19<br>L20<br>L21<br>L22<br>L23<br>L24<br>L25<br>L26<br>L27<br>L28<br>L29<br>L30</p>
<div id="spacer" style="height: 6in"></div>
<table id="cells"><tr><td>Cell</td></tr></table>
<p id="omega">Omega</p>
</body></html>)";

// A template of known geometry: the page frame 10 inches high, the footer below it.
const char* const pager_plain_template = R"(<html><head><style>
  body { margin: 0; padding: 0; }
  pageframe { display: block; height: 10in; }
</style></head><body><pageframe></pageframe>
<footer>Page <span id="page-no"></span> of <span id="total-pages"></span></footer></body></html>)";

// The diagnostics written while it lives.
class pager_diagnostics {
public:
  pager_diagnostics() : saved_(tool::get_debug_output()) { tool::set_debug_output(&record, this); }
  ~pager_diagnostics() { tool::set_debug_output(saved_.callback, saved_.parameter); }
  bool said(const std::string& text) const {
    for (const std::string& line : lines)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> lines;

private:
  static void record(void* self, unsigned, unsigned severity, const char16_t* text, unsigned length) {
    std::string line = std::to_string(severity) + ": ";
    for (unsigned i = 0; i < length; ++i) line += text[i] < 0x80 ? char(text[i]) : '?';
    static_cast<pager_diagnostics*>(self)->lines.push_back(line);
  }
  tool::debug_output saved_;
};

// The pager's behavior events as they bubble through the document: name and reason.
class pager_events : public html::ctl {
public:
  bool on_event(html::view*, html::element*, html::event& ev) override {
    int code = ev.get_type();
    if (!ev.is_sinking() && (code == 224 || code == 226 || code == 240))
      seen.push_back(test_support::ascii(ev.get_event_name()) + " " + std::to_string(ev.get_reason()));
    return false;
  }
  std::vector<std::string> seen;
};

class Pager : public WindowFixture {
protected:
  void SetUp() override {
    WindowFixture::SetUp();
    write("doc.htm", pager_three_pages);
    write("template.htm", pager_plain_template);
  }

  void write(const std::string& name, const std::string& text) { std::ofstream(folder.path() / name) << text; }
  std::string url(const std::string& name) const { return "file://" + (folder.path() / name).string(); }

  // A window of the current application showing the body; the pager element "p" once set-up
  // and loading have run.
  html::element* open(const std::string& body, bool remote = false) {
    write("page.htm", "<html><body>" + body + "</body></html>");
    gool::rect client{50, 40, 650, 440};
    window = application::instance()->create_frame_window(frame_window_params(client, true));
    windows.push_back(window->get_hwnd());
    window->set_window_rect(client, true);
    ShowWindow(window->get_hwnd(), SW_SHOW);
    EXPECT_TRUE(window->load_url(url("page.htm").c_str()));
    if (remote) window->get_document()->remote_origin = true;
    events = new pager_events();
    window->get_document()->attach_behavior(window.ptr(), events.ptr());
    for (int i = 0; i < 20; ++i) advance(20);
    return window->get_document()->find_by_id(tool::wchars(u"p"));
  }
  html::behavior::pager_ctl* open_three_pages() {
    return pager_of(open("<frame type=pager id=p page-template='template.htm' src='doc.htm'></frame>"));
  }
  static html::behavior::pager_ctl* pager_of(html::element* e) {
    return e ? static_cast<html::behavior::pager_ctl*>(e->find_behavior(tool::chars("pager"))) : nullptr;
  }
  // The text of the template's element after the page was prepared.
  static std::string template_text(html::behavior::pager_ctl* p, const char16_t* selector) {
    html::print_view* pv = p->print_view.ptr();
    html::element* e = html::select_first(pv, pv->get_document(), tool::wchars(selector), false, false);
    return e ? test_support::ascii(e->get_value_text(pv)) : "(none)";
  }
  // The page painted straight from the print view into an image of the size, the paper scaled
  // to it.
  tool::handle<gool::bitmap> page_painted(html::behavior::pager_ctl* p, int page, gool::size size) {
    gool::size paper = p->printer_page();
    gool::application* made = p->print_view->app.ptr();
    tool::handle<gool::bitmap> image = made->create_bitmap(size);
    {
      tool::handle<gool::graphics> g = made->create_bits_graphics(image.ptr(), 0xFFFFFFFF);
      g->scale({float(size.width) / float(paper.width), float(size.height) / float(paper.height)}, {0, 0});
      g->clip_box = {0, 0, paper.width, paper.height};
      p->print_view->graphics = g;
      p->prepare_page(page);
      p->print_view->paint(nullptr, false);
      p->print_view->graphics = nullptr;
    }
    return image;
  }
  static std::string root_attribute(html::behavior::pager_ctl* p, const char* name) {
    tool::ustring value;
    p->print_view->get_document()->attributes.try_get(html::attribute_id_of_cstr(name), value);
    return test_support::ascii(value);
  }

  winapi_test::temp_folder folder;
  tool::handle<mswin::window> window;
  tool::handle<pager_events> events;
};

TEST_F(Pager, CutsTheDocumentIntoThreePagesOfItsTemplate) {
  html::behavior::pager_ctl* p = open_three_pages();
  ASSERT_NE(p, nullptr);
  ASSERT_NE(p->print_target, nullptr) << "the virtual printer is the default";
  // A local file arrives while set-up runs: its pagination starts (sent) before the posted
  // "paginationready" is delivered, and ends (posted) after it.
  EXPECT_EQ(events->seen, (std::vector<std::string>{"paginationstart 0", "paginationready 0", "paginationend 3"}));
  const html::style* look = p->element_->get_style(window.ptr());
  EXPECT_EQ(test_support::ascii(look->padding[0].to_string()), "12px") << "the std-pager set";
  EXPECT_EQ(p->page_count(), 3);
  EXPECT_EQ(p->page, 1);
  ASSERT_NE(p->document, nullptr);

  // Where each element lies: its first and last page.
  struct place {
    const char16_t* id;
    int first, last;
  } places[] = {{u"alpha", 1, 1}, {u"lines", 1, 2}, {u"spacer", 2, 2}, {u"cells", 3, 3}, {u"omega", 3, 3}};
  for (const place& at : places) {
    html::element* e = p->document->find_by_id(tool::wchars(at.id));
    ASSERT_TRUE(e && e->has_layout_data()) << test_support::ascii(at.id);
    EXPECT_EQ(e->layout->first_page, at.first) << test_support::ascii(at.id);
    EXPECT_EQ(e->layout->last_page, at.last) << test_support::ascii(at.id);
  }
  for (int n : {1, 2, 3}) {
    p->prepare_page(n);
    EXPECT_EQ(template_text(p, u"footer"), "Page " + std::to_string(n) + " of 3");
    EXPECT_EQ(root_attribute(p, "page-no"), std::to_string(n));
    EXPECT_EQ(root_attribute(p, "page-parity"), n % 2 ? "odd" : "even");
  }
  p->prepare_page(4);
  EXPECT_EQ(root_attribute(p, "page-parity"), "even");
}

TEST_F(Pager, SetPageKeepsWithinThePages) {
  html::behavior::pager_ctl* p = open_three_pages();
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->page_count(), 3);
  struct step {
    int asked, page;
  } steps[] = {{2, 2}, {0, 1}, {-5, 1}, {3, 3}, {9, 3}};
  for (const step& s : steps) {
    EXPECT_TRUE(p->set_page(s.asked));
    EXPECT_EQ(p->page, s.page) << "asked " << s.asked;
  }
}

// Each page paints its own slice of the document into the page frame: the heading's blue
// only on page 1, the table's red only on page 3; a page that is none shows the top.
TEST_F(Pager, EachPageDrawsItsSliceOfTheDocument) {
  html::behavior::pager_ctl* p = open_three_pages();
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->page_count(), 3);
  gool::size paper = p->printer_page();
  const int width = paper.width / 10, height = paper.height / 10;
  struct sheet {
    int page;
    bool blue, red;
  } sheets[] = {{1, true, false}, {2, false, false}, {3, false, true}, {4, true, false}, {0, true, false}};  // none: the top
  for (const sheet& want : sheets) {
    tool::handle<gool::bitmap> image = page_painted(p, want.page, {width, height});
    bool blue = false, red = false;
    for (gool::argb px : image->pixels()) {
      blue |= px == 0xFF0000FF;
      red |= px == 0xFFFF0000;
    }
    EXPECT_EQ(blue, want.blue) << "page " << want.page;
    EXPECT_EQ(red, want.red) << "page " << want.page;
  }
}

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

// The older calls by name: what each answers, and what it leaves.
TEST_F(Pager, CallsByName) {
  html::behavior::pager_ctl* p = open_three_pages();
  ASSERT_NE(p, nullptr);
  using tool::value;
  auto text = [](const char16_t* t) { return value::make_string(tool::wchars(t)); };
  struct call {
    const char* name;
    std::vector<value> args;
    const char* answer;  // "-" not handled
  } calls[] = {
      {"pageNo", {}, "1"},
      {"pagesTotal", {}, "3"},
      {"pageNo", {value::make_int(9)}, "3"},
      {"pageNo", {value::make_int(0)}, "1"},
      {"pageNo", {value::make_int(-5)}, "1"},
      {"pageNo", {value::make_int(1), value::make_int(2)}, "-"},
      {"setDocumentName", {text(u"Report")}, "(unchanged)"},
      {"setPrinter", {text(u"no such printer")}, "(unchanged)"},
      {"setPrinter", {text(u"PDF")}, "true"},
      {"loadHtml", {value::make_int(5), text(u"about:blank")}, "bytes or string expected"},
      {"loadDocument", {text(u"missing.htm"), text(u"doc.htm")}, "loading template"},
      {"print", {value::make_int(5)}, "expecting array of page numbers"},
      {"noSuchCall", {}, "-"},
  };
  for (const call& c : calls) {
    value out = text(u"(unchanged)");
    bool handled = p->call_method_by_name(window.ptr(), p->element_, tool::chars(c.name), c.args.data(), c.args.size(), out);
    EXPECT_EQ(handled ? test_support::ascii(out.to_string()) : "-", c.answer) << c.name << " with " << c.args.size();
  }
  EXPECT_EQ(test_support::ascii(p->document_name), "Report");
  value out;
  ASSERT_TRUE(p->call_method_by_name(window.ptr(), p->element_, tool::chars("printers"), nullptr, 0, out));
  EXPECT_NE(test_support::ascii(out.to_string()).find("PDF"), std::string::npos);
  value html = text(u"<html><body><p>One short page</p></body></html>");
  value args[] = {html, text(u"about:blank")};
  ASSERT_TRUE(p->call_method_by_name(window.ptr(), p->element_, tool::chars("loadHtml"), args, 2, out));
  EXPECT_EQ(p->page_count(), 1) << "a document shorter than a page is one page";
}

// A new printer paginates again, once, at its own resolution; preparing a page at the same
// page size does not.
TEST_F(Pager, PaginatesAgainOnlyForANewPageSize) {
  winapi_test::printers_guard put_back;
  const winapi_testing::test_printer pdf{u"PDF", u"", u"", u"", 300, 300, 2100, 2970, 9, 75, 75};
  const winapi_testing::test_printer fine{u"Fine", u"", u"", u"", 600, 600, 2100, 2970, 9, 150, 150};
  winapi_testing::set_printers({pdf, fine}, u"PDF");
  html::behavior::pager_ctl* p = open_three_pages();
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->page_count(), 3);
  size_t seen = events->seen.size();
  p->prepare_page(2);
  for (int i = 0; i < 5; ++i) advance(20);
  EXPECT_EQ(events->seen.size(), seen) << "the same page size";
  tool::value name = tool::value::make_string(tool::wchars(u"Fine")), out;
  ASSERT_TRUE(p->call_method_by_name(window.ptr(), p->element_, tool::chars("setPrinter"), &name, 1, out));
  for (int i = 0; i < 5; ++i) advance(20);
  EXPECT_EQ(p->print_target->resolution.width, 600);
  EXPECT_EQ(p->page_count(), 3) << "the same inches at twice the dots";
  EXPECT_EQ(std::vector<std::string>(events->seen.begin() + long(seen), events->seen.end()),
            (std::vector<std::string>{"paginationstart 0", "paginationend 3"}));
}

// A template without a page frame loads, but takes no document.
TEST_F(Pager, ATemplateWithoutAPageFrameTakesNoDocument) {
  write("bare.htm", "<html><body><footer>No frame</footer></body></html>");
  html::behavior::pager_ctl* p = pager_of(open("<frame type=pager id=p page-template='bare.htm' src='doc.htm'></frame>"));
  ASSERT_NE(p, nullptr);
  ASSERT_NE(p->print_view->get_document(), nullptr);
  EXPECT_FALSE(p->load_document_url(tool::chars(url("doc.htm").c_str())));
  EXPECT_FALSE(p->load_document_html(window.ptr(), p->element_, tool::bytes(reinterpret_cast<const uint8_t*>("<p>x</p>"), 8),
                                     tool::chars("about:blank")));
  EXPECT_EQ(p->page_count(), 0);
  EXPECT_EQ(events->seen, (std::vector<std::string>{"paginationready 0"}));
}

// A document of more than a thousand pages is cut into the first thousand.
TEST_F(Pager, StopsAtAThousandPages) {
  std::string body;
  for (int i = 0; i < 1010; ++i) body += "<div style='page-break-before: always'>" + std::to_string(i) + "</div>";
  write("long.htm", "<html><body>" + body + "</body></html>");
  html::behavior::pager_ctl* p = pager_of(open("<frame type=pager id=p page-template='template.htm' src='long.htm'></frame>"));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->page_count(), 1000);
  p->prepare_page(1000);
  EXPECT_EQ(template_text(p, u"footer"), "Page 1000 of 1000");
}

// The pager's "content-style" sheet applies to the document it pages, named against the
// pager's document.
TEST_F(Pager, ContentStyleAppliesToThePagedDocument) {
  write("look.css", "#omega { height: 1.25in; }");
  html::behavior::pager_ctl* p = pager_of(
      open("<frame type=pager id=p page-template='template.htm' content-style='look.css' src='doc.htm'></frame>"));
  ASSERT_NE(p, nullptr);
  ASSERT_NE(p->document, nullptr);
  html::element* omega = p->document->find_by_id(tool::wchars(u"omega"));
  ASSERT_NE(omega, nullptr);
  EXPECT_EQ(test_support::ascii(omega->get_style(p->print_view.ptr())->height.to_string()), "1.25in");
}

// The script class's writable properties, set by name as native callers set them.
TEST_F(Pager, ScriptPropertiesSetByName) {
  html::behavior::pager_ctl* p = open_three_pages();
  ASSERT_NE(p, nullptr);
  trovex::om::iasset* asset = p;
  EXPECT_TRUE(trovex::om::set_asset_property(asset, "page", tool::value::make_int(9)));
  EXPECT_EQ(p->page, 3) << "kept within the pages";
  EXPECT_TRUE(trovex::om::set_asset_property(asset, "documentName", tool::value::make_string(tool::wchars(u"Report"))));
  EXPECT_EQ(test_support::ascii(p->document_name), "Report");
  EXPECT_FALSE(trovex::om::set_asset_property(asset, "pages", tool::value::make_int(1))) << "read-only";
  EXPECT_FALSE(trovex::om::set_asset_property(asset, "loadFile", tool::value::make_int(1))) << "a method";
}

TEST_F(Pager, TheBuiltInTemplateShowsTheDocumentsUrlAndPageNumbers) {
  html::behavior::pager_ctl* p = pager_of(open("<frame type=pager id=p src='doc.htm'></frame>"));
  ASSERT_NE(p, nullptr);
  // Its page frame is taller than the plain template's ten inches.
  EXPECT_EQ(p->page_count(), 2);
  p->prepare_page(2);
  EXPECT_EQ(template_text(p, u"footer"), "Page 2 of 2");
  EXPECT_NE(template_text(p, u"#document-url").find("/doc.htm"), std::string::npos);
}

TEST_F(Pager, IsNotCreatedInsideAPrintView) {
  write("nested.htm", "<html><body><pageframe></pageframe><frame type=pager id=inner></frame></body></html>");
  pager_diagnostics said;
  html::behavior::pager_ctl* p = pager_of(open("<frame type=pager id=p page-template='nested.htm'></frame>"));
  ASSERT_NE(p, nullptr);
  html::element* inner = p->print_view->get_document()->find_by_id(tool::wchars(u"inner"));
  ASSERT_NE(inner, nullptr);
  inner->ensure_style(p->print_view.ptr());
  EXPECT_EQ(pager_of(inner), nullptr);
  EXPECT_TRUE(said.said("2: behavior:pager cannot be created inside printint view"));
}

TEST_F(Pager, ARemotePagesPagerLoadsNoLocalFiles) {
  {
    pager_diagnostics said;
    html::behavior::pager_ctl* p =
        pager_of(open("<frame type=pager id=p page-template='template.htm' src='doc.htm'></frame>", true));
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(said.said("cannot load page template")) << "a local template";
    EXPECT_EQ(p->page_count(), 0);
  }
  html::behavior::pager_ctl* p = pager_of(open("<frame type=pager id=p src='doc.htm'></frame>", true));
  ASSERT_NE(p, nullptr);
  ASSERT_NE(p->print_view->get_document(), nullptr) << "the built-in template loads";
  EXPECT_TRUE(p->print_view->get_document()->is_remote()) << "with the pager's origin";
  EXPECT_EQ(p->document, nullptr) << "a local document";
  EXPECT_EQ(p->page_count(), 0);

  // Markup handed over by the page is paged, and held out of the template with its origin.
  tool::value args[] = {tool::value::make_string(tool::wchars(u"<html><body><p>Given</p></body></html>")),
                        tool::value::make_string(tool::wchars(u"about:blank"))};
  tool::value out;
  ASSERT_TRUE(p->call_method_by_name(window.ptr(), p->element_, tool::chars("loadHtml"), args, 2, out));
  ASSERT_NE(p->document, nullptr);
  EXPECT_EQ(p->page_count(), 1);
  EXPECT_TRUE(static_cast<html::document*>(p->document.ptr())->is_remote());
}

// The three-page document printed through each back end's print target.
class PagerPrinting : public Pager, public ::testing::WithParamInterface<print_target_case> {
protected:
  void SetUp() override {
    Pager::SetUp();
    if (!test_support::has_pdf_oracle() || !test_support::has_pdf_text_oracle())
      GTEST_SKIP() << "poppler-utils (pdfinfo, pdftotext) is not installed";
    winapi_testing::reset_printers();
    ASSERT_NE(start(GetParam().command_line), nullptr);
  }
  void TearDown() override {
    winapi_testing::reset_printers();
    Pager::TearDown();
  }

  html::behavior::pager_ctl* open_printed() {
    return pager_of(open("<frame type=pager id=p page-template='template.htm' src='doc.htm'></frame>"));
  }
  std::filesystem::path job(int n) const { return jobs.path() / ("velko-print-" + std::to_string(n) + ".pdf"); }
  size_t files_written() const {
    return size_t(std::distance(std::filesystem::directory_iterator(jobs.path()), std::filesystem::directory_iterator()));
  }

  // Calls the script class's method as a script does, through the class's passport.
  static tool::value script_call(html::behavior::pager_ctl* p, const char* name, const tool::value& arg) {
    trovex::om::iasset* asset = p;
    const trovex::om::passport* pp = asset->asset_class_def();
    tool::value out;
    for (uintptr_t i = 0; pp && i < pp->method_count; ++i)
      if (pp->methods[i].atom == engine_api::atom_intern(name)) pp->methods[i].function(asset, uintptr_t(1), &arg, &out);
    return out;
  }

  winapi_test::temp_folder jobs;
  winapi_test::environment_guard print_dir{"VELKO_PRINT_DIR", jobs.path().string()};
};

// Within half the range in every channel.
bool close_colors(uint32_t a, uint32_t b) {
  for (int shift = 0; shift < 32; shift += 8)
    if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 128) return false;
  return true;
}

// A sheet's words less its footer, which must say "Page N of 3".
std::vector<std::string> words_above_footer(const std::filesystem::path& file, int sheet, int page) {
  std::vector<std::string> words = test_support::page_words(file, sheet);
  const std::vector<std::string> footer{"Page", std::to_string(page), "of", "3"};
  EXPECT_GE(words.size(), footer.size()) << "sheet " << sheet;
  if (words.size() < footer.size()) return {};
  EXPECT_EQ(std::vector<std::string>(words.end() - 4, words.end()), footer) << "sheet " << sheet;
  words.resize(words.size() - 4);
  return words;
}

// Every page, in order, each with its own words once, on A4 under the document's title.
TEST_P(PagerPrinting, PrintsEveryPageWithItsWordsOnce) {
  html::behavior::pager_ctl* p = open_printed();
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->page_count(), 3);
  EXPECT_EQ(script_call(p, "print", tool::value::make_array(0)), tool::value::make_bool(true));
  test_support::pdf_facts facts = test_support::read_pdf(job(1));
  EXPECT_EQ(facts.pages, 3);
  EXPECT_EQ(facts.title, "Three pages");
  EXPECT_NE(facts.page_size.find("(A4)"), std::string::npos) << facts.page_size;

  std::vector<std::string> expected{"Alpha"}, printed;
  for (int i = 1; i <= 30; ++i) expected.push_back((i < 10 ? "L0" : "L") + std::to_string(i));
  expected.insert(expected.end(), {"Cell", "Omega"});
  std::vector<std::string> sheets[3];
  for (int n = 1; n <= 3; ++n) {
    sheets[n - 1] = words_above_footer(job(1), n, n);
    printed.insert(printed.end(), sheets[n - 1].begin(), sheets[n - 1].end());
  }
  EXPECT_EQ(printed, expected);
  ASSERT_FALSE(sheets[1].empty()) << "the paragraph runs on to the second page";
  EXPECT_EQ(sheets[2], (std::vector<std::string>{"Cell", "Omega"}));

  // Each printed page looks as the preview paints it, but for the edges of glyphs: it differs
  // from its own page's painting in a small share of its pixels, and in less than half as many
  // as from any other page's. Inside the printable area: a device context clips to it, as the
  // printer cannot reach the quarter inch around it.
  constexpr int dead_zone = 24;
  test_support::page_pixels sheets_seen[3];
  for (int n = 1; n <= 3; ++n) sheets_seen[n - 1] = test_support::page_image(job(1), n, 96);
  const test_support::page_pixels& first_sheet = sheets_seen[0];
  ASSERT_GT(first_sheet.width, 2 * dead_zone);
  tool::handle<gool::bitmap> previews[3];
  for (int n = 1; n <= 3; ++n) previews[n - 1] = page_painted(p, n, {first_sheet.width, first_sheet.height});
  auto differing = [&](const test_support::page_pixels& sheet, gool::bitmap& preview) {
    size_t differ = 0;
    for (int y = dead_zone; y < sheet.height - dead_zone; ++y)
      for (int x = dead_zone; x < sheet.width - dead_zone; ++x) differ += !close_colors(sheet.at(x, y), preview.row(y)[size_t(x)]);
    return differ;
  };
  const size_t area = size_t(first_sheet.width - 2 * dead_zone) * size_t(first_sheet.height - 2 * dead_zone);
  for (int n = 1; n <= 3; ++n) {
    SCOPED_TRACE(n);
    const test_support::page_pixels& sheet = sheets_seen[n - 1];
    ASSERT_EQ(sheet.width, first_sheet.width);
    ASSERT_EQ(sheet.height, first_sheet.height);
    size_t own = differing(sheet, *previews[n - 1]);
    EXPECT_LT(own, area / 200);
    for (int other = 1; other <= 3; ++other)
      if (other != n) EXPECT_LT(2 * own, differing(sheet, *previews[other - 1])) << "against page " << other;
  }
}

// The pages a list chooses, in its order; and the job's name.
TEST_P(PagerPrinting, PrintsTheChosenPagesUnderTheJobsName) {
  html::behavior::pager_ctl* p = open_printed();
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->page_count(), 3);
  const int32_t three_one[] = {3, 1}, two_nine_three[] = {2, 9, 3};
  struct list_case {
    const char* name;
    tool::value pages;
    std::vector<int> sheets;  // the page each sheet shows, 0 for an empty sheet
  } cases[] = {
      {"pages 3 and 1", tool::value::make_int_array({three_one, 2}), {3, 1}},
      // The job ends at the number that is no page: its sheet stays empty.
      {"a number past the last page", tool::value::make_int_array({two_nine_three, 3}), {2, 0}},
      {"no list: every page", tool::value::make_int(5), {1, 2, 3}},
  };
  int n = 0;
  for (const list_case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(p->print(c.pages));
    std::filesystem::path file = job(++n);
    ASSERT_EQ(test_support::read_pdf(file).pages, int(c.sheets.size()));
    for (size_t sheet = 0; sheet < c.sheets.size(); ++sheet)
      if (c.sheets[sheet])
        words_above_footer(file, int(sheet) + 1, c.sheets[sheet]);
      else
        EXPECT_TRUE(test_support::page_words(file, int(sheet) + 1).empty());
  }

  p->document_name = u"Report";
  ASSERT_TRUE(p->print(tool::value()));
  EXPECT_EQ(test_support::read_pdf(job(++n)).title, "Report");
  p->document_name = {};
  tool::value args[] = {tool::value::make_string(tool::wchars(u"<html><body><p>Untitled</p></body></html>")),
                        tool::value::make_string(tool::wchars(u"about:blank"))};
  tool::value out;
  ASSERT_TRUE(p->call_method_by_name(window.ptr(), p->element_, tool::chars("loadHtml"), args, 2, out));
  ASSERT_TRUE(p->call_method_by_name(window.ptr(), p->element_, tool::chars("print"), nullptr, 0, out));
  EXPECT_EQ(test_support::read_pdf(job(++n)).title, "Trovex Doc");
}

// A job that fails answers false and leaves no file.
TEST_P(PagerPrinting, AFailedJobAnswersFalseAndLeavesNoFile) {
  struct failure_case {
    const char* name;
    void (*before_open)();
    void (*before_print)();
    bool device_context_only;
  } cases[] = {
      {"no printer", [] { winapi_testing::set_printers({}, u""); }, [] {}, false},
      {"a job that cannot start", [] {}, [] { winapi_testing::fail_print_call("StartDocW"); }, true},
      {"a file that cannot be written", [] {}, [] { winapi_testing::fail_print_call("write"); }, false},
  };
  for (const failure_case& c : cases) {
    if (c.device_context_only && !GetParam().device_context) continue;
    SCOPED_TRACE(c.name);
    winapi_testing::reset_printers();
    c.before_open();
    html::behavior::pager_ctl* p = open_printed();
    ASSERT_NE(p, nullptr);
    c.before_print();
    EXPECT_EQ(script_call(p, "print", tool::value()), tool::value::make_bool(false));
    EXPECT_EQ(files_written(), 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, PagerPrinting, print_target_cases(), print_target_case_name);

}  // namespace
}  // namespace mswin::testing
