// Spell checking a subtree: each paragraph's visible text nodes (generated text included) go
// to the checker once until the paragraph's layout is dropped, and the spans it reports reach
// the mark hook cut to their node's text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "html/dom/element.h"
#include "html/dom/text.h"
#include "html/layout/layout_fixture.h"
#include "html/layout/spell_check.h"

namespace {

// Reports every "teh"; "overlong" reports a span running past the end of the text.
class spell_check_test_checker : public tool::spell_checker {
public:
  int calls = 0;
  void check(tool::wchars text, report misspelled) override {
    ++calls;
    std::u16string s(text.start, text.length);
    for (size_t at = s.find(u"teh"); at != std::u16string::npos; at = s.find(u"teh", at + 1))
      misspelled(uint32_t(at), 3, tool::wchars(u"the", 3));
    if (size_t at = s.find(u"overlong"); at != std::u16string::npos) misspelled(uint32_t(at), 100, {});
  }
};

std::vector<std::string> spell_check_run(html::view* v, html::element* root, spell_check_test_checker& checker) {
  std::vector<std::string> spans;
  auto mark = [&](html::text* n, uint32_t start, uint32_t length) {
    tool::ustring t = n->get_text();
    std::string out;
    for (uint32_t i = start; i < start + length; ++i) out += char(t[i]);
    spans.push_back(out);
  };
  html::spell_check_options options{&checker, mark};
  root->spell_check_subtree(v, options);
  return spans;
}

TEST(SpellCheck, ParagraphsOnceVisibleTextAndGeneratedText) {
  layout_test::laid_out r = layout_test::lay_out(
      "<style>p{margin:0} #g::before{content:'teh '}</style>"
      "<div id=root><p>teh cat and <b>teh</b> dog</p><p style='display:none'>teh hidden</p>"
      "<p><span style='visibility:hidden'>teh</span> shown overlong</p><p id=g>x</p></div>",
      400, 200);
  spell_check_test_checker checker;
  html::element* root = r.by_id(u"root");
  EXPECT_EQ(spell_check_run(r.view.ptr(), root, checker),
            (std::vector<std::string>{"teh", "teh", "overlong", "teh"}));
  int calls = checker.calls;
  EXPECT_GT(calls, 0);
  // Checked already: nothing until the layout goes.
  EXPECT_TRUE(spell_check_run(r.view.ptr(), root, checker).empty());
  EXPECT_EQ(checker.calls, calls);
  html::element* first = root->get_first_element_child();
  first->drop_layout(r.view.ptr());
  EXPECT_EQ(spell_check_run(r.view.ptr(), root, checker), (std::vector<std::string>{"teh", "teh"}));
}

TEST(SpellCheck, DeepTreesDoNotRecurse) {
  std::string markup;
  for (int i = 0; i < 2000; ++i) markup += "<span>";
  markup += "teh";
  layout_test::laid_out r = layout_test::lay_out("<p id=p>" + markup + "</p>", 400, 100);
  spell_check_test_checker checker;
  EXPECT_EQ(spell_check_run(r.view.ptr(), r.doc.ptr(), checker), (std::vector<std::string>{"teh"}));
}

}  // namespace
