// Include elements served by a view of the test's own.
#include <gtest/gtest.h>

#include <string>

#include "html/markup/istream.h"
#include "html/markup/request.h"
#include "html/markup/tree_builder.h"
#include "markup_fixture.h"

namespace {

using markup_test::parse_markup;
using markup_test::serving_view;

// One parse of the markup and the tree expected from it. The name is only shown when the case
// fails.
struct include_case {
  const char* name;
  const char* markup;
  const char* tree;
};

TEST(Includes, load_their_source_or_keep_their_fallback) {
  tool::handle<serving_view> v(new serving_view());
  // The media cases below are decided against these variables: screen holds, print does not.
  v->init_media_vars();
  v->sources["http://x/part.htm"] = "<b>part</b>";
  v->sources["http://x/empty.htm"] = "";
  // An include that loads is replaced by its source, and its fallback is skipped up to the
  // matching end tag, nested includes counted. One that does not load stays as an element, and its
  // end tag does not close it, so "after" lands inside. An empty source counts as not loaded. A
  // self-closed include that fails leaves nothing at all. An empty or invalid media attribute does
  // not prevent loading.
  const include_case cases[] = {
      {"loaded", "<include src=part.htm>fallback</include>after", "b(\"part\") \"after\""},
      {"nested fallback skipped", "<include src=part.htm>a<include src=z>b</include>c</include>d", "b(\"part\") \"d\""},
      {"missing", "<include src=missing.htm>fallback</include>after",
       "include[src=\"missing.htm\"](\"fallback\" \"after\")"},
      {"empty source", "<div><include src=empty.htm>f</include></div>", "div(include[src=\"empty.htm\"](\"f\"))"},
      {"no source", "<include>f</include>", "include(\"f\")"},
      {"self-closed", "<include src=part.htm/>x", "b(\"part\") \"x\""},
      {"self-closed missing", "<include src=missing.htm/>x", "\"x\""},
      {"media true", "<include src=part.htm media=screen/>", "b(\"part\")"},
      {"media false", "<include src=part.htm media=print>f</include>", "include[src=\"part.htm\"][media=\"print\"](\"f\")"},
      {"media empty", "<include src=part.htm media=''/>", "b(\"part\")"},
      {"media invalid", "<include src=part.htm media='screen and ('/>", "b(\"part\")"},
      {"media with a variable", "<include src=part.htm media='engine-version-major >= 5'/>", "b(\"part\")"},
  };
  for (const include_case& c : cases) {
    markup_test::parsed p = parse_markup(c.markup, v.ptr());
    EXPECT_EQ(p.tree, c.tree) << c.name;
  }
}

TEST(Includes, a_request_names_the_document_and_resolves_against_the_included_source) {
  tool::handle<serving_view> v(new serving_view());
  v->sources["http://x/dir/sub/a.htm"] = "<i>a</i><include src=b.htm/>";
  v->sources["http://x/dir/sub/b.htm"] = "<u>b</u>";
  markup_test::parsed p = parse_markup("<include src=\"sub/a.htm\"/>", v.ptr(), "http://x/dir/page.htm");
  EXPECT_EQ(p.tree, "i(\"a\") u(\"b\")");
  EXPECT_EQ(v->served, (std::vector<std::string>{"http://x/dir/sub/a.htm", "http://x/dir/sub/b.htm"}));
  // The nested request, too, names the document as its requester, not an element of the included
  // source.
  EXPECT_EQ(v->requesters, (std::vector<html::element*>{p.doc.ptr(), p.doc.ptr()}));
}

TEST(Includes, without_a_view_the_fallback_stays) {
  EXPECT_EQ(parse_markup("<include src=part.htm>f</include>").tree, "include[src=\"part.htm\"](\"f\")");
}

TEST(Includes, included_sources_read_their_own_byte_order_marks) {
  tool::handle<serving_view> v(new serving_view());
  v->sources["http://x/u8.htm"] = "\xEF\xBB\xBF<i>\xC3\xA9</i>\n\n";
  // The length is given because the string holds zero bytes, at which a plain literal would end.
  // The twenty bytes are the mark, three units for the start tag, the pair D83D DE00 and four
  // units for the end tag.
  v->sources["http://x/u16.htm"] = std::string("\xFF\xFE<\0u\0>\0\x3D\xD8\x00\xDE<\0/\0u\0>\0", 20);
  // The page is windows-1252: its own bytes read so before and after the includes.
  std::string page = "<meta charset=windows-1252>\xE9<include src=u8.htm/>\xE9<include src=u16.htm/>\xE9";
  markup_test::debug_capture capture;
  markup_test::parsed p = parse_markup(page + "\n<p><p>", v.ptr());
  // Text runs on across the end of an included source.
  EXPECT_EQ(p.tree, "\"é\" i(\"é\") \"\n\né\" u(\"😀\") \"é\n\" p p");
  ASSERT_EQ(capture.lines.size(), 1u);
  EXPECT_EQ(capture.lines[0], "0 1: <p> element is not allowed at (http://x/page.htm(2))\n");
}

TEST(Includes, cycles_show_an_error_paragraph) {
  tool::handle<serving_view> v(new serving_view());
  // The page is served here, yet its text must not appear: the document's own URL already counts
  // as being read.
  v->sources["http://x/page.htm"] = "<i>never</i>";
  EXPECT_EQ(parse_markup("<include src=page.htm/>", v.ptr()).tree,
            "p[style=\"color:red\"](\"ERROR: cyclic INCLUDE of url http://x/page.htm\")");
  v->sources["http://x/b.htm"] = "<i>b</i><include src=b.htm/>";
  // The page's include of b.htm is read, and so is the first include of b.htm within itself. The
  // third is taken for a cycle, hence two i elements before the error.
  EXPECT_EQ(parse_markup("<include src=b.htm/>", v.ptr()).tree,
            "i(\"b\") i(\"b\") p[style=\"color:red\"](\"ERROR: cyclic INCLUDE of url http://x/b.htm\")");
}

// Serves every URL under the prefix with includes of longer URLs (never a cycle).
class fanning_view : public serving_view {
public:
  // How many includes each served source contains.
  int fan = 1;
  bool serve_request(html::request* r) override {
    std::string url(r->url.c_str(), r->url.length());
    std::string body = "<i>.</i>";
    // Each include adds a letter to the last part of the URL, so with a fan of 3 the source n asks
    // for na, nb and nc, and na asks for naa, nab and nac. No URL comes up twice, which leaves
    // only the limits to stop the parse.
    for (int i = 0; i < fan; ++i) body += "<include src=\"" + url.substr(url.rfind('/') + 1) + char('a' + i) + "\"/>";
    r->data.assign(tool::bytes(reinterpret_cast<const uint8_t*>(body.data()), body.size()));
    r->done = 1;
    ++count;
    return true;
  }
  // The number of requests answered, which the test compares with the limits.
  int count = 0;
};

TEST(Includes, ever_new_urls_nest_only_so_deep_and_a_parse_loads_only_so_many) {
  {
    tool::handle<fanning_view> v(new fanning_view());
    markup_test::parsed p = parse_markup("<include src=n/>", v.ptr());
    // With one include in each source the chain stops at the depth limit. The view is not asked
    // for the source beyond it, and the error has the wording of a cycle though no URL was
    // repeated.
    EXPECT_EQ(v->count, int(html::istream::max_include_depth));
    EXPECT_NE(p.tree.find("ERROR: cyclic INCLUDE of url http://x/n"), std::string::npos);
  }
  {
    tool::handle<fanning_view> v(new fanning_view());
    // Three includes in each source make 1, 3, 9, 27 and so on at each level, so here the total
    // for one parse is the limit that is reached, and it is reported as a warning.
    v->fan = 3;
    markup_test::debug_capture capture(1);
    markup_test::parse_large_markup("<include src=n/>", v.ptr());
    EXPECT_EQ(v->count, int(html::istream::max_includes));
    ASSERT_FALSE(capture.lines.empty());
    // Only the start is compared, since the URL goes on with the letters of whichever include was
    // refused first.
    EXPECT_EQ(capture.lines[0].rfind("0 1: too many included sources, <include> of http://x/n", 0), 0u)
        << capture.lines[0];
  }
}

// The comment and the blank of the included source come before the html tag, but that tag is still
// taken as the root's. Neither of them shows up in the tree.
TEST(Includes, before_the_root_tag_do_not_decide_it) {
  tool::handle<serving_view> v(new serving_view());
  v->sources["http://x/head.htm"] = "<!-- from the include --> ";
  markup_test::parsed p = parse_markup("<include src=head.htm/><html lang=en><p>x", v.ptr());
  EXPECT_TRUE(p.has_root_tag);
  EXPECT_EQ(p.tree, "p(\"x\")");
}

}  // namespace
