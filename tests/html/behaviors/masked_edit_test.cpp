// The masked edit: the content a mask in text or array form makes, a text spread over the groups,
// typing, erasing, moving and spinning by keys, bounds, choices, values, and bad input (huge masks,
// 18-digit groups, indexes past the groups, typing with no mask).
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "controls_page.h"
#include "html/behaviors/control_keys.h"
#include "html/behaviors/masked_edit.h"
#include "html/dom/element.h"
#include "tool/value/json.h"

namespace {

using controls_test::controls_page;
using test_support::ascii;
namespace keys = html::behavior::keys;

// Walks the element's whole behavior chain, since the page hangs its own logger there too and the
// control need not come first. Returns null when no link is a masked edit.
html::behavior::masked_edit_ctl* masked_of(html::element* e) {
  for (html::ctl* b = e->behaviors.ptr(); b; b = b->next.ptr())
    if (auto* m = dynamic_cast<html::behavior::masked_edit_ctl*>(b)) return m;
  return nullptr;
}

// The kind letter and width of each group, and each literal text node, in content order.
std::string content_of(html::element* e) {
  // Indexed by the group's kind, so the order of the letters must follow the numbering of the
  // kinds: 0 prints '?', 3 prints '#', 5 prints '|'.
  static const char* const kinds = "?_@#0|";
  std::string out;
  auto* m = masked_of(e);
  size_t group = 0;
  for (const html::node_handle& n : e->children) {
    if (!out.empty()) out += ' ';
    // Only elements use up a group, so the children and the groups must keep the same order. A
    // text node, or an element beyond the last group, is printed as a quoted literal.
    if (n->is_element() && group < m->groups().length()) {
      const html::behavior::mask_group& g = m->groups()[group++];
      out += kinds[g.kind] + std::to_string(g.width);
    } else {
      out += "'" + ascii(n->get_text().to_slice()) + "'";
    }
  }
  return out;
}

// Joins the group texts with '|'. Blank groups hold spaces up to their width, so "12|  |    "
// shows a date with only its first group filled. The element must carry the control, as the result
// of masked_of is used unchecked.
std::string texts_of(html::element* e) {
  std::string out;
  for (const html::behavior::mask_group& g : masked_of(e)->groups()) out += (out.empty() ? "" : "|") + ascii(g.text.to_slice());
  return out;
}

tool::value json(const char16_t* text) {
  tool::wchars t(text);
  return tool::xjson::parse(t);
}

struct masked_page : controls_page {
  explicit masked_page(const std::string& body) : controls_page(body) {}
  html::behavior::masked_edit_ctl* m(const char16_t* id = u"m") { return masked_of(at(id)); }
  // Tests call this before typing or pressing keys; settling lets the work posted by the focus
  // change finish first.
  void focus(const char16_t* id = u"m") {
    v()->set_focus(at(id), 0, false);
    settle();
  }
};

// A run of one mask character makes one group as wide as the run, and a different mask character
// starts the next: "##00" gives two groups of 2. Twenty '#' split into 18 and 2, since 18 digits
// still fit a signed 64-bit integer. Neighboring literal characters share one text node, as ") "
// does.
TEST(MaskedEdit, TextMasksMakeGroupsAndLiterals) {
  struct mask_case {
    const char* mask;
    const char* content;
  } cases[] = {
      {"##/##/####", "#2 '/' #2 '/' #4"},
      {"##00", "#2 02"},
      {"(@@) __-#", "'(' @2 ') ' _2 '-' #1"},
      {"+##", "'+' #2"},
      {"#################### ", "#18 #2 ' '"},
      {"-", "'-'"},
  };
  for (const mask_case& c : cases) {
    masked_page p(std::string("<input type=masked id=m mask='") + c.mask + "'>");
    ASSERT_NE(p.m(), nullptr) << c.mask;
    EXPECT_EQ(content_of(p.at(u"m")), c.content) << c.mask;
    EXPECT_EQ(p.m()->get_type(), 2);
  }
}

// Separators in the text are optional: "12-34" and "1234" fill the same groups. Letters are
// dropped from digit groups, and digits from '@' groups. A short '#' or '@' group still gives a
// value with its blanks kept ("1 -2 "), while the short '0' groups of "00.00" make the whole value
// undefined.
TEST(MaskedEdit, TextsSpreadOverTheGroups) {
  struct text_case {
    const char* mask;
    const char16_t* text;
    const char* groups;
    const char* value;  // the control's value, "u" for undefined
  } cases[] = {
      {"##-##", u"1a2b", "1 |2 ", "1 -2 "},
      {"##-##", u"12-34", "12|34", "12-34"},
      {"##-##", u"1234", "12|34", "12-34"},
      {"00.00", u"7", "7 |  ", "u"},
      {"@@ __", u"ab 9z", "ab|9z", "ab 9z"},
      {"@@ __", u"12 ab", "  |ab", "   ab"},
  };
  for (const text_case& c : cases) {
    masked_page p(std::string("<input type=masked id=m mask='") + c.mask + "'>");
    p.v()->set_element_value(p.at(u"m"), tool::value::make_string(c.text));
    EXPECT_EQ(texts_of(p.at(u"m")), c.groups) << c.mask << " " << ascii(c.text);
    tool::value v = p.value(u"m");
    EXPECT_EQ(v.is_undefined() ? "u" : ascii(v.to_string().to_slice()), c.value) << c.mask;
  }
}

// One date field driven by keys from the focus on: each step's group texts, current group and
// whether the key was taken.
TEST(MaskedEdit, KeysEditTheDateGroupByGroup) {
  // The rows share one page, so each starts from the state the row before left. Spinning wraps: up
  // from blank gives 1, down gives 0, and down again gives 99. Typing 3 over the full 99 replaces
  // it. Ctrl+A leaves no single group current (-1), so the Delete after it blanks every group.
  masked_page p("<input type=masked id=m mask='##/##/####'><button id=ok>OK</button>");
  p.focus();
  struct step {
    int key;  // 0: type the text
    const char16_t* text;
    const char* groups;
    int current;
    bool taken;
  } steps[] = {
      {0, u"1", " 1|  |    ", 0, true},
      {0, u"2", "12|  |    ", 1, true},
      {keys::up, nullptr, "12| 1|    ", 1, true},
      {keys::down, nullptr, "12| 0|    ", 1, true},
      {keys::down, nullptr, "12|99|    ", 1, true},
      {keys::home, nullptr, "12| 0|    ", 1, true},
      {keys::end, nullptr, "12|99|    ", 1, true},
      {0, u"3", "12| 3|    ", 1, true},
      {keys::backspace, nullptr, "12|  |    ", 0, true},
      {keys::left, nullptr, "12|  |    ", 0, false},
      {keys::right, nullptr, "12|  |    ", 1, true},
      {keys::right, nullptr, "12|  |    ", 2, true},
      {keys::right, nullptr, "12|  |    ", 2, false},
      {'A', nullptr, "12|  |    ", -1, false},
      {keys::del, nullptr, "  |  |    ", -1, true},
  };
  for (const step& s : steps) {
    // Stays true for typed text and for Ctrl+A, whose results are not compared below.
    bool taken = true;
    if (s.key == 0) p.type(s.text);
    else if (s.key == 'A') p.key('A', keys::ctrl);
    else taken = p.key(s.key);
    std::string label = s.key ? std::to_string(s.key) : ascii(tool::wchars(s.text));
    EXPECT_EQ(texts_of(p.at(u"m")), s.groups) << label;
    EXPECT_EQ(p.m()->current_group(), s.current) << label;
    if (s.key && s.key != 'A') EXPECT_EQ(taken, s.taken) << label;
  }
  // Drops the events the steps raised, so the count below covers only the eight digits typed next.
  p.take();
  p.type(u"07152026");
  EXPECT_EQ(p.value_text(u"m"), "07/15/2026");
  EXPECT_EQ(p.v()->focus_element.ptr(), p.at(u"ok")) << "the last group full moves the focus on";
  std::string log = p.take();
  size_t changes = 0;
  for (size_t at = log.find("m:change(0)"); at != std::string::npos; at = log.find("m:change(0)", at + 1)) ++changes;
  // One change event for each digit: 2 + 2 + 4.
  EXPECT_EQ(changes, 8u) << log;
}

TEST(MaskedEdit, WheelSpinsAndLettersBeep) {
  masked_page p("<input type=masked id=m mask='##:##'>");
  p.focus();
  winapi_testing::clear_beeps();
  p.type(u"x");
  EXPECT_EQ(winapi_testing::beep_count(MB_ICONWARNING), 1);
  EXPECT_EQ(texts_of(p.at(u"m")), "  |  ");
  gool::point at = p.middle(u"m");
  // The high word carries the wheel delta; 120 is one notch, which spins the blank first group up
  // to 1.
  p.v()->on_mouse(6, uint32_t(120) << 16, 0, at, 4);
  p.settle();
  EXPECT_EQ(texts_of(p.at(u"m")), " 1|  ");
}

// Array masks: bounds, leading zeros, filters, choices, and what typing and spinning do to them.
TEST(MaskedEdit, ArrayMaskGroups) {
  // Bounds act as soon as the group is full: 15 with a maximum of 12 becomes 12, and 01 with a
  // minimum of 3 becomes 3. From blank, up gives the least value and down the greatest. A width of
  // 40 is cut to 18 digits, and up from eighteen nines wraps to 0. The filter "a~c" is a range, so
  // the x in "abxc" is skipped.
  struct array_case {
    const char16_t* mask;
    const char16_t* typed;
    int spin;  // a key after typing, or 0
    const char* groups;
    const char* value;
  } cases[] = {
      {u"[{\"type\":\"integer\",\"max\":12,\"width\":2}]", u"15", 0, "12", "[12]"},
      {u"[{\"type\":\"integer\",\"min\":3,\"width\":2}]", u"01", 0, " 3", "[3]"},
      {u"[{\"type\":\"integer\",\"min\":1,\"max\":12,\"width\":2}]", u"", keys::up, " 1", "[1]"},
      {u"[{\"type\":\"integer\",\"min\":1,\"max\":12,\"width\":2}]", u"", keys::down, "12", "[12]"},
      {u"[{\"type\":\"integer\",\"leading-zero\":true,\"width\":3}]", u"", keys::up, "001", "[1]"},
      {u"[{\"type\":\"integer\",\"width\":18}]", u"999999999999999999", 0, "999999999999999999", "[999999999999999999]"},
      {u"[{\"type\":\"integer\",\"width\":18}]", u"999999999999999999", keys::up, "                 0", "[0]"},
      {u"[{\"type\":\"integer\",\"width\":40}]", u"", keys::end, "999999999999999999", "[999999999999999999]"},
      {u"[{\"filter\":\"a~c\",\"width\":3}]", u"abxc", 0, "abc", "[abc]"},
      {u"[[\"Jan\",\"Feb\",\"Mar\"], \"-\", {\"type\":\"integer\",\"width\":2}]", u"f", 0, "Feb|  ", "[Feb]"},
      {u"[[\"Jan\",\"Feb\",\"Mar\"]]", u"", keys::down, "Mar", "[Mar]"},
      {u"[{\"type\":\"enum\",\"items\":5}]", u"", keys::up, "{no items!}", "[{no items!}]"},
  };
  for (const array_case& c : cases) {
    masked_page p("<input type=masked id=m>");
    // The input has no mask attribute, so the groups come from this call and must exist before
    // anything is typed.
    ASSERT_TRUE(p.m()->parse_mask_value(p.v(), json(c.mask))) << ascii(tool::wchars(c.mask));
    p.focus();
    p.type(c.typed);
    if (c.spin) p.key(c.spin);
    std::string label = ascii(tool::wchars(c.mask));
    EXPECT_EQ(texts_of(p.at(u"m")), c.groups) << label;
    tool::value v = p.m()->group_values();
    // Just the first group's value is compared. It is the plain number without padding: "001"
    // gives 1.
    tool::value first = v.array_items().length ? v.array_items()[0] : tool::value();
    EXPECT_EQ("[" + ascii(first.to_string().to_slice()) + "]", c.value) << label;
  }
}

TEST(MaskedEdit, GroupsLeftIncompleteAreInvalid) {
  masked_page p("<input type=masked id=m>");
  // The second group has no type, so its min of 2 counts characters rather than bounding a number.
  p.m()->parse_mask_value(p.v(), json(u"[{\"type\":\"integer\",\"min\":1,\"max\":12,\"width\":2}, \"/\", {\"min\":2,\"width\":4}]"));
  p.focus();
  p.type(u"0");
  // A single 0 does not fill the two-digit group, so it stays below the minimum until this key
  // leaves the group.
  p.key(keys::right);
  // Kept across the typing below, so the group's element must stay the same one while its text
  // changes.
  html::element* first = p.m()->groups()[0].span.ptr();
  EXPECT_EQ(texts_of(p.at(u"m")), " 1|    ") << "left, 0 is brought up to the least value";
  EXPECT_FALSE(first->has_state(html::state::invalid));
  p.type(u"a");
  p.key(keys::left);
  EXPECT_TRUE(p.m()->groups()[1].span.ptr()->has_state(html::state::invalid)) << "fewer than 2 characters";
  EXPECT_FALSE(first->has_state(html::state::invalid));
  EXPECT_TRUE(first->has_state(html::state::current));
}

TEST(MaskedEdit, BadInput) {
  // Huge masks stay bounded in time.
  auto started = std::chrono::steady_clock::now();
  // 5000 one-digit groups, each followed by a literal; the other two masks are single runs of
  // 10000 characters.
  std::string alternating;
  for (int i = 0; i < 5000; ++i) alternating += "#-";
  for (const std::string& mask : {std::string(10000, '_'), alternating, std::string(10000, '#')}) {
    masked_page p("<input type=masked id=m mask='" + mask + "'>");
    p.focus();
    p.type(u"123abc");
    p.key(keys::up);
    p.key(keys::end);
    EXPECT_FALSE(p.m()->groups().is_empty());
    // The result is not compared; reading the value of so many groups just has to fit in the time
    // limit too.
    p.value(u"m");
  }
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(15));

  // An index past the groups changes nothing.
  masked_page p("<input type=masked id=m mask='##.##'>");
  p.m()->select_group(p.v(), 1);
  // With two groups, 2 is the first index past the end. -1 is left out because current_group
  // reports it when no single group is current.
  for (int bad : {57, 2, -2}) {
    p.m()->select_group(p.v(), bad);
    EXPECT_EQ(p.m()->current_group(), 1) << bad;
  }
  tool::value out;
  tool::value arg = tool::value::make_int(57);
  // The call by name still reports success for a bad index; only the selection stays as it was.
  EXPECT_TRUE(p.m()->call_method_by_name(p.v(), p.at(u"m"), tool::chars("selectGroup"), &arg, 1, out));
  EXPECT_EQ(p.m()->current_group(), 1);

  // With no mask a character only beeps.
  masked_page none("<input type=masked id=n>");
  none.focus(u"n");
  winapi_testing::clear_beeps();
  none.type(u"5x");
  EXPECT_EQ(winapi_testing::beep_count(MB_ICONWARNING), 2);
  EXPECT_EQ(none.value_text(u"n"), "");
  EXPECT_EQ(none.key(keys::up), false);
  // Neither the refused characters nor the untaken key raised an event.
  EXPECT_EQ(none.take(), "");
}

}  // namespace
