// Drops and gestures injected through the testing API reach the page's script as Event objects:
// a drop's "detail" per kind of data (files, text, a link, JSON, HTML without its code), also on
// the object kept past the drop, and the zoom factors of a two-finger pinch as "deltaZoom".
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "html/behaviors/ctl.h"
#include "html/view/clipboard.h"
#include "html/view/clipboard_blocks.h"
#include "html/view/clipboard_html_format.h"
#include "html/view/event_gesture.h"
#include "platform/windows/offered_blocks.h"
#include "xdomjs/script_window_fixture.h"

namespace {

using mswin::testing::bytes_of;
using mswin::testing::file_list;
using mswin::testing::wide_bytes;
namespace clip = html::clipboard;

// Loads a small page whose script records what its handlers see, then injects system-level input
// over it and compares the record. A test calls open() first, because that creates the target
// element and the script variables log and kept that its handlers fill. Input is then injected and
// pumped or settled before take_log() fetches the entries. The drop test also evaluates
// expressions against the retained event, while the pinch test attaches a native behavior to the
// element before touching it.
class ScriptExchange : public ScriptWindowFixture {
protected:
  void open(const std::string& script) {
    // With no body margin and a height of 100px, the y positions used here, 20 and 50, fall inside
    // the target. log and kept are declared ahead of the added script, so its handlers can use
    // them.
    open_page("<html><head><style>body { margin: 0 } div { display: block; height: 100px }</style></head><body>"
              "<div id=target></div><script>var log = [], kept = null;"
              "var target = document.getElementById('target');" +
              script + "</script></body></html>");
  }
  // Another program drags the formats onto the target and drops them there.
  void drop(const std::vector<winapi_testing::offered_format>& formats) {
    POINT at = screen(20, 20);
    winapi_testing::drag_from_outside(formats, {at, {at.x + 1, at.y}}, DROPEFFECT_COPY | DROPEFFECT_MOVE, 0, true);
    settle();
  }
};

TEST_F(ScriptExchange, DropsGiveTheirDataAsDetail) {
  open("target.on('dragaccept', e => true);"
       "target.on('drop', e => { kept = e; log.push(JSON.stringify(e.detail)); return true; });");
  // The vector starts zeroed, which also terminates the name: only its 11 characters, 22 bytes,
  // are copied in below.
  std::vector<uint8_t> descriptor(clip::file_group_descriptor_size);
  // Low byte of the little-endian item count: one file.
  descriptor[0] = 1;
  std::u16string name = u"Example.url";
  std::memcpy(descriptor.data() + clip::descriptor_name_offset, name.c_str(), name.size() * 2);
  tool::array<uint8_t> cf_html;
  std::string markup = "<b onclick=\"evil()\">bold</b><script>evil()</script>";
  clip::make_cf_html(tool::bytes(reinterpret_cast<const uint8_t*>(markup.data()), markup.size()), "http://x/", cf_html);
  // File lists are built with explicit lengths because a plain literal would end at its first
  // null: 12 + 1 + 10 + 2 = 25 for two files. HTML must stay last, as the check after the loop
  // expects string data.
  const struct {
    const char* name;
    std::vector<winapi_testing::offered_format> formats;
    // Null where the markup is checked by parts instead of as exact JSON.
    const char* detail;
  } cases[] = {
      {"one file", {{CF_HDROP, file_list(std::u16string(u"/tmp/a.txt\0\0", 12))}},
       R"({"dataType":"file","data":"file:///tmp/a.txt"})"},
      {"two files", {{CF_HDROP, file_list(std::u16string(u"/tmp/a b.txt\0/tmp/c.txt\0\0", 25))}},
       R"({"dataType":"file","data":["file:///tmp/a%20b.txt","file:///tmp/c.txt"]})"},
      {"text", {{CF_UNICODETEXT, wide_bytes(u"wide")}}, R"({"dataType":"text","data":"wide"})"},
      {"a link", {{clip::url_format(), wide_bytes(u"http://example.com/")}, {clip::file_descriptor_format(), descriptor}},
       R"({"dataType":"link","data":{"caption":"Example","url":"http://example.com/"}})"},
      {"JSON", {{clip::json_format(), bytes_of(R"({"a":[1,2]})", false)}}, R"({"dataType":"json","data":{"a":[1,2]}})"},
      {"HTML", {{clip::html_format(), std::vector<uint8_t>(cf_html.begin(), cf_html.end())}}, nullptr},
  };
  for (const auto& c : cases) {
    drop(c.formats);
    std::string log = take_log();
    if (c.detail) {
      EXPECT_EQ(log, c.detail) << c.name;
      EXPECT_EQ(eval("JSON.stringify(kept.detail) === JSON.stringify(kept.data)"), "true") << c.name;
    } else {
      EXPECT_NE(log.find(R"("dataType":"html")"), std::string::npos) << log;
      EXPECT_NE(log.find("<b>bold</b>"), std::string::npos) << log;
      // The word occurs in both the onclick attribute and the script element, so this covers both.
      EXPECT_EQ(log.find("evil"), std::string::npos) << log;
    }
  }
  // join() turns a null currentTarget into an empty string, hence the two adjacent commas.
  EXPECT_EQ(eval("[kept.type, kept.currentTarget, typeof kept.detail.data].join()"), "drop,,string")
      << "the object kept past the drop still reads the data";
}

// Accepts zooming at the start of a gesture, as a control that scales its content would.
class zoom_taker : public html::ctl {
public:
  bool on_gesture(html::view*, html::element*, html::event& e) override {
    auto& g = static_cast<html::event_gesture&>(e);
    // Or-ing keeps acceptance bits that are already set.
    if (g.gesture_kind == html::event_gesture::gesture_start) g.accepted |= html::event_gesture::accepts_zoom;
    return false;
  }
};

TEST_F(ScriptExchange, TwoFingersPinchWithTheirZoom) {
  open("target.on('gesturepinch', e => { log.push(e.deltaZoom.toFixed(2)); });");
  html::element* t = w->get_document()->find_by_id(u"target");
  ASSERT_NE(t, nullptr);
  t->attach_behavior(w.ptr(), new zoom_taker());
  using winapi_testing::contact;
  winapi_testing::mouse_move(screen(100, 50));
  pump();
  // Pumping after each contact lets it be handled before the next one arrives.
  auto touch = [&](UINT32 id, int x, contact what) {
    winapi_testing::touch(id, screen(x, 50), what);
    pump();
  };
  touch(3, 50, contact::down);
  touch(4, 150, contact::down);
  // Neither finger changes position in these two moves, and they add no log entry.
  touch(3, 50, contact::moves);
  touch(4, 150, contact::moves);
  // The distance grows from 100 to 120, so the factor is 120 / 100 = 1.20.
  touch(4, 170, contact::moves);
  touch(4, 200, contact::moves);
  EXPECT_EQ(take_log(), "1.20,1.30");
  // Lifts both fingers so that no contact stays down after the test.
  touch(3, 50, contact::up);
  touch(4, 200, contact::up);
}

}  // namespace
