// The host callback through the C host: what each notification carries and what the host's
// answers do to the engine's requests, behaviors, touch keyboard and paints.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "api/window_callback.h"
#include "c_host_fixture.h"
#include "html/markup/request.h"
#include "winapi_testing.h"

namespace api_test {
namespace {

std::string text_of(tool::bytes b) { return std::string(reinterpret_cast<const char*>(b.start), b.length); }

// Null passes through as null, which the case tables rely on: a case without bytes or without a
// replacement hands the host a null pointer.
const uint8_t* bytes_of(const char* text) { return reinterpret_cast<const uint8_t*>(text); }

class HostCallback : public CHostFixture {
protected:
  // Serves a request of the URL through the window without waiting.
  tool::handle<html::request> serve(const char* url) {
    tool::handle<html::request> r(new html::request(url, html::request::raw_data));
    // The callback only counts. The counter belongs to the fixture and adds up over all requests
    // of a test, so a test that compares callbacks_run sets it to zero before each request.
    r->add_callback([this](html::request*) {
      ++callbacks_run;
      return false;
    });
    window->load_request_sync(r.ptr(), false);
    return r;
  }
  int callbacks_run = 0;
};

TEST_F(HostCallback, LoadRequestsFollowTheHostsAnswer) {
  struct {
    const char* name;
    const char* url;
    uint32_t answer;
    const char* bytes;   // written into the record
    uint32_t length;     // written into the record
    const char* supplied;  // handed over through slot 3 during the record
    // A case with done false leaves ok and data unchecked: a result is read only once the request
    // is finished.
    bool done, ok;
    const char* data;
  } cases[] = {
      {"host bytes served", "this://app/a.txt", 0, "from host", 9, nullptr, true, true, "from host"},
      {"refused at once", "this://app/unknown.txt", 1, nullptr, 0, nullptr, true, false, ""},
      {"taken over", "this://app/a.txt", 3, nullptr, 0, nullptr, false, false, ""},
      {"supplied later", "this://app/a.txt", 2, nullptr, 0, nullptr, false, false, ""},
      {"left to the engine", "data:text/plain,abc", 0, nullptr, 0, nullptr, true, true, "abc"},
      {"a length without bytes serves nothing", "data:text/plain,abc", 7, nullptr, 5, nullptr, true, true, "abc"},
      {"another answer without bytes", "data:text/plain,abc", 7, nullptr, 0, nullptr, true, true, "abc"},
      {"host bytes win over the answer", "this://app/a.txt", 1, "kept", 4, nullptr, true, true, "kept"},
      {"bytes supplied during the record", "this://app/a.txt", 0, nullptr, 0, "supplied", true, true, "supplied"},
      {"supplied bytes win over a refusal", "this://app/a.txt", 1, nullptr, 0, "supplied", true, true, "supplied"},
      {"supplied bytes replace the engine's", "data:text/plain,abc", 0, nullptr, 0, "supplied", true, true, "supplied"},
      {"taking over wins over supplied bytes", "this://app/a.txt", 3, nullptr, 0, "supplied", false, false, ""},
  };
  host.api = api;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host.load_answer = c.answer;
    host.load_bytes = bytes_of(c.bytes);
    host.load_length = c.length;
    host.supply_bytes = bytes_of(c.supplied);
    host.supply_length = c.supplied ? uint32_t(strlen(c.supplied)) : 0;
    // -1 is neither answer of slot 3, so finding it after the load shows that the host made no
    // call. With bytes to supply the answer must be 1, even in the case where taking over then
    // wins and the request stays open.
    host.supply_answer = -1;
    tool::handle<html::request> r = serve(c.url);
    EXPECT_EQ(host.supply_answer, c.supplied ? 1 : -1);
    EXPECT_EQ(r->is_done(), c.done);
    if (c.done) {
      EXPECT_EQ(r->ok, c.ok);
      EXPECT_EQ(text_of(r->data_bytes()), c.data);
    }
    EXPECT_EQ(host.last_window, hwnd);
    EXPECT_EQ(std::u16string(host.last_text), tool::ustring::construct_utf8(tool::bytes(bytes_of(c.url), strlen(c.url))).c_str());
    EXPECT_EQ(host.last_kind, uint32_t(html::request::raw_data));
  }
}

// Slot 3 outside a load-data record, and with what it cannot use.
TEST_F(HostCallback, LoadedDataNeedsARequestInHand) {
  // A readable address that is no window: the entries have to recognize their windows rather than
  // just test for null.
  int stranger = 0;
  auto* not_a_window = reinterpret_cast<trovex_window>(&stranger);
  const uint8_t* bytes = bytes_of("abc");
  EXPECT_EQ(api->supply_loaded_data(hwnd, u"x", bytes, 3), 0) << "no record being read";
  EXPECT_EQ(api->supply_loaded_data(hwnd, u"x", nullptr, 3), 0);
  EXPECT_EQ(api->supply_loaded_data(not_a_window, u"x", bytes, 3), 0);
  EXPECT_EQ(api->supply_loaded_data(nullptr, u"x", bytes, 3), 0);

  host.api = api;
  host.supply_bytes = bytes;
  // The pointer is good but the length is zero, so slot 3 answers 0 and the engine goes on to
  // serve its own data.
  host.supply_length = 0;
  tool::handle<html::request> r = serve("data:text/plain,engine");
  EXPECT_EQ(host.supply_answer, 0) << "a zero length";
  EXPECT_EQ(text_of(r->data_bytes()), "engine");
}

// Slot 4: requests the host answered 2 or 3 for are completed with its bytes later, from its
// own thread too; a request pointer that names no pending request pushes new data instead.
TEST_F(HostCallback, RequestsLeftToTheHostAreCompletedLater) {
  const uint8_t* bytes = bytes_of("later");
  for (uint32_t answer : {uint32_t(TROVEX_LOAD_DELAYED), uint32_t(TROVEX_LOAD_TAKEN_OVER)}) {
    SCOPED_TRACE(answer);
    host.load_answer = answer;
    callbacks_run = 0;
    tool::handle<html::request> r = serve("this://app/later.txt");
    ASSERT_FALSE(r->is_done());
    ASSERT_EQ(host.last_request, r.ptr());
    int32_t supplied = -1;
    // Joining at once keeps the captured locals alive for the thread and makes the answer readable
    // here. The result is checked only after pump, which gives the window's thread its turn to
    // finish the request.
    std::thread([&] { supplied = api->supply_request_data(hwnd, u"ignored", bytes, 5, host.last_request); }).join();
    EXPECT_EQ(supplied, 1);
    pump();
    EXPECT_TRUE(r->is_done());
    EXPECT_TRUE(r->ok);
    EXPECT_EQ(text_of(r->data_bytes()), "later");
    EXPECT_EQ(callbacks_run, 1) << "the completion reached the request's callbacks";
    // With null bytes the call cannot fall back to pushing new data either, so the answer is 0.
    // With real bytes, a pointer that is not pending is taken as a push and answers 1, as the loop
    // over pushes below shows.
    EXPECT_EQ(api->supply_request_data(hwnd, u"x", nullptr, 0, r.ptr()), 0) << "done: no longer pending";
  }

  // Delayed with nobody else holding it: the window keeps it for the host.
  host.load_answer = TROVEX_LOAD_DELAYED;
  // The temporary handle is gone at the end of this statement, so dropped is a bare address that
  // the window alone keeps alive. It serves as a key for the next call and must not be read here
  // after the completion.
  html::request* dropped = serve("this://app/kept.txt").ptr();
  // The URL argument differs from the request's own, which tells the two outcomes apart: bytes
  // pushed as new data would leave x as the last text the host saw.
  EXPECT_EQ(api->supply_request_data(hwnd, u"x", bytes, 5, dropped), 1);
  advance(20);
  EXPECT_EQ(std::u16string(host.last_text), u"this://app/kept.txt") << "completed, not pushed anew";

  int stranger = 0;
  auto* not_a_window = reinterpret_cast<trovex_window>(&stranger);
  EXPECT_EQ(api->supply_request_data(not_a_window, u"a.css", bytes, 5, nullptr), 0);
  EXPECT_EQ(api->supply_request_data(hwnd, u"a.css", nullptr, 5, nullptr), 0) << "no bytes";
  EXPECT_EQ(api->supply_request_data(hwnd, u"a.css", bytes, 0, &stranger), 0) << "a forged request and no bytes";

  // Pushed data reaches the window as a completed request of the kind the URL's ending says.
  struct {
    const char16_t* url;
    uint32_t kind;
  } pushes[] = {{u"this://app/a.png", 1}, {u"this://app/a.jpeg", 1}, {u"this://app/a.css", 2}, {u"this://app/a.js", 4},
                {u"this://app/a.txt", 0}};
  for (const auto& p : pushes) {
    // The host's counters run on through the whole test, so each push is measured against the
    // count just before it.
    uint32_t before = c_host_code_calls(&host, TROVEX_DATA_LOADED);
    EXPECT_EQ(api->supply_request_data(hwnd, p.url, bytes, 5, &stranger), 1);
    advance(20);
    EXPECT_EQ(c_host_code_calls(&host, TROVEX_DATA_LOADED), before + 1);
    EXPECT_EQ(host.last_kind, p.kind);
    EXPECT_EQ(std::u16string(host.last_text), p.url);
  }
  // A pushed document is loaded into the window.
  const char* markup = "<html><body><p id=pushed>pushed</p></body></html>";
  EXPECT_EQ(api->supply_request_data(hwnd, u"this://app/pushed.htm", bytes_of(markup), uint32_t(strlen(markup)), nullptr), 1);
  advance(20);
  EXPECT_NE(element("pushed"), nullptr);
}

TEST_F(HostCallback, CompletedDataIsReplacedOrConsumedByTheHost) {
  struct {
    const char* name;
    const char* url;
    bool consume;
    const char* replacement;
    // Compared as a yes or no, not as a count. A consumed body skips the request's callbacks yet
    // stays in the request, so the third case runs no callback and still reads abc.
    bool callbacks_run;
    const char* data;
  } cases[] = {
      {"processed as it came", "data:text/plain,abc", false, nullptr, true, "abc"},
      {"replaced", "data:text/plain,abc", false, "replaced", true, "replaced"},
      {"consumed", "data:text/plain,abc", true, nullptr, false, "abc"},
      {"an empty body cannot be consumed", "data:text/plain,", true, nullptr, true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host.consume_loaded = c.consume;
    host.loaded_bytes = bytes_of(c.replacement);
    host.loaded_length = c.replacement ? uint32_t(strlen(c.replacement)) : 0;
    callbacks_run = 0;
    uint32_t before = c_host_code_calls(&host, TROVEX_DATA_LOADED);
    tool::handle<html::request> r = serve(c.url);
    pump();
    // The host is told once in each case, also for the empty body, where its wish to consume has
    // no effect and the callbacks run.
    EXPECT_EQ(c_host_code_calls(&host, TROVEX_DATA_LOADED), before + 1);
    EXPECT_EQ(callbacks_run > 0, c.callbacks_run);
    EXPECT_EQ(text_of(r->data_bytes()), c.data);
  }
}

TEST_F(HostCallback, PostedWordsArriveAndANullCallbackSilencesTheWindow) {
  EXPECT_EQ(api->window_host_callback_param(hwnd), &host);
  // The second word has bits above the low 32. Cut to 32 bits on a 64-bit build it would arrive as
  // 1, and the comparison below would fail.
  api->window_post_host_notification(hwnd, 41, 0xFFFFFFFF00000001u);
  advance(20);
  EXPECT_EQ(c_host_code_calls(&host, TROVEX_POSTED_NOTIFICATION), 1u);
  EXPECT_EQ(host.posted[0], 41u);
  EXPECT_EQ(host.posted[1], uintptr_t(0xFFFFFFFF00000001u));

  api->set_host_callback(hwnd, nullptr, nullptr);
  EXPECT_EQ(api->window_host_callback_param(hwnd), nullptr);
  api->window_post_host_notification(hwnd, 1, 2);
  advance(20);
  EXPECT_EQ(c_host_code_calls(&host, TROVEX_POSTED_NOTIFICATION), 1u) << "silenced";

  // Windows that are no engine windows.
  int stranger = 0;
  auto* not_a_window = reinterpret_cast<trovex_window>(&stranger);
  api->set_host_callback(nullptr, c_host_callback, &host);
  api->set_host_callback(not_a_window, c_host_callback, &host);
  EXPECT_EQ(api->window_host_callback_param(not_a_window), nullptr);
  EXPECT_EQ(api->window_host_callback_param(nullptr), nullptr);
}

TEST_F(HostCallback, AnInstalledHostOwnsTheTouchKeyboard) {
  // The view's own delegate, as the input-method side asks it.
  struct {
    const char* name;
    bool installed;
    uint32_t answer;
    bool handled;
  } cases[] = {
      {"host answers 0", true, 0, true},
      {"host answers 1", true, 1, true},
      {"null callback", false, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The third case keeps the host as the parameter beside a null callback, so what decides is
    // the callback, not the parameter.
    api->set_host_callback(hwnd, c.installed ? c_host_callback : nullptr, &host);
    host.keyboard_answer = c.answer;
    uint32_t before = c_host_code_calls(&host, TROVEX_ONSCREEN_KEYBOARD);
    // The delegate's answer follows from a callback being installed: the host's 0 and 1 both count
    // as handled.
    EXPECT_EQ(window->host_delegate->on_screen_keyboard(window.ptr(), tool::wchars(u"abc", 3)), c.handled);
    EXPECT_EQ(c_host_code_calls(&host, TROVEX_ONSCREEN_KEYBOARD), before + (c.installed ? 1 : 0));
  }
  EXPECT_EQ(std::u16string(host.last_text), u"abc");
}

TEST_F(HostCallback, RenderTargetsLostThreeTimesTellTheHostThenDestructionIsTheLastWord) {
  load_markup("<html><body>x</body></html>");
  winapi_testing::fail_end_draws(D2DERR_RECREATE_TARGET, 3);
  // Invalidating alone would leave the paint pending; UpdateWindow makes it happen now, while the
  // three failures are set up. They are switched off right after, so later paints are not hit.
  InvalidateRect(hwnd, nullptr, FALSE);
  UpdateWindow(hwnd);
  winapi_testing::fail_end_draws(S_OK, 0);
  // One report for the whole run of three failures, not one for each failed EndDraw.
  EXPECT_EQ(c_host_code_calls(&host, TROVEX_GRAPHICS_FAILURE), 1u);

  DestroyWindow(hwnd);
  pump();
  // Guards the index below: code_count is unsigned, so 0 - 1 would wrap to a huge index.
  ASSERT_GT(host.code_count, 0u);
  EXPECT_EQ(host.codes[host.code_count - 1], uint32_t(TROVEX_VIEW_DESTROYED));
  EXPECT_EQ(c_host_code_calls(&host, TROVEX_VIEW_DESTROYED), 1u);
}

}  // namespace
}  // namespace api_test
