// The built-in message box by its pixels and its close values: the icon of each
// type, the buttons a plain object and a JSX "question" get, the caption, text that keeps its
// line breaks and is never markup, a footer button's id as the close value, and a close by the
// user.
#include <winapi_testing.h>

#include "html/dom/document.h"
#include "html/dom/selector_query.h"
#include "xdomjs/modules/window_script_fixture.h"

namespace {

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
  void SetUp() override {
    WindowScriptFixture::SetUp();
    open_page("<html><body><script>var log = [];</script></body></html>", 600, 400);
  }
  // Runs the box the source opens; inside, the step sees the box's view. The close value as
  // text.
  std::string run_box(const std::string& source, std::function<void(html::view*)> inside) {
    post_step([this, inside] {
      settle_inside();
      tool::handle<html::view> box = newest_window();
      if (box.ptr() == w.ptr()) return;
      inside(box.ptr());
      if (IsWindow(box->get_hwnd())) PostMessageW(box->get_hwnd(), WM_CLOSE, 0, 0);
    });
    return eval(("String(Window.this.modal(" + source + "))").c_str());
  }
  // The box's pixels over its icon, or empty without one.
  static std::vector<uint32_t> icon_pixels(html::view* box) {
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
  static std::string texts_of(html::view* box, const char16_t* selector) {
    std::string out;
    for (const html::element_handle& e : all_in(box, selector)) {
      if (!out.empty()) out += "|";
      out += tool::string::construct_from_wide(e->get_text().to_slice()).c_str();
    }
    return out;
  }
};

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
  std::map<std::string, std::vector<uint32_t>> icons;
  for (const box_case& c : cases) {
    std::string buttons;
    std::vector<uint32_t> pixels;
    run_box(c.source, [&](html::view* box) {
      buttons = texts_of(box, u"footer > *");
      pixels = icon_pixels(box);
    });
    EXPECT_EQ(buttons, c.buttons) << c.source;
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
    if (c.button) EXPECT_TRUE(clicked) << c.source;
  }
}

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

TEST_F(MessageBox, LineBreaksMakeLines) {
  int one = 0, six = 0;
  run_box("{content: 'line'}", [&](html::view* box) { one = first_in(box, u".content")->get_size().height; });
  run_box("{content: 'line\\nline\\nline\\nline\\nline\\nline'}",
          [&](html::view* box) { six = first_in(box, u".content")->get_size().height; });
  EXPECT_GT(one, 0);
  EXPECT_GE(six, one * 3 / 2) << "six lines one above the other are higher than the icon beside one";
}

// The about box of the front end: a link in it opens through "@env"'s "launch", which reaches the
// shell, and the box stays open.
TEST_F(MessageBox, ALinkOpensThroughLaunch) {
  winapi_testing::clear_shell_requests();
  bool clicked = false, open_after = false;
  std::string answer = run_box(
      "<information caption='About'>velko, a sample. <a id='site' href='https://example.org/velko'>Its site</a></information>",
      [&](html::view* box) {
        clicked = click_element(box, u"site");
        settle_inside();
        open_after = IsWindowVisible(box->get_hwnd());
      });
  EXPECT_TRUE(clicked);
  EXPECT_TRUE(open_after) << "the click is consumed";
  EXPECT_EQ(answer, "undefined");
  std::vector<winapi_testing::shell_request> requests = winapi_testing::shell_requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].file, u"https://example.org/velko");
}

// "OK" under a form in the content closes with the form's value.
TEST_F(MessageBox, OkUnderAFormClosesWithTheFormsValue) {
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

}  // namespace
