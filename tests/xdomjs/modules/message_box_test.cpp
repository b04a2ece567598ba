// The built-in message box by its pixels and its close values: the icon of each
// type, the buttons a plain object and a JSX "question" get, the caption, text that keeps its
// line breaks and is never markup, a footer button's id as the close value, a close by the
// user, and the size it takes from its content at 96 and 144 DPI.
#include <winapi_testing.h>

#include "html/dom/document.h"
#include "html/dom/selector_query.h"
#include "xdomjs/modules/window_script_fixture.h"

namespace {

// Null when nothing matches. icon_pixels relies on that; the callers that dereference the result
// at once need an element that is sure to exist.
html::element* first_in(html::view* box, const char16_t* selector) {
  return html::select_first(box, box->get_document(), tool::wchars(selector, std::char_traits<char16_t>::length(selector)), false, false);
}
html::element_list all_in(html::view* box, const char16_t* selector) {
  html::element_list out;
  html::select_all(box, out, box->get_document(), tool::wchars(selector, std::char_traits<char16_t>::length(selector)));
  return out;
}

class MessageBox : public WindowScriptFixture {
protected:
  // The base class has to be set up first, since open_page works on the window it makes. The page
  // is the owner from which the boxes are opened.
  void SetUp() override {
    WindowScriptFixture::SetUp();
    open_page("<html><body><script>var log = [];</script></body></html>", 600, 400);
  }
  // Runs the box the source opens; inside, the step sees the box's view. The close value as
  // text.
  std::string run_box(const std::string& source, std::function<void(html::view*)> inside) {
    // Posted before the script runs, because modal() does not return until the box is closed; the
    // step is run by the message loop inside that call. The callback is copied into the step,
    // while what a test's own lambda captures by reference stays valid, as run_box returns after
    // the box is gone.
    post_step([this, inside] {
      // Lets the box open and lay itself out before anything in it is measured or clicked.
      settle_inside();
      tool::handle<html::view> box = newest_window();
      // The newest window is still the page when no box opened. Going on would inspect the page
      // and then close it.
      if (box.ptr() == w.ptr()) return;
      inside(box.ptr());
      // The callback may have closed the box already by a click or a key. If it has not, this is
      // the user's close, and without it modal() would keep waiting. It is posted so that the
      // close is handled after this step has returned.
      if (IsWindow(box->get_hwnd())) PostMessageW(box->get_hwnd(), WM_CLOSE, 0, 0);
    });
    // String() turns the undefined of a user's close into the text "undefined", which can be
    // compared like an id.
    return eval(("String(Window.this.modal(" + source + "))").c_str());
  }
  // The box's pixels over its icon, or empty without one.
  static std::vector<uint32_t> icon_pixels(html::view* box) {
    // The pixels are read row by row from the top, so two boxes with the same icon at the same
    // size give equal vectors wherever the icon stands. Rows and columns past the image's bottom
    // or right edge are left out.
    html::element* icon = first_in(box, u"img.icon");
    if (!icon) return {};
    gool::point at = icon->get_position_in_view(box);
    gool::size size = icon->get_size();
    winapi_testing::window_pixels image = winapi_testing::backing_image(box->get_hwnd());
    std::vector<uint32_t> out;
    for (int y = at.y; y < at.y + size.height && y < image.height; ++y)
      for (int x = at.x; x < at.x + size.width && x < image.width; ++x) out.push_back(image.pixels[size_t(y) * image.width + x]);
    return out;
  }
  // Joined by "|" in document order, as in "Yes|No"; no match gives an empty text.
  static std::string texts_of(html::view* box, const char16_t* selector) {
    std::string out;
    for (const html::element_handle& e : all_in(box, selector)) {
      if (!out.empty()) out += "|";
      out += tool::string::construct_from_wide(e->get_text().to_slice()).c_str();
    }
    return out;
  }
};

// The form decides the buttons and the type decides the icon: a plain object of type 'question'
// gets "OK" alone, the JSX question gets "Yes|No", and both show the same icon. Buttons written in
// the JSX replace the default ones.
TEST_F(MessageBox, EachTypeShowsItsIconAndTheButtonsOfItsForm) {
  struct box_case {
    const char* source;
    const char* buttons;
  };
  const box_case cases[] = {
      {"{content: 'a note'}", "OK"},
      {"{type: 'information', content: 'a note'}", "OK"},
      {"{type: 'warning', content: 'a note'}", "OK"},
      {"{type: 'alert', content: 'a note'}", "OK"},
      {"{type: 'error', content: 'a note'}", "OK"},
      {"{type: 'question', content: 'a note'}", "OK"},
      {"<question>a note</question>", "Yes|No"},
      {"<error caption='Failed'><content>a note</content><buttons><button id='retry'>Retry</button>"
       "<button id='skip'>Skip</button></buttons></error>",
       "Retry|Skip"},
  };
  // Keyed by the source text, so the comparisons below must spell a source exactly as the table
  // does: operator[] answers an unknown key with an empty vector.
  std::map<std::string, std::vector<uint32_t>> icons;
  for (const box_case& c : cases) {
    std::string buttons;
    std::vector<uint32_t> pixels;
    run_box(c.source, [&](html::view* box) {
      buttons = texts_of(box, u"footer > *");
      pixels = icon_pixels(box);
    });
    EXPECT_EQ(buttons, c.buttons) << c.source;
    // Without this check two missing icons would compare as equal below.
    EXPECT_FALSE(pixels.empty()) << "an icon shows: " << c.source;
    icons[c.source] = pixels;
  }
  EXPECT_EQ(icons["{content: 'a note'}"], icons["{type: 'information', content: 'a note'}"]) << "information by default";
  EXPECT_EQ(icons["{type: 'warning', content: 'a note'}"], icons["{type: 'alert', content: 'a note'}"]);
  EXPECT_NE(icons["{content: 'a note'}"], icons["{type: 'alert', content: 'a note'}"]);
  EXPECT_NE(icons["{type: 'alert', content: 'a note'}"], icons["{type: 'error', content: 'a note'}"]);
  EXPECT_NE(icons["{type: 'error', content: 'a note'}"], icons["{type: 'question', content: 'a note'}"]);
  EXPECT_EQ(icons["{type: 'question', content: 'a note'}"], icons["<question>a note</question>"]);
}

// A row without a button leaves the box untouched, and run_box then closes it as a user would.
TEST_F(MessageBox, AButtonClosesWithItsIdAndTheUsersCloseWithUndefined) {
  struct close_case {
    const char* source;
    const char16_t* button;
    const char* answer;
  };
  const close_case cases[] = {
      {"{content: 'Saved.'}", u"ok", "ok"},
      {"<question caption='Quit?'>Quit the sample?</question>", u"yes", "yes"},
      {"<question caption='Quit?'>Quit the sample?</question>", u"no", "no"},
      {"<question caption='Quit?'>Quit the sample?</question>", nullptr, "undefined"},
      {"{content: 'Saved.'}", nullptr, "undefined"},
  };
  for (const close_case& c : cases) {
    bool clicked = false;
    std::string answer = run_box(c.source, [&](html::view* box) {
      if (c.button) clicked = click_element(box, c.button);
    });
    EXPECT_EQ(answer, c.answer) << c.source;
    // Tells a button that was not found from one that was clicked and gave the wrong value.
    if (c.button) EXPECT_TRUE(clicked) << c.source;
  }
}

// The keys of a box: Enter presses the default button, Escape the cancel button.
TEST_F(MessageBox, EnterAndEscapePressTheDefaultAndCancelButtons) {
  struct key_case {
    const char* source;
    UINT key;
    const char* answer;
  };
  const key_case cases[] = {
      {"<question caption='Quit?'>Quit the sample?</question>", VK_RETURN, "yes"},
      {"<question caption='Quit?'>Quit the sample?</question>", VK_ESCAPE, "no"},
      {"{content: 'Saved.'}", VK_RETURN, "ok"},
  };
  for (const key_case& c : cases) {
    std::string answer = run_box(c.source, [&](html::view*) {
      winapi_testing::press_key(c.key);
      // The key has to be handled before run_box looks whether the window is still there;
      // otherwise its WM_CLOSE could compete with the button's own close.
      settle_inside();
    });
    EXPECT_EQ(answer, c.answer) << c.source << " " << c.key;
  }
}

// A box without a caption is titled with its type, "information" when none is given. Content that
// is not a text is shown as one, 12 as "12".
TEST_F(MessageBox, TheCaptionAndTheTextAsWritten) {
  struct text_case {
    const char* source;
    const char16_t* caption;
    const char* text;
  };
  const text_case cases[] = {
      {"{content: 'one line'}", u"information", "one line"},
      {"{content: '<b>not bold</b>', caption: 'Said'}", u"Said", "<b>not bold</b>"},
      {"<warning caption='Careful'>mind the step</warning>", u"Careful", "mind the step"},
      {"{content: 12, type: 'error'}", u"error", "12"},
  };
  for (const text_case& c : cases) {
    std::u16string caption;
    std::string text;
    // Starts at -1 so that a step that did not reach the box fails the check for 0 below.
    int bold = -1;
    run_box(c.source, [&](html::view* box) {
      WCHAR title[128] = {};
      GetWindowTextW(box->get_hwnd(), title, 128);
      caption = title;
      text = texts_of(box, u".content");
      bold = int(all_in(box, u".content b").length());
    });
    EXPECT_EQ(caption, c.caption) << c.source;
    EXPECT_EQ(text, c.text) << c.source;
    EXPECT_EQ(bold, 0) << "text is never markup: " << c.source;
  }
}

// "\\n" in these literals reaches the script as "\n", so the script's own string holds the line
// breaks.
TEST_F(MessageBox, LineBreaksMakeLines) {
  int one = 0, six = 0;
  run_box("{content: 'line'}", [&](html::view* box) { one = first_in(box, u".content")->get_size().height; });
  run_box("{content: 'line\\nline\\nline\\nline\\nline\\nline'}",
          [&](html::view* box) { six = first_in(box, u".content")->get_size().height; });
  EXPECT_GT(one, 0);
  // The bound is well below six times one line because the icon, and not the text, can set the
  // height of the single-line content. With a height of 40 for one line, six lines have to reach
  // 60.
  EXPECT_GE(six, one * 3 / 2) << "six lines one above the other are higher than the icon beside one";
}

// The about box of the front end: a link in it opens through "@env"'s "launch", which reaches the
// shell, and the box stays open.
TEST_F(MessageBox, ALinkOpensThroughLaunch) {
  // Requests recorded earlier would spoil the count of exactly one below.
  winapi_testing::clear_shell_requests();
  bool clicked = false, open_after = false;
  std::string answer = run_box(
      "<information caption='About'>velko, a sample. <a id='site' href='https://example.org/velko'>Its site</a></information>",
      [&](html::view* box) {
        clicked = click_element(box, u"site");
        // Gives the click time to launch the link, and to close the box if it were going to,
        // before the window is looked at.
        settle_inside();
        open_after = IsWindowVisible(box->get_hwnd());
      });
  EXPECT_TRUE(clicked);
  EXPECT_TRUE(open_after) << "the click is consumed";
  // The link's id is not a close value: the box was closed by run_box, as by a user.
  EXPECT_EQ(answer, "undefined");
  std::vector<winapi_testing::shell_request> requests = winapi_testing::shell_requests();
  // Stops the test here if nothing was launched, as the next line reads the first request.
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].file, u"https://example.org/velko");
}

// "OK" under a form in the content closes with the form's value.
TEST_F(MessageBox, OkUnderAFormClosesWithTheFormsValue) {
  // Does not go through run_box, whose String() would flatten the form's value to "[object
  // Object]"; JSON shows its fields. Nothing else closes the box here, so the click on "OK" has
  // to.
  bool clicked = false;
  post_step([&] {
    settle_inside();
    clicked = click_element(newest_window().ptr(), u"ok");
  });
  EXPECT_EQ(eval("JSON.stringify(Window.this.modal(<question caption='Who'><content><form><label>Name</label>"
                 "<input name='who' value='Ada'/></form></content><buttons><button id='ok'>OK</button></buttons></question>))"),
            "{\"who\":\"Ada\"}");
  EXPECT_TRUE(clicked);
}

// The box takes its content's size, at most 800 device-independent pixels wide, and keeps it
// as its minimum.
class MessageBoxSize : public MessageBox {
protected:
  // Resets the monitors before adding the dense one, so the layout does not depend on what an
  // earlier test left behind.
  void SetUp() override {
    MessageBox::SetUp();
    winapi_testing::reset_monitors();
    mswin::testing::add_dense_monitor();
  }
  // The windows go first, while the monitors they stand on still exist.
  void TearDown() override {
    MessageBox::TearDown();
    winapi_testing::reset_monitors();
  }
};

// The box's geometry in its own device pixels.
struct box_geometry {
  int dpi = 0;
  SIZE client{};
  SIZE outer{};
  // The smallest size of the whole window, frame included, so it compares with outer and not with
  // client.
  POINT min_track{};
  RECT content{};
  RECT footer{};
  RECT body{};
  // Stays 0 if the default button is not drawn, and also if the image could not be matched to the
  // client area.
  int button_ink = 0;
};

// In the coordinates of the box's view, with right and bottom just past the last pixel, as in a
// Windows RECT. The element must not be null.
RECT rect_of(html::view* box, html::element* e) {
  gool::point at = e->get_position_in_view(box);
  gool::size size = e->get_size();
  return {at.x, at.y, at.x + size.width, at.y + size.height};
}

// Needs a box that has content, a footer and a default button, since their elements are
// dereferenced without a check. Sizes are left in device pixels; in_dips converts them where two
// resolutions are compared.
box_geometry geometry_of(html::view* box) {
  box_geometry g;
  HWND hwnd = box->get_hwnd();
  g.dpi = box->get_resolution().x;
  RECT r{};
  GetClientRect(hwnd, &r);
  g.client = {r.right, r.bottom};
  GetWindowRect(hwnd, &r);
  g.outer = {r.right - r.left, r.bottom - r.top};
  MINMAXINFO info{};
  // Asks the window for the limit it would apply to a user's resize. The message is sent, not
  // posted, so info is filled in when the call returns.
  SendMessageW(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  g.min_track = info.ptMinTrackSize;
  g.content = rect_of(box, first_in(box, u".content"));
  g.footer = rect_of(box, first_in(box, u"footer"));
  g.body = rect_of(box, first_in(box, u"body"));
  // The pixels of the default button that differ from the box's background: it is drawn.
  RECT button = rect_of(box, first_in(box, u"footer > [role=default-button]"));
  winapi_testing::window_pixels image = winapi_testing::backing_image(hwnd);
  // An image of another size would not line up with the element rectangles. The count then stays
  // 0, and the test that requires ink fails.
  if (image.width != g.client.cx || image.height != g.client.cy) return g;
  // The button's rectangle is cut to the image, and the top left pixel stands for the background.
  for (int y = std::max(0, int(button.top)); y < std::min(image.height, int(button.bottom)); ++y)
    for (int x = std::max(0, int(button.left)); x < std::min(image.width, int(button.right)); ++x)
      if (image.at(x, y) != image.at(0, 0)) ++g.button_ink;
  return g;
}

// Rounds towards zero: at 144 DPI both 1200 and 1201 pixels are 800. Comparisons between converted
// sizes therefore leave a small tolerance.
int in_dips(int pixels, int dpi) { return pixels * 96 / dpi; }

TEST_F(MessageBoxSize, TakesItsContentsSizeAtMost800DipsWide) {
  std::string words;
  // 600 characters on one line, far more than 800 device-independent pixels can hold, so the text
  // has to wrap.
  for (int i = 0; i < 120; ++i) words += "word ";
  const std::string sources[] = {"{content: 'short'}", "{content: '" + words + "'}",
                                 "{content: 'a\\nb\\nc\\nd\\ne\\nf'}"};
  // Indexes into sources and into the geometries collected per resolution; the order must stay
  // that of the sources.
  enum { shorter, wrapped, lines };
  std::map<int, std::vector<box_geometry>> at;
  for (int dpi : {96, 144}) {
    if (dpi == 144) {
      // Moves the page's window onto the dense monitor, so the boxes it opens from now on are laid
      // out at 144 DPI. The size is kept.
      SetWindowPos(w->get_hwnd(), nullptr, -2000, -1000, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
      settle();
    }
    for (const std::string& source : sources) {
      box_geometry g;
      run_box(source, [&](html::view* box) { g = geometry_of(box); });
      EXPECT_EQ(g.dpi, dpi) << source;
      EXPECT_LE(in_dips(g.client.cx, dpi), 800) << source << " at " << dpi;
      EXPECT_LE(g.footer.right, g.client.cx) << source << " at " << dpi;
      EXPECT_GE(g.footer.top, g.content.bottom) << "the content is not cut: " << source << " at " << dpi;
      // Body and client area end together: no empty strip under the footer and nothing cut off,
      // give or take a rounded pixel.
      EXPECT_NEAR(g.body.bottom, g.client.cy, 1) << "as high as the content: " << source << " at " << dpi;
      EXPECT_GT(g.button_ink, 0) << source << " at " << dpi;
      EXPECT_NEAR(g.min_track.x, g.outer.cx, 1) << "the minimum is the content's size: " << source << " at " << dpi;
      EXPECT_NEAR(g.min_track.y, g.outer.cy, 1) << source << " at " << dpi;
      at[dpi].push_back(g);
    }
  }
  for (int dpi : {96, 144}) {
    const std::vector<box_geometry>& g = at[dpi];
    // The lines below index all three geometries, so a missing one has to end the test first.
    ASSERT_EQ(g.size(), 3u);
    EXPECT_LT(in_dips(g[shorter].client.cx, dpi), 300) << "a short text makes a narrow box at " << dpi;
    EXPECT_EQ(in_dips(g[wrapped].client.cx, dpi), 800) << "a long text wraps at 800 at " << dpi;
    // The average height of a line in the six-line content, in device pixels of this resolution,
    // used as the unit for the two checks that follow.
    int line = (g[lines].content.bottom - g[lines].content.top) / 6;
    EXPECT_GE(g[wrapped].content.bottom - g[wrapped].content.top, 3 * line) << "in several lines at " << dpi;
    // Six lines against one would be five line heights, but the icon can already make the short
    // box taller than its text, so two are enough to show that the breaks count.
    EXPECT_GE(g[lines].client.cy - g[shorter].client.cy, 2 * line) << "each break a line at " << dpi;
  }
  for (size_t i = 0; i < 3; ++i) {
    // 144 DPI is 3/2 of 96, so 800 pixels should become 1200. Text does not scale exactly, hence
    // the tolerance of a twentieth: 40 pixels for a box 800 wide.
    EXPECT_NEAR(at[144][i].client.cx, at[96][i].client.cx * 3 / 2, at[96][i].client.cx / 20) << sources[i];
    EXPECT_NEAR(at[144][i].client.cy, at[96][i].client.cy * 3 / 2, at[96][i].client.cy / 20) << sources[i];
  }
}

// Content that grows while the box is open raises its minimum at the next state or resolution
// change.
TEST_F(MessageBoxSize, TheMinimumFollowsTheContentOnStateAndResolutionChanges) {
  struct change_case {
    const char* name;
    std::function<void(HWND)> change;
  };
  const change_case cases[] = {
      {"state", [](HWND box) {
         // Minimising and restoring leaves the resolution alone, so the new minimum can come from
         // nothing but the change of state.
         ShowWindow(box, SW_MINIMIZE);
         ShowWindow(box, SW_RESTORE);
       }},
      {"resolution", [](HWND box) { SetWindowPos(box, nullptr, -2000, -1000, 0, 0, SWP_NOSIZE | SWP_NOZORDER); }},
  };
  for (const change_case& c : cases) {
    int before = 0, after = 0, grown = 0;
    run_box("{content: 'one\\ntwo'}", [&](html::view* box) {
      // The minimum counts the frame, which the content does not. Taking off outer minus client
      // leaves the client height, and converting it makes values from before and after a
      // resolution change comparable.
      auto min_height = [](const box_geometry& g) { return in_dips(g.min_track.y - (g.outer.cy - g.client.cy), g.dpi); };
      auto content_height = [](const box_geometry& g) { return in_dips(g.content.bottom - g.content.top, g.dpi); };
      box_geometry g = geometry_of(box);
      before = min_height(g);
      // Starts as the negated old height; adding the new height at the end leaves the growth. From
      // 40 to 160 it is -40 + 160 = 120.
      grown = -content_height(g);
      // Runs in the box's own document and adds six lines to the two already there.
      eval_in(box, "var c = document.querySelector('.content'); c.textContent = c.textContent + '\\n3\\n4\\n5\\n6\\n7\\n8'");
      // The grown content must be laid out before the change, because the minimum is taken from
      // the content's size at that moment.
      settle_inside();
      c.change(box->get_hwnd());
      settle_inside();
      g = geometry_of(box);
      after = min_height(g);
      grown += content_height(g);
    });
    // Shows that the content did grow; with no growth the next check would pass by comparing 0
    // with 0.
    EXPECT_GT(grown, 40) << c.name;
    // The minimum has to rise by as much as the content grew. The tolerance of 2 covers the
    // rounding of the converted heights.
    EXPECT_NEAR(after - before, grown, 2) << c.name;
  }
}

// Content higher than the work area: the box is cut to it, and its minimum is what the area
// holds.
TEST_F(MessageBoxSize, AHigherContentStaysOnTheWorkArea) {
  std::string lines;
  // 200 lines, more than the work area can show at once.
  for (int i = 0; i < 200; ++i) lines += "line\\n";
  box_geometry g;
  RECT outer{}, area{};
  run_box("{content: '" + lines + "'}", [&](html::view* box) {
    g = geometry_of(box);
    GetWindowRect(box->get_hwnd(), &outer);
    MONITORINFO info{};
    // GetMonitorInfoW requires the structure's size to be set before the call.
    info.cbSize = sizeof(info);
    // The monitor is taken from the box itself, so the area is that of the screen it really opened
    // on; rcWork leaves out the taskbar.
    GetMonitorInfoW(MonitorFromWindow(box->get_hwnd(), MONITOR_DEFAULTTONEAREST), &info);
    area = info.rcWork;
  });
  // Checks the premise: if the content fitted, the limits below would hold without any cutting.
  EXPECT_GT(g.content.bottom, area.bottom - area.top) << "the content is higher than the area";
  EXPECT_GE(outer.top, area.top);
  EXPECT_LE(outer.bottom, area.bottom);
  // A minimum as high as the content would keep the box from being sized to fit the screen.
  EXPECT_LE(g.min_track.y, area.bottom - area.top);
}

}  // namespace
