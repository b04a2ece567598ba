// Window.performDrag by mouse input injected through the testing API: an element or an Image
// dragged into a text editor of the page or onto another program's window that takes only
// copies, the answer the drop gives, the file list a remote page's drag leaves out, the
// arguments that start no drag and a drag with no button held.
#include <gtest/gtest.h>

#include <string>

#include "winapi/ole/recording_drop_target.h"
#include "xdomjs/script_window_fixture.h"

namespace {

// Counts the drag loops it runs.
class counting_window : public d2d::frame_window {
public:
  using d2d::frame_window::frame_window;
  bool do_drag_drop(html::clipboard::data* d, int32_t& effect, html::element* source, gool::bitmap* picture,
                    gool::point hot_spot) override {
    ++loops;
    return d2d::frame_window::do_drag_drop(d, effect, source, picture, hot_spot);
  }
  int loops = 0;
};

const char* drag_page =
    "<html><body style='margin:0'><div id=src style='width:80px;height:30px'>drag me</div>"
    "<input id=ed style='width:200px'><script>var log = [];"
    "var src = document.getElementById('src'), ed = document.getElementById('ed');"
    "var picture = new Graphics.Image(20, 10, 'rgb(255, 0, 0)', () => {});</script></body></html>";

class WindowDrag : public ScriptWindowFixture {
protected:
  void open(const char* url = "file:///page.htm") {
    open_page<counting_window>(drag_page, 300, 200, url);
    // Another program's window beside the page's, that takes only copies.
    other = make_plain_window(u"velko-copy-target", DefWindowProcW, WS_POPUP | WS_VISIBLE, {420, 40, 520, 140});
    windows.push_back(other);
    ASSERT_EQ(RegisterDragDrop(other, &copies_only), S_OK);
    pump();
  }
  void TearDown() override {
    if (other) RevokeDragDrop(other);
    ScriptWindowFixture::TearDown();
  }
  int loops() { return static_cast<counting_window*>(w.ptr())->loops; }
  POINT centre_of(const char16_t* id) {
    html::element* e = w->get_document()->find_by_id(id);
    gool::point at = e->get_position_in_view(w.ptr());
    gool::size size = e->get_size();
    return screen(at.x + size.width / 2, at.y + size.height / 2);
  }
  // Pressed on the source, then moved to the point and released there (or Escape pressed),
  // while the script's call runs the drag loop; the call's answer.
  std::string drag(const char* call, POINT to, bool cancel = false) {
    advance(1000);
    winapi_testing::mouse_button(VK_LBUTTON, true, centre_of(u"src"));
    pump();
    winapi_testing::mouse_move(to);
    if (cancel) winapi_testing::key(VK_ESCAPE, true);
    winapi_testing::mouse_button(VK_LBUTTON, false, to);
    std::string answer = eval(call);
    if (cancel) winapi_testing::key(VK_ESCAPE, false);
    settle();
    return answer;
  }

  HWND other = nullptr;
  ole_test::recording_drop_target copies_only{DROPEFFECT_COPY};
};

TEST_F(WindowDrag, ElementsAndImagesDropIntoAnEditorOrOnACopyTarget) {
  open();
  POINT other_centre{470, 90};
  struct drag_case {
    const char* name;
    const char* call;
    bool into_editor;  // else onto the other program's window
    bool cancel;
    const char* answer;
    const char* arrived;  // the editor's text or what the other window read
  } cases[] = {
      {"an element copied into the editor", "Window.this.performDrag({text: 'one'}, 'copy', src)", true, false, "copy", "one"},
      {"an Image copied into the editor", "Window.this.performDrag({text: 'two'}, 'copy', picture, 5, 5)", true, false,
       "copy", "two"},
      {"either effect: the editor moves", "Window.this.performDrag({text: 'three'}, 'any', src)", true, false, "move",
       "three"},
      {"an unknown mode copies", "Window.this.performDrag({text: 'four'}, 'fling', picture)", true, false, "copy", "four"},
      {"a cancelled drag", "Window.this.performDrag({text: 'five'}, 'copy', src)", true, true, "null", ""},
      {"a copy onto the copy target", "Window.this.performDrag({text: 'six'}, 'copy', src)", false, false, "copy", "six"},
      {"a move onto the copy target", "Window.this.performDrag({text: 'seven'}, 'move', src)", false, false, "null", ""},
      {"an Image moved onto the copy target", "Window.this.performDrag({text: 'eight'}, 'move', picture)", false, false,
       "null", ""},
  };
  for (const drag_case& c : cases) {
    SCOPED_TRACE(c.name);
    eval("ed.value = ''");
    copies_only.text.clear();
    int drops = copies_only.drops;
    int before = loops();
    EXPECT_EQ(drag(c.call, c.into_editor ? centre_of(u"ed") : other_centre, c.cancel), c.answer);
    EXPECT_EQ(loops(), before + 1) << "one drag loop";
    if (c.into_editor) {
      EXPECT_EQ(eval("ed.value"), c.arrived);
    } else {
      EXPECT_EQ(copies_only.drops - drops, *c.arrived ? 1 : 0);
      if (*c.arrived) EXPECT_EQ(copies_only.text, std::u16string(u"six"));
    }
    EXPECT_EQ(w->outgoing_drag, 0);
  }
}

TEST_F(WindowDrag, ARemotePagesDragCarriesNoFileList) {
  struct origin_case {
    const char* url;
    size_t files;
  } cases[] = {{"file:///page.htm", 1}, {"http://remote.example/page.htm", 0}};
  for (const origin_case& c : cases) {
    SCOPED_TRACE(c.url);
    open(c.url);
    copies_only.files.clear();
    EXPECT_EQ(drag("Window.this.performDrag({text: 'a', file: ['/tmp/a.txt']}, 'copy', src)", {470, 90}), "copy");
    EXPECT_EQ(copies_only.files.size(), c.files);
    EXPECT_EQ(copies_only.text, u"a") << "the text goes either way";
    RevokeDragDrop(other);
    other = nullptr;
    w->unload_document(true);
  }
}

TEST_F(WindowDrag, ArgumentsAndDragsThatAnswerNull) {
  open();
  expect_cases({
      {"Window.this.performDrag.length", "5"},
      {"try { Window.this.performDrag({}, 'copy', new Element()) } catch (e) { e.message }", "Element was deleted"},
      {"String(Window.this.performDrag({text: 'x'}, 'copy', Element.prototype))", "null"},
      {"String(Window.this.performDrag({text: 'x'}, 'copy', {}))", "null"},
      {"String(Window.this.performDrag({text: 'x'}))", "null"},
      {"String(Window.this.performDrag({text: 'x'}, 'copy', document.createElement('p')))", "null"},
      {"String(Window.this.performDrag({text: 'x'}, 'copy', 'src'))", "null"},
      {"try { Window.this.performDrag({}, 'copy', picture, Symbol()) } catch (e) { e.message }", "int expected"},
      {"try { Window.this.performDrag({}, 'copy', picture, 0, {valueOf() { throw 1 }}) } catch (e) { e.message }",
       "int expected"},
      {"try { Window.prototype.performDrag.call({}, {}) } catch (e) { e.message }", "Window was deleted"},
  });
  EXPECT_EQ(loops(), 0) << "none of them starts a drag";
  // A drag started with no button held drops nowhere at once.
  EXPECT_EQ(eval("String(Window.this.performDrag({text: 'x'}, 'any', src))"), "null");
  EXPECT_EQ(loops(), 1);
}

}  // namespace
