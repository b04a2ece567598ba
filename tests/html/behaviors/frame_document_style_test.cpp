// What a frame gives its documents besides their markup: the "content-style" sheet and its
// media variables, which come ahead of the view's and reach the hosted document's queries.
#include <gtest/gtest.h>

#include <string>

#include "frame_page.h"
#include "html/markup/markup_fixture.h"

namespace {

using frame_test::frame_page;
using frame_test::page_host;

// A host object serves pages and sheets from a map keyed by address, and a frame page loads a main
// document whose frame shows one of them. Every test then reads the width of the element "a"
// inside the hosted document, which tells which rule won: 10 for the document's own sheet, 77 for
// its media query, 123 for the content-style sheet. The same width is read again after media
// variables are set, carried to another document and cleared.
const std::string style_base = "file:///app/";
// Both rules have the same selector, so the later one wins as soon as the variable "wide" is true.
const std::string page_with_wide_query = "<style>#a { width: 10px } @media wide { #a { width: 77px } }</style><p id=a>a</p>";

// Settles first, so callers can change something and read the width at once. A missing element
// gives -1, which no test expects.
int hosted_a_width(frame_page& p) {
  p.settle();
  html::element* a = p.hosted(u"f")->find_by_id_in_subtree(u"a", false, true);
  return a ? a->get_size().width : -1;
}

TEST(FrameDocumentStyle, ContentStyleComesAfterTheDocumentsOwnSheets) {
  struct style_case {
    const char* name;
    const char* frame;
    int width;
  } cases[] = {
      {"a sheet with a byte-order mark", "<frame id=f src=a.htm content-style=look.css></frame>", 123},
      {"the setting as a style variable", "<frame id=f src=a.htm style='var(content-style): \"look.css\"'></frame>", 123},
      {"a sheet that is not there", "<frame id=f src=a.htm content-style=gone.css></frame>", 10},
      {"no setting", "<frame id=f src=a.htm></frame>", 10},
  };
  for (const style_case& c : cases) {
    markup_test::debug_capture quiet;
    tool::handle<page_host> host(new page_host());
    // The sheet starts with the three bytes of a UTF-8 byte-order mark. Were they read as text,
    // they would join the selector, "#a" would not match and the width would stay 10.
    host->pages = {{style_base + "a.htm", page_with_wide_query}, {style_base + "look.css", "\xEF\xBB\xBF#a { width: 123px }"}};
    frame_page p(*host, style_base + "main.htm", c.frame);
    EXPECT_EQ(hosted_a_width(p), c.width) << c.name;
  }
}

TEST(FrameDocumentStyle, ARemoteContainersContentStyleReachesNoLocalFile) {
  markup_test::debug_capture quiet;
  tool::handle<page_host> host(new page_host());
  host->pages = {{"https://example.org/a.htm", page_with_wide_query}, {style_base + "look.css", "#a { width: 123px }"}};
  frame_page p(*host, "https://example.org/main.htm", "<frame id=f src=a.htm content-style='file:///app/look.css'></frame>");
  EXPECT_EQ(hosted_a_width(p), 10);
  // The width alone could not tell a sheet that was ignored from one never asked for. The host
  // does hold the file, so the count shows that no request was made.
  EXPECT_EQ(host->count(style_base + "look.css"), 0);
}

TEST(FrameDocumentStyle, MediaVariablesReachTheHostedDocumentsQueries) {
  tool::handle<page_host> host(new page_host());
  host->pages = {{style_base + "a.htm", page_with_wide_query}, {style_base + "b.htm", page_with_wide_query}};
  frame_page p(*host, style_base + "main.htm", "<frame id=f src=a.htm></frame>");
  html::behavior::frame_ctl* f = p.frame(u"f");
  EXPECT_EQ(hosted_a_width(p), 10);
  tool::value wide = tool::value::make_map();
  wide.set_map_item(tool::value::make_string(tool::wchars(u"wide")), tool::value::make_bool(true));
  f->set_media_vars(p.view.ptr(), p.at(u"f"), wide, false);
  EXPECT_EQ(hosted_a_width(p), 77);
  // A later document of the frame sees them too; the view's own variables do not have them.
  p.view->set_element_value(p.at(u"f"), tool::value::make_string(tool::wchars(u"b.htm")));
  EXPECT_EQ(hosted_a_width(p), 77);
  EXPECT_FALSE(p.view->get_media_vars().exists(tool::ustring(u"wide")));
  // An empty map with true as the last argument removes "wide" instead of merging nothing into the
  // old set, and the hosted document falls back from 77 to 10 without a reload.
  f->set_media_vars(p.view.ptr(), p.at(u"f"), tool::value::make_map(), true);
  EXPECT_EQ(f->media_vars.size(), 0u);
  EXPECT_EQ(hosted_a_width(p), 10);
}

}  // namespace
