// How requests end: finish, fail and abort, from the loader's thread or the view's, racing
// each other; progress reports; content decoding with its bound. Whatever the race, one
// completion reaches the view's thread, and the data it reads is not changed afterwards.
#include <gtest/gtest.h>
#include <zlib.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "api/engine_options.h"
#include "html/markup/request.h"
#include "request_fixture.h"
#include "tool/async/entity.h"
#include "tool/codecs/gzip.h"

namespace {

using html::request;
using request_test::test_view;

// The request is attached to the view but never sent, so the test plays the loader and calls
// append_data, finish, fail or abort itself. Without a view there is nowhere to post the
// completion.
tool::handle<request> issued(test_view* v, const char* url, int kind = request::raw_data) {
  tool::handle<request> r(new request(url, kind));
  r->attach_view(v);
  return r;
}

TEST(RequestCompletion, StatusDecidesOk) {
  tool::handle<test_view> v(new test_view());
  // The values sit on both sides of each end of the 200 to 299 range.
  const std::pair<int, bool> cases[] = {{199, false}, {200, true}, {299, true}, {300, false}, {404, false}};
  for (auto [status, ok] : cases) {
    tool::handle<request> r = issued(v.ptr(), "http://x/");
    // No queue is drained here: status, ok and is_done are settled inside finish, on the calling
    // thread. Only the delivery waits for the view.
    r->finish(status);
    EXPECT_EQ(r->ok, ok) << status;
    EXPECT_TRUE(r->is_done());
  }
  tool::handle<request> failed = issued(v.ptr(), "http://x/");
  // fail keeps the status it is given but clears ok, so ok cannot be worked out from the status
  // alone.
  failed->fail(200);
  EXPECT_FALSE(failed->ok);
  EXPECT_EQ(failed->status, 200);
}

TEST(RequestCompletion, TheCompletionRunsOnTheViewsThreadOnce) {
  tool::handle<test_view> v(new test_view());
  tool::handle<request> r = issued(v.ptr(), "http://x/a");
  int runs = 0;
  r->add_callback([&](request* q) {
    ++runs;
    EXPECT_EQ(q->status, 201);
    // Returning true takes the completion, which is what makes the abort further down come too
    // late.
    return true;
  });
  std::thread loader([&] {
    r->append_data(request_test::bytes_of("abc"));
    r->finish(201);
    r->fail(500);  // too late: the finish was elected
  });
  loader.join();
  EXPECT_EQ(runs, 0) << "nothing runs on the loader's thread";
  EXPECT_GE(v->idle_requests.load(), 1) << "the view was asked for an idle pass";
  v->drain_posted(true);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(v->deliveries.load(), 1);
  EXPECT_EQ(request_test::text_of(r->data_bytes()), "abc");
  // Consumed: an abort changes nothing.
  r->abort();
  // Drains once more so that a second completion, had the abort posted one, would show in the
  // counts.
  v->drain_posted(true);
  EXPECT_EQ(r->status, 201);
  EXPECT_EQ(v->deliveries.load(), 1);
}

TEST(RequestCompletion, AnAbortAfterAnUnconsumedDeliveryDeliversAgain) {
  tool::handle<test_view> v(new test_view());
  tool::handle<request> r = issued(v.ptr(), "http://x/a");
  r->finish(200);
  v->drain_posted(true);
  EXPECT_EQ(v->deliveries.load(), 1);
  // No callback and no host took the completion, so it was delivered but handled stays unset. That
  // is the condition under which a later abort still counts.
  EXPECT_FALSE(request::is_set(r->handled));
  // The callback is added after the first delivery, so it sees just the second, which carries the
  // abort's status 0 instead of 200.
  std::vector<int> seen;
  r->add_callback([&](request* q) {
    seen.push_back(q->status);
    return true;
  });
  r->abort();
  v->drain_posted(true);
  EXPECT_EQ(seen, (std::vector<int>{0}));
  EXPECT_EQ(v->deliveries.load(), 2);
}

// Differs from the test before it in having no drain between finish and abort. The completion
// still in the queue keeps its 200, and the abort adds no delivery of its own.
TEST(RequestCompletion, AnAbortDoesNotOverwriteACompletionOnItsWay) {
  tool::handle<test_view> v(new test_view());
  tool::handle<request> r = issued(v.ptr(), "http://x/a");
  r->finish(200);
  r->abort();  // the finish's completion is posted, not yet delivered
  v->drain_posted(true);
  EXPECT_EQ(r->status, 200);
  EXPECT_TRUE(r->ok);
  EXPECT_EQ(v->deliveries.load(), 1);
}

// An event-loop entity standing for a loader's task, recording its shutdown.
class test_operation : public tool::async::entity {
public:
  test_operation() : entity(nullptr) {}
  void shutdown() override { ++shutdowns; }
  // Reports itself as alive and unfinished throughout, as a task still at work would.
  bool is_alive() override { return true; }
  bool is_finished() override { return false; }
  int shutdowns = 0;
};

TEST(RequestCompletion, AnAbortStopsThePendingOperation) {
  tool::handle<test_view> v(new test_view());
  tool::handle<test_operation> op(new test_operation());
  tool::handle<request> r = issued(v.ptr(), "http://x/a");
  // The test's own handle keeps the operation alive, so shutdowns can be read whatever the request
  // does with its pointer.
  r->pending_operation = op.ptr();
  r->finish(200);
  // The finish has already settled the outcome, yet the abort must still shut the operation down:
  // stopping the work does not depend on winning the race.
  r->abort();
  EXPECT_EQ(op->shutdowns, 1) << "also when a finish came first";
  v->drain_posted(true);
}

// Each request is ended twice, by an abort here and by a loader thread: a finishes the even ones
// with 200, b fails the odd ones with 503. Exactly one of the two ends may win.
TEST(RequestCompletion, FinishesFailsAndAbortsRacingDeliverOneCompletionEach) {
  tool::handle<test_view> v(new test_view());
  constexpr int count = 200;
  std::vector<tool::handle<request>> requests;
  // Plain ints are enough, because the callbacks run inside drain_posted, which is called on this
  // thread alone.
  std::vector<int> runs(count, 0);
  for (int i = 0; i < count; ++i) {
    requests.push_back(issued(v.ptr(), "http://x/r"));
    requests.back()->add_callback([&runs, i](request*) {
      ++runs[i];
      // Taking the completion matters here: if it were left unconsumed, an abort arriving after
      // the delivery would deliver again and the count would be 2.
      return true;
    });
  }
  // Holds both threads back until both have been created, so that neither works through its half
  // before the aborts begin.
  std::atomic<bool> go{false};
  auto loader = [&](int from, bool finishing) {
    while (!go) std::this_thread::yield();
    for (int i = from; i < count; i += 2) {
      requests[i]->append_data(request_test::bytes_of("chunk"));
      if (finishing)
        requests[i]->finish(200);
      else
        requests[i]->fail(503);
    }
  };
  std::thread a(loader, 0, true), b(loader, 1, false);
  go = true;
  // The loaders count up while this loop counts down from 199 to 0, so aborts tend to come first
  // at the high indices and last at the low ones. The drains at 192, 176 and so on down to 0 mix
  // deliveries into the race.
  for (int i = count; i-- > 0;) {
    requests[i]->abort();
    if (i % 16 == 0) v->drain_posted(true);
  }
  a.join();
  b.join();
  // After the joins nothing more can be posted, so this drain collects the remainder.
  v->drain_posted(true);
  for (int i = 0; i < count; ++i) {
    ASSERT_EQ(runs[i], 1) << i;
    const request& r = *requests[i];
    // Status 0 marks a win for the abort; otherwise the status must be the one its loader used. A
    // mixture, such as 200 with ok false, would mean that both ends had written their fields.
    bool aborted = r.status == 0;
    EXPECT_TRUE(aborted || r.status == (i % 2 ? 503 : 200)) << i;
    EXPECT_EQ(r.ok, r.status == 200) << i;
  }
  EXPECT_EQ(v->deliveries.load(), count);
}

TEST(RequestCompletion, BytesAndFieldsArrivingAfterAnAbortAreDropped) {
  tool::handle<test_view> v(new test_view());
  tool::handle<request> r = issued(v.ptr(), "http://x/big");
  size_t seen = 0;
  std::string seen_url;
  r->add_callback([&](request* q) {
    seen = q->data_bytes().length;
    seen_url = q->real_url.c_str();
    return true;
  });
  std::atomic<bool> stop{false};
  // Counts the calls to append_data, including those whose bytes are dropped.
  std::atomic<int> appended{0};
  std::thread loader([&] {
    while (!stop) {
      r->append_data(request_test::bytes_of("0123456789"));
      int n = ++appended;
      // The loader changes real_url through update_while_pending, so that no write can fall after
      // the completion, when the view's thread reads the field.
      r->update_while_pending([&] { r->real_url = ("http://x/big?" + std::to_string(n)).c_str(); });
    }
    // Runs after the abort has won, so the status must stay 0.
    r->finish(200);
  });
  // The data belongs to the loader until the completion: the test only counts its appends.
  while (appended.load() < 3) std::this_thread::yield();
  r->abort();
  v->drain_posted(true);
  size_t at_completion = seen;
  // Waits for 100 more appends after the delivery. more is read once while appended is read
  // afresh, so bytes wrongly accepted would lengthen the data beyond at_completion.
  for (int more = appended; appended < more + 100;) std::this_thread::yield();
  stop = true;
  loader.join();
  EXPECT_EQ(r->status, 0);
  EXPECT_EQ(r->data_bytes().length, at_completion);
  EXPECT_EQ(std::string(r->real_url.c_str()), seen_url);
  // The false return tells the caller that the function was not run.
  EXPECT_FALSE(r->update_while_pending([] { FAIL() << "ran after the completion"; }));
}

TEST(RequestCompletion, AViewThatIsGoneGetsNothing) {
  tool::handle<request> r;
  int runs = 0;
  {
    // The block ends the life of the test's only handle to the view before the loader starts,
    // while the request lives on outside it.
    tool::handle<test_view> v(new test_view());
    r = issued(v.ptr(), "http://x/a");
    r->add_callback([&](request*) {
      ++runs;
      return true;
    });
  }
  std::thread loader([&] {
    r->append_data(request_test::bytes_of("late"));
    r->finish(200);
  });
  loader.join();
  EXPECT_EQ(runs, 0);
  EXPECT_TRUE(r->is_done());
}

TEST(RequestCompletion, AViewDyingWhileLoadersPostIsSafe) {
  // Where the view's end falls among the finishes differs from round to round, hence the
  // repetition. There is nothing to expect beyond getting through without a crash or a hang.
  for (int round = 0; round < 20; ++round) {
    tool::handle<test_view> v(new test_view());
    std::vector<tool::handle<request>> requests;
    for (int i = 0; i < 20; ++i) requests.push_back(issued(v.ptr(), "http://x/r"));
    // Captured by copy, so the thread holds references of its own to the requests.
    std::thread loader([requests] {
      for (const tool::handle<request>& r : requests) {
        r->append_data(request_test::bytes_of("x"));
        r->finish(200);
      }
    });
    // Dropped without a drain, so completions already posted are still queued at this point.
    v = nullptr;
    loader.join();
  }
}

TEST(RequestCompletion, ProgressIsReportedOneNotificationAtATime) {
  tool::handle<test_view> v(new test_view());
  tool::handle<request> r = issued(v.ptr(), "http://x/a");
  r->expected_length = 9;
  std::vector<std::pair<size_t, size_t>> reports;
  r->add_progress_callback([&](request*, size_t received, size_t expected) { reports.push_back({received, expected}); });
  r->append_data(request_test::bytes_of("abc"));
  r->append_data(request_test::bytes_of("def"));  // while one is in flight: reported by the next
  v->drain_posted(true);
  r->append_data(request_test::bytes_of("gh"));
  r->append_data(request_test::bytes_of("i"));
  v->drain_posted(true);
  // The first report says 3 although 6 bytes had arrived when it ran, so the count is fixed at
  // posting. "gh" makes it 3 + 3 + 2 = 8. "i" arrives while that report is in flight and no chunk
  // follows it, so 9 is never reported.
  EXPECT_EQ(reports, (std::vector<std::pair<size_t, size_t>>{{3, 9}, {8, 9}}));
  // Without callbacks nothing is posted, and the request reports nothing later either.
  tool::handle<request> quiet = issued(v.ptr(), "http://x/b");
  quiet->append_data(request_test::bytes_of("a"));
  quiet->add_progress_callback([&](request*, size_t received, size_t) { reports.push_back({received, 0}); });
  quiet->append_data(request_test::bytes_of("b"));
  v->drain_posted(true);
  EXPECT_EQ(reports.size(), 2u);
}

// zlib_format true gives the form sent as "deflate", false the one sent as "gzip".
std::string compressed(const std::string& text, bool zlib_format) {
  tool::array<uint8_t> out;
  tool::zlib_transform(true, request_test::bytes_of(text), out, zlib_format);
  return request_test::text_of(out.to_slice());
}

struct body_decode_case {
  const char* name;
  const char* header_name;
  const char* encoding;
  std::string body;
  std::string expected_body;
  // Goes with the body being left as it came: the header is removed only when decoding succeeds.
  bool header_kept;
  bool decoded_by_transport = false;
};

TEST(RequestCompletion, ContentIsDecodedByItsEncoding) {
  const std::string text = "decoded body text, decoded body text, decoded body text";
  const std::string gz = compressed(text, false), zl = compressed(text, true);
  // The header's name is matched without regard to case, its value exactly. The body cut short
  // lacks 6 of the 8 trailer bytes of gzip, so its compressed data is whole and it must still be
  // refused.
  const body_decode_case cases[] = {
      {"gzip", "Content-Encoding", "gzip", gz, text, false},
      {"header name in lower case", "content-encoding", "gzip", gz, text, false},
      {"deflate", "Content-Encoding", "deflate", zl, text, false},
      {"value in upper case", "Content-Encoding", "GZIP", gz, gz, true},
      {"not gzip data", "Content-Encoding", "gzip", "plain text", "plain text", true},
      {"cut short", "Content-Encoding", "gzip", gz.substr(0, gz.size() - 6), gz.substr(0, gz.size() - 6), true},
      {"deflate sent as gzip", "Content-Encoding", "gzip", zl, zl, true},
      {"other encoding", "Content-Encoding", "br", gz, gz, true},
      // A gzip file sent with Content-Encoding gzip, which the transport has unpacked once.
      {"decoded by the transport", "Content-Encoding", "gzip", gz, gz, true, true},
  };
  for (const body_decode_case& c : cases) {
    tool::handle<request> r(new request("http://x/", request::raw_data));
    r->response_headers.set("Server", "test");
    r->response_headers.set(c.header_name, c.encoding);
    r->response_headers.set("Content-Length", std::to_string(c.body.size()).c_str());
    r->data.assign(request_test::bytes_of(c.body));
    r->decoded = c.decoded_by_transport;
    r->decode_content();
    EXPECT_EQ(request_test::text_of(r->data_bytes()), c.expected_body) << c.name;
    EXPECT_EQ(r->response_headers.exists("CONTENT-ENCODING"), c.header_kept) << c.name;
    EXPECT_EQ(r->response_headers.size(), c.header_kept ? 3u : 2u) << c.name;
    if (!c.header_kept) {
      // Content-Length was third and moves up to index 1 once the header before it is removed.
      EXPECT_EQ(r->response_headers.key_at(1).text, tool::string("Content-Length")) << c.name;
    }
  }
}

TEST(RequestCompletion, DecodingStopsAtTheLargestResponse) {
  // The option counts in units of 1 << 20 bytes. The bound includes its own value: 1048576 decoded
  // bytes pass, 1048577 do not.
  engine_api::store_engine_option(engine_api::option::largest_response, 1);
  for (auto [size, decoded] : {std::pair<size_t, bool>{1 << 20, true}, {(1 << 20) + 1, false}}) {
    // A run of one letter compresses to far less than the bound, so it is the decoded size that is
    // tested.
    std::string gz = compressed(std::string(size, 'z'), false);
    tool::handle<request> r(new request("http://x/", request::raw_data));
    r->response_headers.set("Content-Encoding", "gzip");
    r->data.assign(request_test::bytes_of(gz));
    // finish decodes the content itself, with no view attached and no drain.
    r->finish(200);
    EXPECT_EQ(r->data_bytes().length, decoded ? size : gz.size()) << size;
    EXPECT_EQ(r->response_headers.exists("Content-Encoding"), !decoded) << size;
  }
  // Engine options outlive the test, so the small bound must not stay behind for later ones.
  engine_api::store_engine_option(engine_api::option::largest_response, 128);
}

TEST(RequestCompletion, HeaderNamesIgnoreCaseAndKeepTheirFirstSpelling) {
  html::header_map h;
  h.set("Content-Type", "a");
  h.set("content-type", "b");
  for (const char* name : {"X-1", "X-2", "X-3", "X-4", "X-5", "X-6"}) h.set(name, name);
  h.set("x-6", "last");
  // Content-Type and X-1 to X-6 make 7; the two repeated names replaced values and added no entry.
  EXPECT_EQ(h.size(), 7u);
  EXPECT_EQ(h.key_at(0).text, tool::string("Content-Type"));
  EXPECT_EQ(h.get("CONTENT-TYPE"), tool::string("b"));
  EXPECT_EQ(h.get("X-6"), tool::string("last"));
  EXPECT_TRUE(h.remove("x-3"));
  EXPECT_EQ(h.size(), 6u);
  // With X-3 gone the order is Content-Type, X-1, X-2, X-4. The lookup of X-5 below checks that
  // entries behind the gap are still found.
  EXPECT_EQ(h.key_at(3).text, tool::string("X-4"));
  EXPECT_EQ(h.get("x-5"), tool::string("X-5"));
  // An index past the end gives an empty item.
  EXPECT_EQ(h.item_at(99).key.text, tool::string());
}

}  // namespace
