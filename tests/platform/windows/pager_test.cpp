// The pager on the Direct2D application and the layer's virtual printer (A4 at 300 DPI): a
// three-page document cut into pages in its template (page numbers, totals, parity, where each
// element lies), the calls by name, the refusal inside a print view, and a remote page's pager,
// which loads no local template or document.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/asset_property.h"
#include "html/layout/layout_data.h"
#include "html/style/style.h"
#include "platform/windows/pager_fixture.h"
#include "winapi/print/printers_guard.h"
#include "tool/debug_output.h"

namespace mswin::testing {
namespace {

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
}  // namespace
}  // namespace mswin::testing
