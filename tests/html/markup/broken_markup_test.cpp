// Markup that is broken, deep or huge: it parses without a crash or a hang, into a sound tree,
// in time that grows linearly with its size.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "html/dom/document.h"
#include "html/dom/text.h"
#include "html/markup/attribute_names.h"
#include "html/markup/tags.h"
#include "tool/text/text_ops.h"
#include "markup_fixture.h"
#include "support/thread_cpu_time.h"

namespace {

using markup_test::parse_markup;
using test_support::thread_cpu_seconds;

// The loader parses inside a mutation scope, which takes every change: so does this view.
class markup_loading_view : public html::view {
public:
  bool defer_to_mutation_scope(html::element*, int) override { return false; }
};

std::string repeat(const std::string& s, int n) {
  std::string out;
  out.reserve(s.size() * size_t(n));
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

size_t depth_of(html::element* root) {
  size_t depth = 0;
  for (html::node* n = root; n && n->is_element();) {
    auto* e = static_cast<html::element*>(n);
    if (e->child_count() == 0) break;
    n = e->child(e->child_count() - 1).ptr();
    ++depth;
  }
  return depth;
}

struct deep_case {
  const char* name;
  std::string markup;
  size_t depth;  // of the last branch
};

// Parses each case in the view, within a time that only linear work can keep to under the
// sanitizers, and checks the depth of its last branch. The time is this thread's CPU time, so
// that a loaded machine does not fail the test.
void expect_linear(std::initializer_list<deep_case> cases) {
  markup_test::debug_capture quiet(0);
  tool::handle<markup_loading_view> v(new markup_loading_view());
  for (const deep_case& c : cases) {
    double started = thread_cpu_seconds();
    markup_test::parsed p = markup_test::parse_large_markup(c.markup, v.ptr());
    double seconds = thread_cpu_seconds() - started;
    EXPECT_LT(seconds, 20.0) << c.name;
    EXPECT_EQ(depth_of(p.doc.ptr()), c.depth) << c.name;
  }
}

constexpr int deep = 100000;

TEST(BrokenMarkup, deep_nesting_then_stray_end_tags) {
  expect_linear({{"nested, then stray end tags", repeat("<div>", deep) + repeat("</p>", deep), size_t(deep)}});
}

TEST(BrokenMarkup, deep_nesting_then_list_items) {
  expect_linear({{"nested, then list items", repeat("<div>", deep) + repeat("<li>x", deep), size_t(deep) + 2}});
}

TEST(BrokenMarkup, deep_nesting_then_cells) {
  expect_linear({{"nested, then cells", repeat("<div>", deep) + repeat("<td>x", deep), size_t(deep) + 4}});
}

TEST(BrokenMarkup, deep_nesting_of_other_kinds) {
  constexpr int n = deep / 5;
  expect_linear({
      {"nested, then closed", repeat("<div>", n) + repeat("</div>", n) + "x", 1},
      {"nested inline, then stray end tags and text", repeat("<b>", n) + repeat("</p>x", 1000), size_t(n) + 3000 + 1},
      {"nested tables, then text", repeat("<table>", n) + repeat("x", 10), size_t(n)},
      {"nested spans and blocks", repeat("<span><div>", n / 2), size_t(n)},
  });
}

TEST(BrokenMarkup, unclosed_constructs_of_every_kind) {
  const char* openers[] = {"<div>", "<p>", "<b class=x>", "<table>", "<tr>", "<td>", "<ul>", "<li>", "<dl>", "<dd>",
                           "<select>", "<option>", "<template>", "<svg>", "<include>", "<plaintext>", "<textarea>",
                           "<script>", "<style>", "<!--", "<![CDATA[", "<?x", "<!DOCTYPE", "<a href='", "<(x",
                           "&amp", "<!ENTITY e '", "</", "<"};
  std::string all;
  for (const char* o : openers) {
    std::string markup = std::string("text") + o + "more";
    parse_markup(markup);
    all += o;
    all += "t";
  }
  tool::handle<markup_loading_view> v(new markup_loading_view());
  markup_test::debug_capture quiet(0);
  parse_markup(all, v.ptr());
  parse_markup(all + all, nullptr);
}

TEST(BrokenMarkup, huge_values_texts_and_comments) {
  const size_t size = 2u << 20;
  std::string big(size, 'v');
  markup_test::parsed p =
      markup_test::parse_large_markup("<p title=\"" + big + "\" alt=" + big + ">" + big + "<!--" + big + "-->", nullptr);
  html::element* para = p.doc->get_first_element_child();
  ASSERT_TRUE(para);
  EXPECT_EQ(para->attributes.get(html::attribute_id_of(tool::string("title"))).length(), size);
  EXPECT_EQ(para->child_count(), int(size / 32767) + 2);
}

TEST(BrokenMarkup, invalid_bytes_in_every_encoding) {
  std::mt19937 random(4);
  const char* charsets[] = {"utf-8", "windows-1251", "shift_jis", "big5", "gbk", "euc-kr", "koi8-r", "system", "oem"};
  for (int round = 0; round < 60; ++round) {
    std::string bytes(200 + random() % 300, '\0');
    for (char& b : bytes) b = char(random() % 3 == 0 ? "<>&/ =\"'!-"[random() % 10] : random());
    const char* charset = charsets[round % std::size(charsets)];
    markup_test::debug_capture quiet(0);
    parse_markup(std::string("<meta charset=") + charset + ">" + bytes);
    parse_markup("\xFF\xFE" + bytes);
    parse_markup("\xEF\xBB\xBF" + bytes);
  }
}

TEST(BrokenMarkup, declared_entities_add_text_within_a_budget) {
  // Ten declarations of ten references each would ask for ten billion characters: in the
  // markup, and in an SVG document's DOCTYPE subset.
  std::string declarations = "<!ENTITY e0 \"0123456789\">";
  for (int i = 1; i < 10; ++i)
    declarations += "<!ENTITY e" + std::to_string(i) + " \"" + repeat("&e" + std::to_string(i - 1) + ";", 10) + "\">";
  for (bool svg : {false, true}) {
    SCOPED_TRACE(svg);
    std::string markup = svg ? "<!DOCTYPE svg [" + declarations + "]><svg><text>" + repeat("&e5;", 10) + "</text></svg>"
                             : declarations + "<p>" + repeat("&e5;", 10) + "</p>";
    markup_test::parsed p = parse_markup(markup, nullptr, svg ? "http://x/a.svg" : "http://x/page.htm", svg);
    size_t budget = markup.size() * 10 + (1u << 20);
    std::string text(tool::to_utf8_bom(p.doc->get_text(), false).c_str());
    EXPECT_LE(text.size(), budget);
    // Past the budget a reference stays as it was written.
    EXPECT_NE(text.find("&e5;"), std::string::npos);
  }
}

}  // namespace
