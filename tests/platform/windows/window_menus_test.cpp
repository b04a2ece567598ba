// The menus of an editor page in an engine window on the null display, by input injected through
// the substitute layer's devices on the manual clock: the bar opens "File" by click and by Down
// and follows the pointer, each menu in a popup window of its own that the screen shows; a
// submenu opens 50 ms after hovering its item and closes 400 ms after leaving; Enter posts 11 to
// the item and 34 to the owner and closes the chain; an item made current repaints its popup's
// window; and a right click on a misspelled word offers the checker's proposals first.
#include <string>

#include "html/behaviors/event_loggers.h"
#include "html/behaviors/menus.h"
#include "html/behaviors/text_editors.h"
#include "html/dom/element_walker.h"
#include "html/dom/text.h"
#include "platform/windows/popup.h"
#include "support/strings.h"
#include "window_fixture.h"

namespace mswin::testing {
namespace {

const char* const editor_page =
    "<html><head><style>body{margin:0;background:white} li{height:20px} #bar{height:22px}"
    "menu.popup{background:rgb(0,160,0);border:none;padding:2px;box-shadow:none}"
    "menu.popup > li:current{background:rgb(255,0,0)}"
    "textarea{width:300px;height:60px;font:16px 'DejaVu Sans'}</style></head><body>"
    "<menu id=bar class=bar>"
    "<li id=file>File<menu class=popup id=filemenu>"
    "<li id=new>New</li>"
    "<li id=recent>Recent<menu class=popup id=recentmenu><li id=r1>one.txt</li><li id=r2>two.txt</li></menu></li>"
    "<li id=quit>Quit</li></menu></li>"
    "<li id=edit>Edit<menu class=popup id=editmenu><li id=undo>Undo</li></menu></li>"
    "</menu>"
    "<textarea id=t></textarea></body></html>";

class WindowMenus : public WindowFixture {
protected:
  void SetUp() override {
    WindowFixture::SetUp();
    winapi_testing::reset_input();
    w = make_frame(600, 400);
    ShowWindow(w->get_hwnd(), SW_SHOW);
    SetForegroundWindow(w->get_hwnd());
    // The editors' built-in menu is a local resource, which only local documents load.
    doc = show_markup(*w, editor_page, u"file:///work/editor.htm");
    html::element_walker walk(nullptr, doc.ptr());
    html::element* e = nullptr;
    while (walk.next(e) && e) {
      tool::ustring id;
      if (e->attributes.try_get(html::attribute::id_id, id) && !id.is_empty())
        e->attach_behavior(w.ptr(), new controls_test::code_logger(log, test_support::ascii(id.to_slice()), {11, 34}));
    }
    pump();
  }
  void TearDown() override {
    if (w) {
      w->close_all_popups();
      pump();
      w->unload_document(true);
    }
    w.reset();
    doc.reset();
    winapi_testing::reset_input();
    WindowFixture::TearDown();
  }
  html::element* at(const char16_t* id) { return doc->find_by_id(tool::wchars(id)); }
  bool open(const char16_t* id) { return at(id)->has_state(html::state::popup); }
  bool current(const char16_t* id) { return at(id)->has_state(html::state::current); }
  // The innermost popup showing the element (a submenu's popup lies inside its menu's), or null.
  mswin::popup* popup_of(html::element* e) {
    for (html::element* up = e; up; up = up->parent())
      for (const tool::handle<html::popup>& p : w->popups)
        if (p->get_root_element() == up) return static_cast<mswin::popup*>(p.ptr());
    return nullptr;
  }
  HWND popup_window(html::element* e) {
    mswin::popup* p = popup_of(e);
    return p ? p->get_hwnd() : nullptr;
  }
  // A point of the element on the screen, dx and dy into its border box: in its popup's window
  // when it shows in one, else in the frame's.
  POINT screen_point(const char16_t* id, int dx, int dy) {
    html::element* e = at(id);
    gool::rect r = e->border_box(w.ptr(), 4);
    POINT p{r.left + dx, r.top + dy};
    mswin::popup* shown = popup_of(e);
    if (shown) {
      gool::rect root = shown->get_root_element()->border_box(w.ptr(), 4);
      p = {p.x - root.left, p.y - root.top};
    }
    ClientToScreen(shown ? shown->get_hwnd() : w->get_hwnd(), &p);
    return p;
  }
  POINT middle(const char16_t* id) {
    gool::rect r = at(id)->border_box(w.ptr(), 4);
    return screen_point(id, (r.right - r.left) / 2, (r.bottom - r.top) / 2);
  }
  // Dispatches the queue, then runs the posted work the window's wake-up timer would run.
  void settle() {
    pump();
    for (int i = 0; i < 8 && w->count_pending(); ++i) {
      w->do_idle();
      pump();
    }
  }
  void wait(DWORD ms) {
    winapi_testing::advance_clock(ms);
    settle();
  }
  void hover(const char16_t* id) {
    winapi_testing::mouse_move(middle(id));
    settle();
  }
  void click(const char16_t* id) {
    winapi_testing::click(middle(id));
    settle();
  }
  void key(UINT vk) {
    winapi_testing::press_key(vk);
    settle();
  }
  std::string take() {
    settle();
    return std::exchange(log, std::string());
  }
  // What the screen shows at a point.
  static uint32_t on_screen(POINT p) {
    winapi_testing::window_pixels screen = winapi_testing::screen_image(MonitorFromPoint(p, MONITOR_DEFAULTTONEAREST));
    return screen.at(p.x, p.y);
  }

  tool::handle<d2d::frame_window> w;
  tool::handle<html::document> doc;
  std::string log;
};

constexpr uint32_t menu_green = 0xFF00A000u, current_red = 0xFFFF0000u;

TEST_F(WindowMenus, BarOpensFileByClickAndByDownEachMenuAPopupTheScreenShows) {
  click(u"file");
  ASSERT_TRUE(open(u"filemenu"));
  HWND file_window = popup_window(at(u"filemenu"));
  ASSERT_TRUE(file_window) << "the menu shows in a popup window of its own";
  EXPECT_NE(file_window, w->get_hwnd());
  EXPECT_EQ(GetActiveWindow(), w->get_hwnd()) << "the menu leaves the activation with the frame";
  EXPECT_EQ(on_screen(screen_point(u"filemenu", 1, 1)), menu_green) << "the screen composes the popup over the page";
  // The bar follows the pointer while a menu is down.
  hover(u"edit");
  EXPECT_FALSE(open(u"filemenu"));
  EXPECT_FALSE(IsWindow(file_window)) << "the menu left behind takes its window down";
  ASSERT_TRUE(open(u"editmenu"));
  EXPECT_TRUE(current(u"edit"));
  EXPECT_EQ(on_screen(screen_point(u"editmenu", 1, 1)), menu_green);
  // Escape closes it; Left moves along the bar, the menus down again; Down on the item drops
  // its menu.
  key(VK_ESCAPE);
  EXPECT_FALSE(open(u"editmenu"));
  EXPECT_TRUE(w->popups.is_empty());
  key(VK_LEFT);
  EXPECT_TRUE(current(u"file"));
  EXPECT_TRUE(open(u"filemenu"));
  key(VK_ESCAPE);
  ASSERT_FALSE(open(u"filemenu"));
  key(VK_DOWN);
  EXPECT_TRUE(open(u"filemenu")) << "Down on the bar's item opens its menu";
  EXPECT_TRUE(popup_window(at(u"filemenu")));
}

TEST_F(WindowMenus, SubmenuByTheHoverDelaysAndEnterClosesTheChain) {
  click(u"file");
  hover(u"recent");
  EXPECT_TRUE(current(u"recent"));
  wait(40);
  EXPECT_FALSE(open(u"recentmenu")) << "not before 50 ms";
  wait(15);
  ASSERT_TRUE(open(u"recentmenu"));
  HWND sub = popup_window(at(u"recentmenu"));
  ASSERT_TRUE(sub);
  EXPECT_EQ(on_screen(screen_point(u"recentmenu", 1, 1)), menu_green);
  hover(u"quit");
  wait(350);
  EXPECT_TRUE(open(u"recentmenu")) << "not before 400 ms";
  wait(60);
  EXPECT_FALSE(open(u"recentmenu"));
  EXPECT_FALSE(IsWindow(sub));
  EXPECT_TRUE(open(u"filemenu"));
  // Up to "Recent", Right into its menu, Left back out, Right and Down, then Enter.
  take();
  struct step {
    UINT vk;
    const char16_t* current;
    bool sub_open;
  } steps[] = {{VK_UP, u"recent", false}, {VK_RIGHT, u"r1", true}, {VK_LEFT, u"recent", false},
               {VK_RIGHT, u"r1", true},   {VK_DOWN, u"r2", true}};
  for (const step& s : steps) {
    key(s.vk);
    EXPECT_TRUE(current(s.current)) << "after key " << s.vk;
    EXPECT_EQ(open(u"recentmenu"), s.sub_open) << "after key " << s.vk;
  }
  key(VK_RETURN);
  EXPECT_EQ(take(), "r2:11(1) recent:34(0)");
  EXPECT_FALSE(open(u"recentmenu"));
  EXPECT_FALSE(open(u"filemenu")) << "every popup up the chain closes";
  EXPECT_TRUE(w->popups.is_empty());
}

// The style of an item changed in an open menu shows in the menu's own window.
TEST_F(WindowMenus, AnItemMadeCurrentRepaintsItsPopupsWindow) {
  click(u"file");
  ASSERT_TRUE(popup_window(at(u"filemenu")));
  // Near the item's right end, clear of its text; the popup is layered, so its picture is what
  // the screen composes there.
  auto shown_at = [&](const char16_t* id) {
    gool::rect r = at(id)->border_box(w.ptr(), 4);
    return on_screen(screen_point(id, r.right - r.left - 4, (r.bottom - r.top) / 2));
  };
  EXPECT_EQ(shown_at(u"new"), menu_green);
  // (key, the item it makes current, the item it leaves in the same menu); Right goes into the
  // submenu, a popup inside the menu's, whose own window repaints.
  struct step {
    UINT vk;
    const char16_t* current;
    const char16_t* left;
  } steps[] = {{VK_DOWN, u"new", nullptr}, {VK_DOWN, u"recent", u"new"}, {VK_RIGHT, u"r1", nullptr}, {VK_DOWN, u"r2", u"r1"}};
  for (const step& s : steps) {
    key(s.vk);
    ASSERT_TRUE(current(s.current)) << test_support::ascii(s.current);
    EXPECT_EQ(shown_at(s.current), current_red) << test_support::ascii(s.current);
    if (s.left) EXPECT_EQ(shown_at(s.left), menu_green) << "the item left behind repaints too: " << test_support::ascii(s.left);
  }
}

// A right click on a misspelled word opens the editors' menu with the checker's proposals
// first; Down and Enter replace the word.
TEST_F(WindowMenus, RightClickOnAMisspelledWordOffersTheProposalsFirst) {
  POINT word = screen_point(u"t", 20, 12);
  winapi_testing::click(word);
  settle();
  ASSERT_EQ(w->focus_element.ptr(), at(u"t"));
  winapi_testing::type_text(u"wrold");
  settle();
  wait(450);
  auto* text = static_cast<html::text*>(at(u"t")->children[0].ptr());
  if (!text->test_char_mark(1, tool::chars("misspell"))) GTEST_SKIP() << "no checker for the view's language";
  winapi_testing::click(word);
  settle();
  winapi_testing::click(word, VK_RBUTTON);
  settle();
  html::element_handle menu(w->focus_element.ptr());
  ASSERT_TRUE(menu && html::behavior::is_open(menu.ptr()));
  EXPECT_TRUE(popup_window(menu.ptr())) << "the editors' menu is a popup window too";
  html::element* first = menu->get_first_element_child();
  ASSERT_TRUE(first && first->has_class(tool::wchars(u"replacement")));
  std::string proposal = test_support::ascii(first->get_text().to_slice());
  key(VK_DOWN);
  key(VK_RETURN);
  EXPECT_FALSE(html::behavior::is_open(menu.ptr()));
  html::behavior::textarea_ctl* editor = nullptr;
  for (html::ctl* b = at(u"t")->behaviors.ptr(); b && !editor; b = b->next.ptr())
    editor = dynamic_cast<html::behavior::textarea_ctl*>(b);
  ASSERT_TRUE(editor);
  EXPECT_EQ(test_support::ascii(editor->text_slice()), proposal);
}

}  // namespace
}  // namespace mswin::testing
