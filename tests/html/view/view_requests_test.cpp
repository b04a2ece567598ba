/*
 * Follows a request from issue to completion: its callbacks, effective address and requesters, the
 * blocking load, and the behaviors consulted about it. A stub view either fills in a canned
 * answer, which completes the load at once, or leaves the request open for the test to finish.
 * Loads that wait run on a thread of their own while the test thread moves a manual clock, so the
 * sixty-second limit is reached without sixty seconds passing. That clock is switched on before
 * the view is made and off again at the end of the test.
 */
#include "html/markup/request.h"

#include <gtest/gtest.h>
#include <winapi_testing.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "html/behaviors/ctl.h"
#include "html/dom/document.h"
#include "html/dom/dom_fixture.h"
#include "html/markup/name_registries.h"
#include "html/markup/tags.h"
#include "html/view/view.h"

namespace {

using html::request;

// A view that completes nothing itself, remembering the requesters it was told of.
class issuing_view : public html::view {
public:
  // Null unless a test sets a document; only the behavior test does.
  html::document* get_document() const override { return doc.ptr(); }
  // The answer decides the outcome: a non-empty one is copied into the request and reported as
  // served, an empty one leaves the request pending.
  bool serve_request(request* r) override {
    ++served;
    if (!answer.empty()) r->data.assign(tool::bytes(reinterpret_cast<const uint8_t*>(answer.data()), answer.size()));
    return !answer.empty();
  }
  // The pointer is null when a request has no element behind it. The tests only count and compare
  // these pointers and never follow them.
  void on_request_issued(html::element* e, request*) override { issued.push_back(e); }
  tool::handle<html::document> doc;
  std::string answer;
  int served = 0;
  std::vector<html::element*> issued;
};

TEST(Request, callbacks_run_newest_first_until_one_consumes_the_completion) {
  tool::handle<request> r(new request("http://x/a.htm", request::document_data));
  std::string order;
  r->add_callback([&](request*) { order += "A"; return true; });
  r->add_callback([&](request*) { order += "B"; return true; });
  EXPECT_TRUE(r->run_callbacks());
  // B was added last and runs first. It returns true, so A is never reached.
  EXPECT_EQ(order, "B");
  EXPECT_EQ(r->handled, 1);
  // The chain ran once; a callback added while it runs waits for the next completion.
  EXPECT_FALSE(r->run_callbacks());
  // C adds D while the chain is running. D therefore runs in the second of the two calls below,
  // not in the first.
  r->add_callback([&](request* q) {
    order += "C";
    q->add_callback([&](request*) { order += "D"; return false; });
    return false;
  });
  EXPECT_FALSE(r->run_callbacks());
  EXPECT_FALSE(r->run_callbacks());
  // A is missing for good: the completion that B consumed used up the whole chain, including the
  // callbacks it skipped.
  EXPECT_EQ(order, "BCD");
}

TEST(Request, effective_url_and_requesters) {
  tool::handle<request> r(new request("http://x/a.htm#x", request::document_data));
  EXPECT_EQ(r->get_effective_url(), tool::string("http://x/a.htm#x"));
  r->real_url = "http://x/b.htm";
  // The real address replaces the document part, while the fragment still comes from the address
  // first asked for.
  EXPECT_EQ(r->get_effective_url(), tool::string("http://x/b.htm#x"));
  r->real_url = "http://x/b.htm#y";
  // The original fragment wins even when the real address brings one of its own, so #x replaces
  // #y.
  EXPECT_EQ(r->get_effective_url(), tool::string("http://x/b.htm#x"));
  EXPECT_EQ(r->method, tool::string("GET"));
  EXPECT_EQ(r->expected_length, request::not_set);

  tool::handle<issuing_view> v(new issuing_view());
  html::element_handle e = dom_test::build_element("p");
  r->add_requester(v.ptr(), e.ptr());
  // Adding the same element again changes nothing: the list keeps one entry and the view is not
  // told a second time.
  r->add_requester(v.ptr(), e.ptr());
  EXPECT_EQ(r->requesters.length(), 1u);
  EXPECT_EQ(v->issued.size(), 1u);
}

TEST(Request, a_request_served_at_once_completes_without_waiting) {
  tool::handle<issuing_view> v(new issuing_view());
  v->answer = "<p>";
  tool::handle<request> r(new request("http://x/a.htm", request::document_data));
  EXPECT_TRUE(v->load_request_sync(r.ptr(), false));
  EXPECT_EQ(r->data.length(), 3u);
  EXPECT_EQ(r->issuing_view.ptr(), v.ptr());
  // With no answer the second load is not served, and since it was asked not to wait it returns
  // false at once. The request stays open until it is completed by hand below.
  v->answer.clear();
  tool::handle<request> later(new request("http://x/b.htm", request::document_data));
  EXPECT_FALSE(v->load_request_sync(later.ptr(), false));
  EXPECT_FALSE(later->sync);
  // Completion reports false here, where no callback was added, yet the request still ends up
  // done.
  EXPECT_TRUE(v->on_request_complete(later.ptr()) == false);
  EXPECT_TRUE(later->is_done());
  // One entry for two loads, and it is null because neither request names an element.
  EXPECT_EQ(v->issued, (std::vector<html::element*>{nullptr}));
}

// Waits for a request on a thread of its own while the test moves the clock.
class waiter {
public:
  waiter(issuing_view* v, request* r) : thread_([=, this] { result_ = v->load_request_sync(r, true) ? 1 : 0; }) {}
  // Blocks until the load returns. Each waiter is declared after its request, so it is destroyed
  // first and the thread never outlives the request it uses.
  ~waiter() { thread_.join(); }
  // The wait's answer: -1 while it waits.
  int result(int settle_ms) {
    // Sleeps in real milliseconds, apart from the manual clock. A short limit gives the thread a
    // chance to finish wrongly before -1 is accepted; a long one returns as soon as an answer
    // arrives.
    for (int i = 0; i < settle_ms && result_ < 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return result_;
  }

private:
  // Declared before the thread, so it is initialized before the thread can write to it.
  std::atomic<int> result_{-1};
  std::thread thread_;
};

TEST(Request, a_waiting_load_gives_up_after_sixty_seconds_of_the_views_clock) {
  winapi_testing::use_manual_clock(true);
  tool::handle<issuing_view> v(new issuing_view());
  {
    tool::handle<request> r(new request("http://x/slow.htm", request::document_data));
    waiter w(v.ptr(), r.ptr());
    EXPECT_EQ(w.result(50), -1);
    winapi_testing::advance_clock(59000);
    EXPECT_EQ(w.result(50), -1);
    r->done = 1;  // the loader finishes after 59 s
    EXPECT_EQ(w.result(5000), 1);
  }
  {
    // A loader thread still appends when the wait gives up: the request is aborted, and its
    // data never changes after that.
    tool::handle<request> r(new request("http://x/slower.htm", request::document_data));
    std::atomic<bool> stop{false};
    std::atomic<int> appends{0};
    // The counter rises after each append returns, so the test can tell that later appends were
    // really attempted.
    std::thread feeder([&] {
      for (; !stop; ++appends) r->append_data(tool::bytes(reinterpret_cast<const uint8_t*>("more"), 4));
    });
    waiter w(v.ptr(), r.ptr());
    EXPECT_EQ(w.result(50), -1);
    // This passes the sixty-second limit, so the wait ends with 0 and the request is marked done
    // with status 0.
    winapi_testing::advance_clock(61000);
    EXPECT_EQ(w.result(5000), 0);
    EXPECT_TRUE(r->is_done());
    EXPECT_EQ(r->status, 0);
    size_t kept = r->data_bytes().length;
    // Lets the feeder make a hundred more calls after the length was read. An unchanged length
    // then means the appends were refused, not that none came.
    for (int seen = appends; appends < seen + 100;) std::this_thread::yield();
    EXPECT_EQ(r->data_bytes().length, kept);
    stop = true;
    feeder.join();
  }
  {
    // Near the wrap of the 32-bit clock the elapsed time still counts.
    winapi_testing::advance_clock(0xFFFFFFFFu - v->get_tick_count() - 100);
    tool::handle<request> r(new request("http://x/wrap.htm", request::document_data));
    waiter w(v.ptr(), r.ptr());
    EXPECT_EQ(w.result(50), -1);
    // The wait began about 100 ms before the counter's top, so this step wraps it round to 29899.
    // The elapsed time is still 30000, below the limit, and the load must keep waiting.
    winapi_testing::advance_clock(30000);
    EXPECT_EQ(w.result(50), -1);
    r->done = 1;
    EXPECT_EQ(w.result(5000), 1);
  }
  winapi_testing::use_manual_clock(false);
}

// A behavior that takes part in data requests and notes whom it was asked for.
class data_behavior : public html::ctl {
public:
  // Without the subscription the behavior is attached but should never be asked.
  data_behavior(std::string* log, const char* name, bool subscribed) : log_(log), name_(name) {
    subscriptions = subscribed ? subscription_data : 0;
  }
  // Returning true does not end the walk: the behaviors further down are still asked.
  bool on_data_request(html::view*, html::element* e, request*) override {
    *log_ += name_ + "@" + dom_test::label(e) + " ";
    return true;
  }

private:
  std::string* log_;
  std::string name_;
};

TEST(Request, the_requesters_behaviors_see_a_request_root_first) {
  html::init_name_registries(true);
  tool::handle<issuing_view> v(new issuing_view());
  v->doc = new html::document(u"http://x/a.htm", html::tag::id_html);
  html::element_handle tree = dom_test::build_element("div#d(p#p)");
  v->doc->append_child(tree, nullptr);
  html::element* p = dom_test::by_id(tree.ptr(), "p");
  std::string log;
  v->doc->attach_behavior(v.ptr(), new data_behavior(&log, "root", true));
  tree->attach_behavior(v.ptr(), new data_behavior(&log, "quiet", false));
  // Shares its element with the quiet behavior, which shows that subscriptions are checked for
  // each behavior and not for each element.
  tree->attach_behavior(v.ptr(), new data_behavior(&log, "div", true));
  p->attach_behavior(v.ptr(), new data_behavior(&log, "own", true));
  tool::handle<request> r(new request("http://x/i.png", request::image_data));
  r->requester = p;
  v->load_request_sync(r.ptr(), false);
  EXPECT_EQ(log, "root@html div@div#d own@p#p ");
  // Without a live requester the document asks.
  log.clear();
  tool::handle<request> q(new request("http://x/j.png", request::image_data));
  v->load_request_sync(q.ptr(), false);
  EXPECT_EQ(log, "root@html ");
  // The behaviors hold a pointer to the log, which is destroyed before the view and the tree, so
  // they are detached while it still exists.
  v->doc->detach_all_behaviors(v.ptr());
  tree->detach_all_behaviors(v.ptr());
  p->detach_all_behaviors(v.ptr());
}

}  // namespace
