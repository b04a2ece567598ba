// The select list: its value by "as", attaching without events, keys, type-ahead, the mouse,
// its height from "size", and large lists.
#include <gtest/gtest.h>

#include <string>

#include "controls_page.h"
#include "html/behaviors/control_keys.h"
#include "html/behaviors/select_ctl.h"
#include "html/dom/element.h"

namespace {

using controls_test::controls_page;
using test_support::ascii;


// The walk covers the whole subtree, so options inside groups are found too, and the list's own
// current bit is passed over. It does not stop at the first hit: with two current options the
// later one is returned, so a test that must prove there is just one has to count the bits itself.
std::string current_id(controls_page& p, const char16_t* list) {
  html::element* found = nullptr;
  html::element_walker walk(nullptr, p.at(list));
  for (html::element* e = nullptr; walk.next(e) && e;)
    if (e != p.at(list) && e->has_state(html::state::current)) found = e;
  if (!found) return "-";
  tool::ustring id;
  found->attributes.try_get(html::attribute::id_id, id);
  return ascii(id.to_slice());
}

// The "as" type is applied only where the whole text fits it, and otherwise the text survives as a
// string: 12a and the 23-digit number stay strings under integer instead of being cut or wrapped.
// Under numeric, 3 becomes an integer and 1.5 a float, while float turns 2 into 2.0. A key
// attribute serves when there is no value, and its 07 keeps the leading zero. With neither, the
// trimmed text is the value.
TEST(SelectValues, OptionValuesByAs) {
  struct value_case {
    const char* as;
    const char* option;
    const char* expected;  // type letter and text
  } cases[] = {
      {"", "<option selected value=12>x</option>", "s:12"},
      {"integer", "<option selected value=12>x</option>", "i:12"},
      {"integer", "<option selected value=12a>x</option>", "s:12a"},
      {"integer", "<option selected value=-7>x</option>", "i:-7"},
      {"numeric", "<option selected value=1.5>x</option>", "f:1.5"},
      {"numeric", "<option selected value=3>x</option>", "i:3"},
      {"float", "<option selected value=2>x</option>", "f:2.0"},
      {"float", "<option selected value=e5>x</option>", "s:e5"},
      {"auto", "<option selected value=true>x</option>", "b:true"},
      {"integer", "<option selected value=''>x</option>", "s:"},
      {"integer", "<option selected key=07>x</option>", "s:07"},
      {"integer", "<option selected>  Seven  </option>", "s:Seven"},
      {"integer", "<option selected value=99999999999999999999999>x</option>", "s:99999999999999999999999"},
  };
  for (const value_case& c : cases) {
    controls_page p(std::string("<select id=s as='") + c.as + "'>" + c.option + "<option>other</option></select>");
    tool::value v = p.value(u"s");
    // Both integer widths map to i, so a row does not depend on which one the list picks. A type
    // outside the four gives "?", which matches no expected string and so fails the row.
    char kind = v.is_string() ? 's' : v.type() == tool::value::t_int || v.type() == tool::value::t_int64 ? 'i'
                : v.type() == tool::value::t_float                                                      ? 'f'
                : v.type() == tool::value::t_bool                                                       ? 'b'
                                                                                                        : '?';
    EXPECT_EQ(std::string(1, kind) + ":" + ascii(v.to_string().to_slice()), c.expected) << c.as << " " << c.option;
  }
}

// The three lists take the three ways in: the list's own value attribute picks b without any
// selected option, the first of two selected options wins in t, and zz matches nothing in u, which
// leaves the value undefined instead of falling back to the first option.
TEST(SelectValues, AttachChoosesWithoutEvents) {
  controls_page p("<select id=s value=b><option id=a value=a>A</option><option id=b value=b>B</option></select>"
                  "<select id=t><option id=c>C</option><option id=d selected>D</option><option id=e selected>E</option></select>"
                  "<select id=u value=zz><option id=f>F</option></select>");
  EXPECT_EQ(p.value_text(u"s"), "b");
  EXPECT_EQ(current_id(p, u"s"), "b");
  EXPECT_EQ(current_id(p, u"t"), "d") << "the first with selected";
  EXPECT_TRUE(p.has(u"d", html::state::checked)) << "checked still once styled";
  EXPECT_FALSE(p.has(u"e", html::state::checked));
  EXPECT_TRUE(p.value(u"u").is_undefined()) << "a value naming no option";
  EXPECT_EQ(p.take(), "");
  p.v()->set_element_value(p.at(u"s"), tool::value::make_string(u"a"));
  EXPECT_EQ(current_id(p, u"s"), "a");
  EXPECT_EQ(p.take(), "") << "a value set by script raises nothing";
}

// The rows run on one page in order. Down from no selection lands on a, and passing over the
// disabled c takes b to d. At the last option Down leaves e current and the key is reported as not
// taken. In this vertical list Left and Right act like Home and End.
TEST(SelectNavigation, KeysInAVerticalList) {
  struct key_case {
    int key;
    const char* current;
    bool taken;
  } steps[] = {
      {html::behavior::keys::down, "a", true},  {html::behavior::keys::down, "b", true},   {html::behavior::keys::down, "d", true} /* c is disabled */,
      {html::behavior::keys::down, "e", true},  {html::behavior::keys::down, "e", false},  {html::behavior::keys::home, "a", true},
      {html::behavior::keys::end, "e", true},   {html::behavior::keys::up, "d", true},     {html::behavior::keys::left, "a", true},
      {html::behavior::keys::right, "e", true},
  };
  controls_page p("<select id=s size=3><option id=a>Ant</option><option id=b>Bee</option>"
                  "<option id=c disabled>Cat</option><option id=d>Dog</option><option id=e>Eel</option></select>");
  p.v()->set_focus(p.at(u"s"), 0, false);
  for (const key_case& k : steps) {
    EXPECT_EQ(p.key(k.key), k.taken) << "key " << k.key;
    EXPECT_EQ(current_id(p, u"s"), k.current) << "key " << k.key;
  }
  // These options have no value attribute, so the value is the text of e, reached by the last key.
  EXPECT_EQ(p.value_text(u"s"), "Eel");
  // Ten keys have filled the log by now, so the test looks for one keyboard change inside it
  // instead of comparing the whole.
  EXPECT_NE(p.take().find("s:change(1)"), std::string::npos);
}

TEST(SelectNavigation, AMoveLeavesOneCurrentOption) {
  // Options in two groups: one made current from outside keeps its bit beside the list's own
  // current option until the next move clears it.
  controls_page p("<select id=s><div><option id=a selected>Ant</option><option id=b>Bee</option></div>"
                  "<div><option id=c>Cat</option><option id=d>Dog</option></div></select>");
  p.v()->set_focus(p.at(u"s"), 0, false);
  p.at(u"d")->set_state(p.v(), html::state::current);
  p.settle();
  // Without both bits set beforehand the single bit counted below would prove nothing, so the test
  // stops here if the setup failed.
  ASSERT_TRUE(p.has(u"a", html::state::current) && p.has(u"d", html::state::current));
  // The move starts from a, the list's own option, and ends on b. Starting from d, the last
  // option, Down could not have arrived there.
  p.key(html::behavior::keys::down);
  int currents = 0;
  // The bits are counted one by one because current_id reports a single option even when two are
  // current.
  for (const char16_t* id : {u"a", u"b", u"c", u"d"}) currents += p.has(id, html::state::current) ? 1 : 0;
  EXPECT_EQ(currents, 1);
  EXPECT_TRUE(p.has(u"b", html::state::current));
}

// Typing b finds banana, then Berry despite its capital, and then wraps back to banana, so the ids
// read bcb. The disabled "blocked" also starts with b and sits after Berry, where a search that
// ignored the disabled state would stop.
TEST(SelectNavigation, TypeAheadCyclesAndSkipsDisabled) {
  controls_page p("<select id=s><option id=a>apple</option><option id=b>banana</option><option id=c>Berry</option>"
                  "<option id=x disabled>blocked</option><option id=d>cherry</option></select>");
  p.v()->set_focus(p.at(u"s"), 0, false);
  std::string seen;
  for (int i = 0; i < 3; ++i) {
    p.type(u"b");
    seen += current_id(p, u"s");
  }
  EXPECT_EQ(seen, "bcb") << "cycles, never the disabled one";
  // An accepted "a" would move to apple, so staying on banana shows that the key was ignored.
  p.v()->on_key(2, 'a', 2, -1);
  p.settle();
  EXPECT_EQ(current_id(p, u"s"), "b") << "with Shift nothing";
}

// The first click changes the value and reports it with reason 0, the one seen for the mouse. A
// click on the option already selected leaves the value alone and must not report a change, though
// other events may still be logged.
TEST(SelectNavigation, ClickPicksAndRepeatsNothing) {
  controls_page p("<select id=s><option id=a>Ant</option><option id=b>Bee</option></select>");
  p.click(u"b");
  EXPECT_EQ(p.value_text(u"s"), "Bee");
  std::string log = p.take();
  EXPECT_NE(log.find("s:change(0)"), std::string::npos) << log;
  p.click(u"b");
  EXPECT_EQ(p.take().find("change"), std::string::npos) << "the selected one again";
}

// Thirty options in five visible rows leave room for several pages. The exact row a page lands on
// depends on the layout, so only movement is checked; Home and End give the known ends, o0 and
// o29.
TEST(SelectNavigation, PagesMoveByTheVisibleRows) {
  std::string options;
  for (int i = 0; i < 30; ++i) options += "<option id=o" + std::to_string(i) + ">Item " + std::to_string(i) + "</option>";
  controls_page p("<select id=s size=5>" + options + "</select>");
  p.v()->set_focus(p.at(u"s"), 0, false);
  p.key(html::behavior::keys::home);
  p.key(html::behavior::keys::page_down);
  std::string first = current_id(p, u"s");
  EXPECT_NE(first, "o0");
  p.key(html::behavior::keys::page_down);
  EXPECT_NE(current_id(p, u"s"), first) << "a further page";
  p.key(html::behavior::keys::end);
  EXPECT_EQ(current_id(p, u"s"), "o29");
  p.key(html::behavior::keys::page_up);
  EXPECT_NE(current_id(p, u"s"), "o29");
}

TEST(SelectSizes, HeightFollowsSize) {
  controls_page p("<select id=a size=2><option>A</option><option>B</option></select>"
                  "<select id=b size=6><option>A</option><option>B</option></select>"
                  "<select id=c size=4></select>");
  int h2 = p.at(u"a")->border_box(p.v(), 4).height(), h6 = p.at(u"b")->border_box(p.v(), 4).height();
  EXPECT_GT(h2, 10);
  // Six rows against two would be three times the height, but borders and padding do not grow with
  // the rows, so the test asks only for more than double.
  EXPECT_GT(h6, h2 * 2);
  EXPECT_GT(p.at(u"c")->border_box(p.v(), 4).height(), 20) << "rows of the font size without options";
  EXPECT_GT(p.at(u"a")->border_box(p.v(), 4).width(), 20);
}

// A view on a screen whose work area is a given height.
class work_area_view : public html::view {
public:
  // In the initializer the name inside the brackets is the parameter and the one outside is the
  // field, so the shared name is harmless.
  explicit work_area_view(int height) : height(height) {}
  // Only the height varies between cases; the origin and the width of 800 are fixed.
  gool::rect get_work_area() override { return {0, 0, 800, height}; }
  int height;
};

// The limit is two fifths of the work area left beside the dropdown, and the dropdown's own height
// is applied after it as a minimum. For 50 rows, 500 pixels are cut to 388. In the last row 300 -
// 250 leaves 50 and a limit of 20, so the 80 pixels wanted are cut to 20 and then raised to 250.
// Applying the minimum first would give 20.
TEST(SelectSizes, PopupListIsClampedBesideItsDropdown) {
  struct popup_case {
    int work, dropdown, rows, expected;
  } cases[] = {
      {1000, 30, 8, 80},    // rows of 10 pixels fit
      {1000, 30, 50, 388},  // two fifths of the 970 left
      {1000, 100, 2, 100},  // never shorter than the dropdown
      {300, 250, 8, 250},   // a dropdown taller than the limit
  };
  for (const popup_case& c : cases) {
    // Declared before the page, the handle is destroyed after it, so the view outlives the page
    // built on it.
    tool::handle<html::view> host = new work_area_view(c.work);
    controls_page p("<style>popup { behavior: select; font-size: 10px }</style><div id=d size=" + std::to_string(c.rows) +
                        " style='height:" + std::to_string(c.dropdown) + "px'><popup id=p type=select></popup></div>",
                    500, 400, host.ptr());
    html::ctl* list = p.at(u"p")->find_behavior(tool::chars("select"));
    ASSERT_TRUE(list) << c.work;
    int height = 0;
    // The height is asked of the behavior directly, so no popup has to be opened. The row count
    // comes from the size attribute on the dropdown around it, not from the popup itself.
    ASSERT_TRUE(list->get_intrinsic_height(p.v(), p.at(u"p"), height));
    EXPECT_EQ(height, c.expected) << "work " << c.work << " dropdown " << c.dropdown << " rows " << c.rows;
  }
}

TEST(SelectNavigation, ANodeScrollsItsOwnRowIntoView) {
  // The node is taller than the list; scrolled to its last leaf, the node still overlaps the
  // view while its own row is out of sight above.
  std::string leaves;
  // Twelve leaves in a list three rows high make the node taller than the view, which is what lets
  // its caption scroll out while the node still shows.
  for (int i = 0; i < 12; ++i) leaves += "<div id=leaf" + std::to_string(i) + ">Leaf " + std::to_string(i) + "</div>";
  controls_page p("<select id=s size=3><option>A</option><option>B</option><option>C</option><option>D</option>"
                  "<option id=n value=n expanded><caption id=cap>Node</caption>" + leaves + "</option></select>");
  ASSERT_TRUE(p.at(u"n")->effective_state() & html::state::tree_node);
  html::element* list = p.at(u"s");
  list->scroll_element_into_view(p.v(), p.at(u"leaf11"), false, 2, true);
  p.settle();
  gool::rect box = list->content_box(p.v(), 4), row = p.at(u"cap")->border_box(p.v(), 4);
  ASSERT_LT(row.bottom, box.top) << "the row starts out of sight";
  // Choosing the node by value must bring its caption into view. A check on the node's whole box
  // would find it overlapping the view already and not scroll.
  p.v()->set_element_value(list, tool::value::make_string(u"n"));
  p.settle();
  // Scrolling has moved the caption, so both boxes are read again; the earlier ones describe the
  // old position.
  box = list->content_box(p.v(), 4), row = p.at(u"cap")->border_box(p.v(), 4);
  EXPECT_TRUE(box.top <= row.top && row.bottom <= box.bottom) << "row " << row.top << ".." << row.bottom << " in " << box.top << ".." << box.bottom;
}

TEST(SelectSizes, LargeListStaysBounded) {
  // Every option is laid out to size the list (about a millisecond each under the sanitizers).
  std::string options;
  // The longest entry, with n4999, takes 22 characters, so 24 for each option covers the whole
  // text without the string having to grow.
  options.reserve(5000 * 24);
  for (int i = 0; i < 5000; ++i) options += "<option>n" + std::to_string(i) + "</option>";
  controls_page p("<select id=s>" + options + "</select>");
  p.v()->set_focus(p.at(u"s"), 0, false);
  p.key(html::behavior::keys::page_down);
  // Every option starts with n, so the type-ahead has matches all along the list. The value set
  // next names the last option, the farthest one from the start.
  p.type(u"n");
  p.v()->set_element_value(p.at(u"s"), tool::value::make_string(u"n4999"));
  EXPECT_EQ(p.value_text(u"s"), "n4999");
}

}  // namespace
