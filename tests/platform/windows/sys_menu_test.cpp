// Native menus from markup: the bar and sub-menus a document builds, rebuilds after content
// changes, and commands chosen from the bar coming back as posted clicks on the items.
#include "html/dom/document.h"
#include "html/markup/tags.h"
#include "html/view/event_behavior.h"
#include "platform/windows/sys_menu.h"
#include "window_fixture.h"

namespace mswin::testing {
namespace {

constexpr int click_code = 0xB;

class SysMenu : public WindowFixture {
protected:
  // A shown frame whose document has a menu bar: "File" with a sub-menu, a column break, "Help".
  tool::handle<d2d::frame_window> with_bar() {
    auto w = make_frame(300, 200);
    ShowWindow(w->get_hwnd(), SW_SHOW);
    w->load_url(
        "data:text/html,<style>ul { behavior: sys-menu-bar } menu { behavior: sys-menu }</style>"
        "<ul id=bar><li id=file>File<menu id=sub><li id=open accesskey='^KeyO'>Open</li><hr>"
        "<li id=check type=checkbox><b> Check </b></li></menu></li><splitter></splitter><li id=help>  Help  </li></ul>");
    pump();
    return w;
  }
  static html::element* by_id(html::view* v, const char16_t* id) {
    return v->get_document()->find_by_id(tool::wchars(id, std::char_traits<char16_t>::length(id)));
  }
  static std::u16string text_at(HMENU menu, int position) {
    char16_t buffer[64] = {};
    GetMenuStringW(menu, position, buffer, 64, MF_BYPOSITION);
    return buffer;
  }
  // The element of the newest posted click, taking the queue's events.
  static html::element* clicked(html::view* v) {
    html::element* target = nullptr;
    for (auto& e : v->posted_events)
      if (e->get_type() == click_code) target = e->target.ptr();
    v->posted_events.clear();
    return target;
  }
  static void content_changed(html::view* v, html::element* e) {
    html::event_behavior change(e, html::event_behavior::type_content_change);
    v->send_event(change);
  }
};

TEST_F(SysMenu, TheBarAndItsSubMenuFollowTheMarkup) {
  auto w = with_bar();
  HMENU bar = GetMenu(w->get_hwnd());
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(GetMenuItemCount(bar), 2);
  EXPECT_EQ(text_at(bar, 0), u"File");
  EXPECT_EQ(text_at(bar, 1), u"Help");
  EXPECT_TRUE(GetMenuState(bar, 1, MF_BYPOSITION) & MF_MENUBARBREAK) << "splitter starts a column";
  HMENU sub = GetSubMenu(bar, 0);
  ASSERT_NE(sub, nullptr);
  ASSERT_EQ(GetMenuItemCount(sub), 3);
  EXPECT_EQ(text_at(sub, 0), u"Open\tCtrl+O");
  EXPECT_TRUE(GetMenuState(sub, 1, MF_BYPOSITION) & MF_SEPARATOR);
  EXPECT_EQ(text_at(sub, 2), u"Check") << "text found through first children, trimmed";
  EXPECT_FALSE(GetMenuState(sub, 2, MF_BYPOSITION) & MF_CHECKED);
  EXPECT_EQ(w->menu_bar_element.ptr(), by_id(w.ptr(), u"bar"));
}

TEST_F(SysMenu, RebuildsFollowCheckedStatesAndRemovedItems) {
  auto w = with_bar();
  HMENU bar = GetMenu(w->get_hwnd());
  HMENU sub = GetSubMenu(bar, 0);
  html::element* check = by_id(w.ptr(), u"check");
  check->state |= html::state::checked;
  content_changed(w.ptr(), by_id(w.ptr(), u"sub"));
  EXPECT_TRUE(GetMenuState(sub, 2, MF_BYPOSITION) & MF_CHECKED);
  UINT check_id = GetMenuItemID(sub, 2);
  check->remove_from_parent(true, w.ptr());
  content_changed(w.ptr(), by_id(w.ptr(), u"sub"));
  EXPECT_EQ(GetMenuItemCount(sub), 2) << "the last item goes";
  EXPECT_EQ(GetSubMenu(bar, 0), sub) << "the sub-menu's handle stays";
  EXPECT_FALSE(winapi_testing::choose_menu_item(w->get_hwnd(), check_id));
}

TEST_F(SysMenu, ChosenItemsArePostedAsClicksOnTheirElements) {
  auto w = with_bar();
  HWND hwnd = w->get_hwnd();
  HMENU bar = GetMenu(hwnd);
  HMENU sub = GetSubMenu(bar, 0);
  clicked(w.ptr());
  ASSERT_TRUE(winapi_testing::choose_menu_item(hwnd, GetMenuItemID(sub, 0)));
  EXPECT_EQ(clicked(w.ptr()), by_id(w.ptr(), u"open"));
  ASSERT_TRUE(winapi_testing::choose_menu_item(hwnd, GetMenuItemID(bar, 1)));
  EXPECT_EQ(clicked(w.ptr()), by_id(w.ptr(), u"help"));
  // An accelerator's command (high word 1) is no menu item's.
  SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(GetMenuItemID(bar, 1), 1), 0);
  EXPECT_EQ(clicked(w.ptr()), nullptr);
  // An access-key request on an item becomes a click on it.
  html::element* open = by_id(w.ptr(), u"open");
  html::event_behavior request(open, 0x92);
  request.set_source(open);
  w->send_event(request);
  EXPECT_EQ(clicked(w.ptr()), open);
}

// The user's presses on the native bar: the menu loop opens "File" under it and a release on
// "Open" chooses it; "Help" has no sub-menu and is chosen on the bar itself.
TEST_F(SysMenu, PressesOnTheBarChooseThroughTheMenuLoop) {
  auto w = with_bar();
  HWND hwnd = w->get_hwnd();
  SetForegroundWindow(hwnd);
  pump();
  POINT client{0, 0};
  ClientToScreen(hwnd, &client);
  LONG bar_top = client.y - GetSystemMetrics(SM_CYMENU);
  clicked(w.ptr());
  winapi_testing::click({client.x + 10, bar_top + 10});
  winapi_testing::click({client.x + 40, client.y + 12});
  pump();
  EXPECT_EQ(clicked(w.ptr()), by_id(w.ptr(), u"open"));
  winapi_testing::click({client.x + 50, bar_top + 10});
  pump();
  EXPECT_EQ(clicked(w.ptr()), by_id(w.ptr(), u"help"));
  winapi_testing::reset_input();
}

TEST_F(SysMenu, ItemsWhoseUniqueIdsShareTheLow16BitsGetTheirOwnClicks) {
  auto w = with_bar();
  html::element* bar_element = by_id(w.ptr(), u"bar");
  html::element* help = by_id(w.ptr(), u"help");
  // The next node's unique id then has the low 16 bits of "help"'s.
  while ((html::next_node_uid() & 0xFFFF) != ((help->uid() + 1) & 0xFFFF)) {
  }
  html::element_handle twin(new html::element(html::tag::id_li));
  ASSERT_EQ(twin->uid() & 0xFFFF, help->uid() & 0xFFFF);
  bar_element->append_child(twin.ptr(), w.ptr());
  content_changed(w.ptr(), bar_element);
  HMENU bar = GetMenu(w->get_hwnd());
  ASSERT_EQ(GetMenuItemCount(bar), 3);
  UINT help_id = GetMenuItemID(bar, 1), twin_id = GetMenuItemID(bar, 2);
  EXPECT_NE(help_id, twin_id);
  clicked(w.ptr());
  ASSERT_TRUE(winapi_testing::choose_menu_item(w->get_hwnd(), twin_id));
  EXPECT_EQ(clicked(w.ptr()), twin.ptr());
  ASSERT_TRUE(winapi_testing::choose_menu_item(w->get_hwnd(), help_id));
  EXPECT_EQ(clicked(w.ptr()), help);
}

}  // namespace
}  // namespace mswin::testing
