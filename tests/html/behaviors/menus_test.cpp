// The menus on an editor page with a menu bar, by the view's input entries on the manual clock:
// the bar opens its menus by press and by Down and follows the pointer while one is down,
// submenus open 50 ms after hovering their item and close 400 ms after leaving it, the arrows,
// Enter and Escape, the editor's context menu chosen by keys, a menu button that a press while
// open does not reopen, a popup selector, and menus too big or changed under the controls.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "controls_page.h"
#include "html/behaviors/menus.h"
#include "html/dom/selector_query.h"
#include "html/dom/text.h"
#include "html/markup/tags.h"
#include "html/view/popup.h"
#include "popup_host.h"

namespace {

using controls_test::controls_page;
namespace keys = html::behavior::keys;

using menu_host = controls_test::popup_host;

const char* const menu_bar_page =
    "<style>body{margin:0} li{height:20px} #bar{height:22px}</style>"
    "<menu id=bar class=bar>"
    "<li id=file>File<menu class=popup id=filemenu>"
    "<li id=new>New</li>"
    "<li id=recent>Recent<menu class=popup id=recentmenu><li id=r1>one.txt</li><li id=r2>two.txt</li></menu></li>"
    "<li id=off disabled>Offline</li>"
    "<li id=quit>Quit</li></menu></li>"
    "<li id=edit>Edit<menu class=popup id=editmenu><li id=undo>Undo</li></menu></li>"
    "</menu>"
    "<textarea id=t style='width:300px;height:60px'></textarea>"
    "<button type=menu id=mb>More<menu class=popup id=mbmenu><li id=m1>One</li></menu></button>";

struct menu_page {
  explicit menu_page(const char* markup = menu_bar_page) : host(new menu_host()), page(markup, 600, 400, host.ptr()) {
    html::element_walker walk(nullptr, page.page.doc.ptr());
    html::element* e = nullptr;
    while (walk.next(e) && e) {
      tool::ustring id;
      if (e->attributes.try_get(html::attribute::id_id, id) && !id.is_empty())
        e->attach_behavior(page.v(), new controls_test::code_logger(log, test_support::ascii(id.to_slice()), {2, 11, 34}));
    }
    page.settle();
  }
  ~menu_page() { host->close_all_popups(); }
  bool open(const char16_t* id) const { return page.has(id, html::state::popup); }
  bool current(const char16_t* id) const { return page.has(id, html::state::current); }
  void hover(const char16_t* id) {
    page.move(page.middle(id));
    page.settle();
  }
  void press(const char16_t* id) {
    gool::point p = page.middle(id);
    page.move(p);
    page.down(p);
    page.up(p);
    page.settle();
  }
  // Moves the manual clock on and runs the timers that came due.
  void wait(uint32_t ms) {
    winapi_testing::advance_clock(ms);
    page.v()->fire_due_timers();
    page.settle();
  }
  std::string take() {
    page.settle();
    return std::exchange(log, std::string());
  }
  // The keys, then the events they raised.
  std::string keys_then_take(std::initializer_list<int> pressed) {
    take();
    for (int key : pressed) page.key(key);
    return take();
  }
  std::string log;
  tool::handle<menu_host> host;
  controls_page page;
};

TEST(Menus, BarOpensByPressAndByDownAndFollowsThePointer) {
  menu_page m;
  m.press(u"file");
  EXPECT_TRUE(m.open(u"filemenu")) << "a press drops the item's menu down";
  EXPECT_TRUE(m.current(u"filemenu")) << "the menu itself is current, so Down selects its first item";
  m.hover(u"edit");
  EXPECT_FALSE(m.open(u"filemenu"));
  EXPECT_TRUE(m.open(u"editmenu")) << "the bar follows the pointer while a menu is down";
  EXPECT_TRUE(m.current(u"edit"));
  m.page.key(keys::escape);
  EXPECT_FALSE(m.open(u"editmenu"));
  m.page.key(keys::left);
  EXPECT_TRUE(m.current(u"file"));
  EXPECT_TRUE(m.open(u"filemenu")) << "Left and Right move along the bar with the menus down";
  m.page.key(keys::down);
  EXPECT_TRUE(m.current(u"new"));
  // With no menu down, Down on the current item drops its menu.
  m.page.key(keys::escape);
  ASSERT_FALSE(m.open(u"filemenu"));
  m.page.key(keys::down);
  EXPECT_TRUE(m.open(u"filemenu")) << "Down on an item opens its menu";
}

TEST(Menus, SubmenuOpensAfterHoverDelayAndClosesAfterLeaving) {
  menu_page m;
  m.press(u"file");
  m.hover(u"recent");
  EXPECT_TRUE(m.current(u"recent"));
  m.wait(40);
  EXPECT_FALSE(m.open(u"recentmenu")) << "not before 50 ms";
  m.wait(15);
  ASSERT_TRUE(m.open(u"recentmenu"));
  m.hover(u"quit");
  m.wait(350);
  EXPECT_TRUE(m.open(u"recentmenu")) << "not before 400 ms";
  m.wait(60);
  EXPECT_FALSE(m.open(u"recentmenu"));
  EXPECT_TRUE(m.open(u"filemenu"));
}

TEST(Menus, ArrowsEnterAndLeaveSubmenusPassingDisabledItems) {
  menu_page m;
  m.press(u"file");
  // (key, the item current after it, whether the submenu is open)
  struct step {
    int key;
    const char16_t* current;
    bool sub_open;
  };
  const step steps[] = {
      {keys::down, u"new", false},  {keys::down, u"recent", false}, {keys::right, u"r1", true},
      {keys::down, u"r2", true},    {keys::down, u"r1", true},      {keys::left, u"recent", false},
      {keys::down, u"quit", false}, {keys::down, u"new", false},    {keys::up, u"quit", false},
  };
  for (const step& s : steps) {
    m.page.key(s.key);
    EXPECT_TRUE(m.current(s.current)) << "after key " << s.key << " expected " << test_support::ascii(s.current);
    EXPECT_EQ(m.open(u"recentmenu"), s.sub_open) << "after key " << s.key;
    EXPECT_FALSE(m.current(u"off")) << "a disabled item is never current";
  }
  m.page.key(keys::escape);
  EXPECT_FALSE(m.open(u"filemenu"));
}

TEST(Menus, EnterClicksTheItemTellsTheOwnerAndClosesTheChain) {
  menu_page m;
  m.press(u"file");
  EXPECT_EQ(m.keys_then_take({keys::down, keys::down, keys::right, keys::down, keys::enter}), "r2:11(1) recent:34(0)");
  EXPECT_FALSE(m.open(u"recentmenu"));
  EXPECT_FALSE(m.open(u"filemenu")) << "every menu up the chain closes";
  // A click by the pointer: the release over the current item.
  m.press(u"file");
  m.hover(u"quit");
  m.press(u"quit");
  EXPECT_EQ(m.take(), "quit:11(0) file:34(0)");
  EXPECT_FALSE(m.open(u"filemenu"));
  EXPECT_TRUE(m.current(u"file")) << "the used menu hands back to the bar";
}

// The editors' built-in context menu, chosen by keys and by the pointer.
TEST(Menus, EditorContextMenuIsChosenByKeysAndClick) {
  menu_page m;
  // The built-in menu is a local resource, which only local documents load.
  m.page.page.doc->set_url(tool::url(tool::chars("file:///work/editor.htm")));
  m.page.v()->set_focus(m.page.at(u"t"), 1, false);
  m.page.type(u"abc def");
  auto* ed = controls_test::editor_of(m.page.at(u"t"));
  ASSERT_NE(ed, nullptr);
  html::element_handle menu;
  auto open_menu = [&] {
    gool::point at = m.page.middle(u"t");
    m.page.move(at);
    EXPECT_TRUE(m.page.v()->on_context_menu(at));
    m.page.settle();
    menu = m.page.v()->focus_element.ptr();
    return html::behavior::is_open(menu.ptr());
  };
  EXPECT_STREQ(m.page.at(u"t")->get_style(m.page.v())->context_menu_url.c_str(), "trovex:menu-edit.htm");
  ASSERT_TRUE(open_menu());
  // By the pointer: "Select all" released over.
  html::element* all = html::select_first(m.page.v(), menu.ptr(), u"li[command='edit:selectall']", false, false);
  ASSERT_NE(all, nullptr);
  gool::rect r = all->border_box(m.page.v(), 4);
  gool::point on_all{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  m.page.move(on_all);
  m.page.down(on_all);
  m.page.up(on_all);
  m.page.settle();
  EXPECT_FALSE(html::behavior::is_open(menu.ptr()));
  EXPECT_EQ(test_support::ascii(ed->get_selected_text().to_slice()), "abc def") << "the item's command ran on the editor";
  // By keys: the first item, "Undo", takes the typing back; the keys are not typed.
  ASSERT_TRUE(open_menu());
  m.page.key(keys::down);
  m.page.key(keys::enter);
  EXPECT_FALSE(html::behavior::is_open(menu.ptr()));
  EXPECT_EQ(test_support::ascii(ed->text_slice()), "");
}

// The checker's proposals head the editor's context menu; Down and Enter replace the word.
TEST(Menus, MisspelledWordReplacedFromTheContextMenuByKeys) {
  menu_page m;
  m.page.page.doc->set_url(tool::url(tool::chars("file:///work/editor.htm")));
  m.page.v()->set_focus(m.page.at(u"t"), 1, false);
  m.page.type(u"the wrold here");
  m.wait(450);
  auto* ed = controls_test::editor_of(m.page.at(u"t"));
  ASSERT_NE(ed, nullptr);
  auto* text = static_cast<html::text*>(m.page.at(u"t")->children[0].ptr());
  if (!text->test_char_mark(5, tool::chars("misspell"))) GTEST_SKIP() << "no checker for the view's language";
  ed->select(m.page.v(), 6, 6);
  // From the keyboard: the menu opens at the caret.
  gool::point by_keyboard{-1, -1};
  ASSERT_TRUE(m.page.v()->on_context_menu(by_keyboard));
  m.page.settle();
  html::element_handle menu(m.page.v()->focus_element.ptr());
  ASSERT_TRUE(html::behavior::is_open(menu.ptr()));
  html::element* first = menu->get_first_element_child();
  ASSERT_TRUE(first && first->has_class(tool::wchars(u"replacement")));
  std::string word = test_support::ascii(first->get_text().to_slice());
  m.page.key(keys::down);
  m.page.key(keys::enter);
  EXPECT_FALSE(html::behavior::is_open(menu.ptr()));
  EXPECT_EQ(test_support::ascii(ed->text_slice()), "the " + word + " here");
}

TEST(Menus, MenuButtonPressedWhileOpenDoesNotReopen) {
  menu_page m;
  m.press(u"mb");
  ASSERT_TRUE(m.open(u"mbmenu"));
  m.press(u"mb");
  EXPECT_FALSE(m.open(u"mbmenu")) << "the press that dismisses the menu does not reopen it";
  m.wait(450);
  m.press(u"mb");
  EXPECT_TRUE(m.open(u"mbmenu"));
  EXPECT_EQ(m.keys_then_take({keys::down, keys::enter}), "m1:11(1) mb:34(0)");
  EXPECT_FALSE(m.open(u"mbmenu"));
}

TEST(Menus, PopupSelectorCopiesTheChoiceIntoItsCaption) {
  menu_page m(
      "<style>body{margin:0} li{height:20px}</style>"
      "<button type=menu id=sel style='behavior:button popup-selector' value=b><menu class=popup id=opts>"
      "<li value=a id=a>Alpha</li><li value=b id=b>Beta</li><li value=c id=c>Gamma</li></menu></button>");
  html::element* caption = m.page.at(u"sel")->get_first_element_child();
  ASSERT_TRUE(caption && caption->tag_id() == html::tag::id_caption);
  EXPECT_EQ(test_support::ascii(caption->get_text().to_slice()), "Beta");
  EXPECT_EQ(m.page.value_text(u"sel"), "b");
  m.press(u"sel");
  ASSERT_TRUE(m.open(u"opts"));
  EXPECT_TRUE(m.current(u"b")) << "the chosen item is current in the open menu";
  EXPECT_TRUE(m.page.has(u"b", html::state::checked));
  EXPECT_EQ(m.keys_then_take({keys::down, keys::enter}), "c:11(1) sel:2(1) sel:34(0)");
  EXPECT_EQ(test_support::ascii(caption->get_text().to_slice()), "Gamma");
  EXPECT_EQ(m.page.value_text(u"sel"), "c");
  // A value that names no item changes nothing.
  EXPECT_FALSE(m.page.v()->set_element_value(m.page.at(u"sel"), tool::value::make_string(u"zz")));
  EXPECT_EQ(test_support::ascii(caption->get_text().to_slice()), "Gamma");
  EXPECT_TRUE(m.page.v()->set_element_value(m.page.at(u"sel"), tool::value::make_string(u"a")));
  EXPECT_EQ(test_support::ascii(caption->get_text().to_slice()), "Alpha");
}

// Ten thousand items: the keys wrap in bounded time.
TEST(Menus, LargeMenuWrapsQuickly) {
  std::string markup = "<style>body{margin:0}</style><button type=menu id=mb>M<menu class=popup id=big>";
  for (int i = 0; i < 10000; ++i) markup += "<li>i</li>";
  markup += "<li id=last>last</li></menu></button>";
  menu_page m(markup.c_str());
  m.press(u"mb");
  ASSERT_TRUE(m.open(u"big"));
  auto start = std::chrono::steady_clock::now();
  m.page.key(keys::up);
  EXPECT_TRUE(m.current(u"last"));
  m.page.key(keys::down);
  EXPECT_FALSE(m.current(u"last"));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

// Forty levels of submenus; thirty of them opened by Right, then Enter on a leaf closes them
// all. (Every popup the view closes looks through the others' owner chains: two hundred open
// cost a minute under the sanitizers.)
TEST(Menus, DeepSubmenusOpenAndCloseTogether) {
  std::string markup = "<style>body{margin:0}</style><button type=menu id=mb>M";
  for (int i = 0; i < 40; ++i) markup += "<menu class=popup id=m" + std::to_string(i) + "><li id=i" + std::to_string(i) + ">x";
  for (int i = 40; i-- > 0;) markup += "</li><li id=l" + std::to_string(i) + ">leaf</li></menu>";
  markup += "</button>";
  menu_page m(markup.c_str());
  m.press(u"mb");
  ASSERT_TRUE(m.open(u"m0"));
  EXPECT_TRUE(m.current(u"i0")) << "the menu opens on its first item";
  for (int i = 0; i < 29; ++i) m.page.key(keys::right);
  EXPECT_TRUE(m.open(u"m29"));
  EXPECT_FALSE(m.open(u"m30"));
  EXPECT_TRUE(m.current(u"i29"));
  EXPECT_EQ(m.keys_then_take({keys::down, keys::enter}), "l29:11(1) i28:34(0)");
  EXPECT_FALSE(m.open(u"m29"));
  EXPECT_FALSE(m.open(u"m0"));
}

// The bar's items removed while a menu is down: the pointer and the keys find nothing to use.
TEST(Menus, BarRebuiltWhileAMenuIsDown) {
  menu_page m;
  m.press(u"file");
  m.page.key(keys::right);
  ASSERT_TRUE(m.open(u"editmenu"));
  html::element* bar = m.page.at(u"bar");
  bar->remove_children_range(0, bar->child_count(), m.page.v());
  m.page.settle();
  bar->append_child(html::node_handle(new html::element(html::tag::id_li)), m.page.v());
  m.page.settle();
  gool::point p = m.page.middle(u"bar");
  m.page.move(p);
  for (int key : {keys::right, keys::down, keys::enter, keys::left, keys::escape}) m.page.key(key);
  m.page.down(p);
  m.page.up(p);
  m.page.settle();
  SUCCEED();
}

}  // namespace
