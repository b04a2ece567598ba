// The element content entries: HTML written out and parsed back to the same tree, escaping,
// texts, attributes, computed and runtime style, HTML fragments put in place, and state bits.
#include <gtest/gtest.h>

#include <functional>

#include "api/entry_frame.h"
#include "api_fixture.h"

namespace {

using api_test::ApiFixture;
using api_test::received;

// The page gathers what a writer can get wrong: entities, a no-break space, single-quoted,
// unquoted and empty attributes, li and td left unclosed, void elements, a four-byte UTF-8
// character, a comment, and script text holding < and &&.
const char* const fixture_page =
    "<html><head><title>T &amp; t</title><style>p > b { color: red }</style></head>"
    "<body class=\"main page\" data-x=''><h1 id=top title='say \"hi\"'>Head&lt;line&gt;</h1>"
    "<p>one&nbsp;two <b>bold</b> <i>it</i> \xF0\x9F\x98\x80 and \xC3\xA9</p><!-- a note -->"
    "<ul><li>a<li>b<ol><li>c</ol></ul><br><img src=x.png alt=pic><input value=v disabled>"
    "<table><tr><td>1<td>2</table><script>if (a < b && c) {}</script></body></html>";

class ElementContentEntries : public ApiFixture {
protected:
  // A nonzero outer includes the element's own tag, and zero gives its content alone. The checks
  // are EXPECT because ASSERT cannot be used in a function that returns a value, so the empty case
  // has to be guarded before indexing.
  std::string serialized(trovex_handle e, int32_t outer) {
    received r;
    EXPECT_EQ(api->element_serialize(e, outer, received::take_narrow, &r), 0);
    EXPECT_EQ(r.calls(), 1u);
    return r.narrow.empty() ? std::string() : r.narrow[0];
  }
  // The tree below the node as text, walked through the table: kinds, tags, attributes, texts.
  std::string tree_of(trovex_handle node, int depth = 0) {
    // Two spaces for each level, so a node that ends up under another parent changes the text even
    // when its own line is the same.
    std::string out(size_t(depth) * 2, ' ');
    // 9 is neither element (0) nor text (1), so a call that leaves kind unwritten is not walked as
    // an element.
    uint32_t kind = 9;
    api->node_kind(node, &kind);
    if (kind != 0) {
      received r;
      api->node_text_to_callback(node, received::take_wide, &r);
      std::u16string t = r.wide.empty() ? u"" : r.wide[0];
      // The text is cut to the low byte of each UTF-16 unit, with the count of units in front.
      // U+1F600 is D83D DE00 and adds 2 to the count. The result is meant for comparing two trees,
      // not for reading the text back.
      return out + (kind == 1 ? "text " : "comment ") + std::to_string(t.size()) + ":" +
             std::string(t.begin(), t.end()) + "\n";
    }
    received tag;
    api->element_tag_to_callback(node, received::take_narrow, &tag);
    out += tag.narrow[0];
    uint32_t attributes = 0;
    api->element_attribute_count(node, &attributes);
    // Attributes are written in index order, so a changed order counts as a different tree.
    for (uint32_t i = 0; i < attributes; ++i) {
      received name, value;
      api->element_attribute_name_at(node, i, received::take_narrow, &name);
      api->element_attribute_value_at(node, i, received::take_wide, &value);
      out += " " + name.narrow[0] + "=" + std::string(value.wide[0].begin(), value.wide[0].end());
    }
    out += "\n";
    uint32_t children = 0;
    api->node_child_count(node, &children);
    for (uint32_t i = 0; i < children; ++i) {
      trovex_handle child = 0;
      api->node_child_at(node, i, &child);
      // Children follow their parent in document order, one level deeper.
      out += tree_of(child, depth + 1);
    }
    return out;
  }
  trovex_handle root() {
    trovex_handle r = 0;
    api->window_root_element(window->get_hwnd(), &r);
    return r;
  }
};

TEST_F(ElementContentEntries, HtmlOfAPageParsesBackToTheSameTree) {
  ASSERT_TRUE(show(fixture_page));
  // Both strings are taken before show() replaces the page, and root() is asked again afterwards
  // because the new document has its own root.
  std::string first_tree = tree_of(root());
  std::string html = serialized(root(), 1);
  ASSERT_TRUE(show(html));
  EXPECT_EQ(tree_of(root()), first_tree) << html;
  // Equal trees could still be written differently, so the markup is compared as well: writing the
  // parsed output again must give the same bytes.
  EXPECT_EQ(serialized(root(), 1), html) << "stable once written";
}

TEST_F(ElementContentEntries, WrittenMarkup) {
  ASSERT_TRUE(show(fixture_page));
  std::string html = serialized(root(), 1);
  struct piece {
    const char* text;
  };
  // Each piece is searched for on its own, so a failure names the rule that broke. They cover
  // quotes inside an attribute, text escapes, the no-break space, self-closed void elements and
  // raw text in script and style.
  const piece expected[] = {
      {"<h1 id=\"top\" title=\"say &quot;hi&quot;\">Head&lt;line&gt;</h1>"},
      {"one&nbsp;two"},
      {"\xF0\x9F\x98\x80 and \xC3\xA9"},  // a character past U+FFFF as one UTF-8 sequence
      {"<br/>"},
      {"<img src=\"x.png\" alt=\"pic\"/>"},
      {" disabled"},
      {"data-x"},
      {"if (a < b && c) {}"},  // raw text as it is
      {"p > b { color: red }"},
  };
  for (const piece& p : expected) EXPECT_NE(html.find(p.text), std::string::npos) << p.text << "\n" << html;
  // data-x was found above, so the missing "data-x=" shows that the attribute is there without a
  // value, not that it was dropped.
  EXPECT_EQ(html.find("data-x="), std::string::npos) << "an empty value is a bare name";
  EXPECT_EQ(html.find("disabled="), std::string::npos);
  trovex_handle top = by_id("top");
  EXPECT_EQ(serialized(top, 0), "Head&lt;line&gt;");
  // Comment text is written escaped, a raw-text element's content as it is.
  trovex_handle note = 0, script = 0;
  // The 5 is the number of characters in the text, spaces included.
  api->new_comment_node(u"a < b", 5, &note);
  api->new_element("script", u"a < b", &script);
  // Position 2 puts a node last among top's children, so the comment inserted first comes before
  // the script.
  api->node_insert_relative(top, 2, note);
  api->node_insert_relative(top, 2, script);
  EXPECT_EQ(serialized(top, 0), "Head&lt;line&gt;<!--a &lt; b--><script>a < b</script>");
  // Inserting does not use up the handles made above: the test still releases each of them.
  api->node_release(note);
  api->element_release(script);
  trovex_handle empty = 0;
  api->new_element("p", nullptr, &empty);
  // An element without content must still call the receiver, so that a caller can tell empty
  // content from no answer.
  received r;
  EXPECT_EQ(api->element_serialize(empty, 0, received::take_narrow, &r), 0);
  ASSERT_EQ(r.calls(), 1u);
  EXPECT_EQ(r.narrow[0], "") << "one call with count 0";
  api->element_release(empty);
}

TEST_F(ElementContentEntries, TextsAndTextReplacement) {
  ASSERT_TRUE(show("<html><body><div id=d>a<b>b</b>c</div></body></html>"));
  trovex_handle d = by_id("d");
  received r;
  EXPECT_EQ(api->element_text_to_callback(d, received::take_wide, &r), 0);
  // The text is joined across nested elements: "a", the "b" inside the b element, then "c".
  EXPECT_EQ(r.wide.at(0), u"abc");
  trovex_handle loose = 0;
  api->new_element("p", u"free", &loose);
  received detached;
  EXPECT_EQ(api->element_text_to_callback(loose, received::take_wide, &detached), 0);
  EXPECT_EQ(detached.wide.at(0), u"free");
  EXPECT_EQ(api->element_replace_text(loose, u"x", 1), 3) << "no view";
  // The count limits the text: 3 of the 8 characters are taken. The b element goes too, since the
  // whole content is replaced.
  EXPECT_EQ(api->element_replace_text(d, u"new text", 3), 0);
  EXPECT_EQ(serialized(d, 0), "new");
  EXPECT_EQ(api->element_replace_text(d, nullptr, 0), 0);
  // Starting at 9 shows that the 0 was written by the call. Replacing with no characters must not
  // leave an empty text node behind.
  uint32_t nodes = 9;
  api->node_child_count(d, &nodes);
  EXPECT_EQ(nodes, 0u) << "no characters: no children";
  api->element_release(loose);
}

TEST_F(ElementContentEntries, Attributes) {
  ASSERT_TRUE(show("<html><body><div id=d title='t' lang=''></div></body></html>"));
  trovex_handle d = by_id("d");
  uint32_t count = 0;
  EXPECT_EQ(api->element_attribute_count(d, &count), 0);
  // id, title and lang: an empty attribute counts.
  EXPECT_EQ(count, 3u);
  received name;
  EXPECT_EQ(api->element_attribute_name_at(d, 1, received::take_narrow, &name), 0);
  EXPECT_EQ(name.narrow.at(0), "title");
  // Valid indexes are 0 to 2, so 3 is the first one past the end.
  EXPECT_EQ(api->element_attribute_name_at(d, 3, received::take_narrow, &name), 4);
  EXPECT_EQ(api->element_attribute_value_at(d, 0, nullptr, nullptr), 4);
  // Three answers are kept apart. A present but empty attribute gives 0 and one call with empty
  // text, an absent one gives -1 and no call, and a null name gives 4.
  received empty, absent;
  EXPECT_EQ(api->element_attribute_value(d, "lang", received::take_wide, &empty), 0);
  EXPECT_EQ(empty.wide.at(0), u"") << "present and empty";
  EXPECT_EQ(api->element_attribute_value(d, "nothing-here", received::take_wide, &absent), -1);
  EXPECT_EQ(absent.calls(), 0u);
  EXPECT_EQ(api->element_attribute_value(d, nullptr, received::take_wide, &absent), 4);
  EXPECT_EQ(api->element_put_attribute(d, "nothing-here", nullptr), 0) << "removing an absent one";
  EXPECT_EQ(api->element_put_attribute(d, "class", u"warm"), 0);
  EXPECT_EQ(api->element_put_attribute(d, "title", nullptr), 0);
  EXPECT_EQ(api->element_put_attribute(d, nullptr, u"v"), 4);
  // The title is gone, the empty lang is a bare name, and the new class comes after the attributes
  // that were already there.
  EXPECT_EQ(serialized(d, 1), "<div id=\"d\" lang class=\"warm\"></div>");
  trovex_handle loose = 0;
  api->new_element("p", nullptr, &loose);
  EXPECT_EQ(api->element_put_attribute(loose, "k", u"v"), 0) << "without a view, at once";
  EXPECT_EQ(serialized(loose, 1), "<p k=\"v\"></p>");
  // This removes the id as well, so d can no longer be found by name, but its handle still
  // answers.
  EXPECT_EQ(api->element_remove_all_attributes(d), 0);
  EXPECT_EQ(api->element_attribute_count(d, &count), 0);
  EXPECT_EQ(count, 0u);
  api->element_release(loose);
}

TEST_F(ElementContentEntries, ComputedAndRuntimeStyle) {
  ASSERT_TRUE(show("<html><body><div id=d style='width:30px'>x</div></body></html>"));
  trovex_handle d = by_id("d");
  // Reads one computed property and expects success with exactly one call, whatever the name. The
  // "?" stands for a missing call, so that it is not mistaken for an empty value.
  auto computed = [&](const char* name) {
    received r;
    EXPECT_EQ(api->element_computed_property(d, name, received::take_wide, &r), 0) << name;
    EXPECT_EQ(r.calls(), 1u) << name;
    return r.wide.empty() ? std::u16string(u"?") : r.wide[0];
  };
  EXPECT_EQ(computed("display"), u"block");
  // An unknown property is no error: it answers 0 with empty text.
  EXPECT_EQ(computed("no-such-property"), u"");
  EXPECT_EQ(api->element_computed_property(d, "display", nullptr, nullptr), 4);
  EXPECT_EQ(api->element_put_runtime_style(d, "height", u"25px"), 0);
  // The window is updated after each accepted change and before the property is read, so the
  // computed value is not taken from the style before it.
  window->update(false);
  EXPECT_EQ(computed("height"), u"25px");
  EXPECT_EQ(api->element_put_runtime_style(d, "var(--accent)", u"#ff0000"), 0);
  window->update(false);
  EXPECT_NE(computed("--accent"), u"") << "the variable named between the parentheses";
  EXPECT_EQ(api->element_put_runtime_style(d, "var(--accent)", u"}"), 4) << "no CSS value";
  // A null value removes this one property, while a null name, further down, removes all runtime
  // properties. The height then depends on the content, so the test checks only that it is no
  // longer 25px.
  EXPECT_EQ(api->element_put_runtime_style(d, "height", nullptr), 0);
  window->update(false);
  EXPECT_NE(computed("height"), u"25px");
  EXPECT_EQ(api->element_put_runtime_style(d, "height", u"25px"), 0);
  EXPECT_EQ(api->element_put_runtime_style(d, nullptr, nullptr), 0);
  window->update(false);
  EXPECT_NE(computed("height"), u"25px") << "every runtime property goes";
  trovex_handle loose = 0;
  api->new_element("p", nullptr, &loose);
  EXPECT_EQ(api->element_put_runtime_style(loose, "height", u"1px"), 3);
  api->element_release(loose);
}

TEST_F(ElementContentEntries, FragmentsPutInPlace) {
  // Looks t up on each call because the page is shown anew for each case. The length is passed
  // without the terminator, so "" gives count 0.
  auto put = [&](const char* markup, uint32_t where) {
    return api->element_put_html(by_id("t"), reinterpret_cast<const uint8_t*>(markup), uint32_t(strlen(markup)), where);
  };
  struct fragment_case {
    uint32_t where;
    int32_t expected;
    const char* body_after;
  };
  // 0 replaces the content, 1 and 2 put the fragment before and after it inside the element, 3
  // replaces the element itself, and 4 and 5 put it before and after the element. 6 changes
  // nothing and still answers 0.
  const fragment_case cases[] = {
      {0, 0, "<div id=\"box\"><p id=\"t\"><i>n</i></p></div>"},
      {1, 0, "<div id=\"box\"><p id=\"t\"><i>n</i>old</p></div>"},
      {2, 0, "<div id=\"box\"><p id=\"t\">old<i>n</i></p></div>"},
      {4, 0, "<div id=\"box\"><i>n</i><p id=\"t\">old</p></div>"},
      {5, 0, "<div id=\"box\"><p id=\"t\">old</p><i>n</i></div>"},
      {6, 0, "<div id=\"box\"><p id=\"t\">old</p></div>"},
      {3, 0, "<div id=\"box\"><i>n</i></div>"},
  };
  for (const fragment_case& c : cases) {
    // Each case needs a fresh page, because the one before it has changed or removed t.
    ASSERT_TRUE(show("<html><body><div id=box><p id=t>old</p></div></body></html>"));
    EXPECT_EQ(put("<i>n</i>", c.where), c.expected) << c.where;
    EXPECT_EQ(serialized(by_id("box"), 1), c.body_after) << c.where;
  }
  ASSERT_TRUE(show("<html><body><div id=box><p id=t>old</p></div></body></html>"));
  EXPECT_EQ(api->element_put_html(by_id("t"), nullptr, 3, 0), 4);
  EXPECT_EQ(put("", 0), 4) << "count 0";
  trovex_handle loose = 0;
  api->new_element("p", nullptr, &loose);
  // This entry answers 1 for an element without a view, where replacing text and runtime style
  // answer 3.
  EXPECT_EQ(api->element_put_html(loose, reinterpret_cast<const uint8_t*>("x"), 1, 0), 1) << "no view";
  api->element_release(loose);
}

TEST_F(ElementContentEntries, StateBits) {
  ASSERT_TRUE(show("<html><body><div id=d>x</div></body></html>"));
  trovex_handle d = by_id("d");
  // The first mask is set and the second cleared. The bits for unchecked and checked exclude each
  // other, so setting 0x40 below also drops 0x80000000 although the clear mask is 0.
  EXPECT_EQ(api->element_change_state_bits(d, 0x80000000u, 0, 0), 0);
  uint32_t state = 0;
  api->element_state_bits(d, &state);
  EXPECT_TRUE(state & 0x80000000u);
  EXPECT_EQ(api->element_change_state_bits(d, 0x40, 0, 0), 0);
  api->element_state_bits(d, &state);
  EXPECT_TRUE(state & 0x40) << "checked set";
  EXPECT_FALSE(state & 0x80000000u) << "unchecked cleared";
  EXPECT_EQ(api->element_state_bits(d, nullptr), 4);
  trovex_handle loose = 0;
  api->new_element("p", nullptr, &loose);
  // State bits can be changed without a view, unlike runtime style.
  EXPECT_EQ(api->element_change_state_bits(loose, 0x200, 0, 0), 0);
  api->element_state_bits(loose, &state);
  EXPECT_TRUE(state & 0x200);
  EXPECT_EQ(api->element_change_state_bits(loose, 0, 0x200, 0), 0);
  api->element_state_bits(loose, &state);
  EXPECT_FALSE(state & 0x200);
  EXPECT_TRUE(state & 0x400) << "clearing expanded without a view leaves it collapsed";
  api->element_release(loose);
}

}  // namespace
