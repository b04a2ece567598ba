// A view's network loaders end to end, each test once with the system HTTP loader and once
// with the engine's own client (engine option 18), against the Python origin: bodies,
// redirects and the locations not followed, the size bound of the option store, progress and
// completion on the view's thread, a gzip file decoded once, an abort from the view's thread
// ending an endless body reached by a redirect, and an include that waits for the network or,
// on the loader's own thread, falls back at once.
#include <chrono>
#include <string>
#include <thread>

#include "api/engine_options.h"
#include "html/markup/markup_fixture.h"
#include "html/net/net_fixture.h"
#include "html/view/request_fixture.h"
#include "tool/async/entity.h"
#include "tool/codecs/gzip.h"

namespace net_test {
namespace {

using html::request;
using request_test::test_view;

class ViewLoaders : public origin_fixture, public ::testing::WithParamInterface<uint64_t> {
protected:
  void SetUp() override {
    origin_fixture::SetUp();
    engine_api::store_engine_option(engine_api::option::network_loader, GetParam());
    v = new test_view("http://127.0.0.1/");
    v->loader = nullptr;  // made on first use, as the option says
  }
  void TearDown() override {
    v.reset();
    engine_api::store_engine_option(engine_api::option::network_loader, 0);
    origin_fixture::TearDown();
  }

  // Issues the request through the view and runs the loop and the view's posted work until
  // its completion was delivered.
  bool load(request* r) {
    r->add_callback([this](request*) {
      delivered_on = std::this_thread::get_id();
      return false;
    });
    v->load_request_async(r);
    return pump_until([&] {
      v->drain_posted(false);
      return r->delivered;
    });
  }
  tool::handle<request> loaded(const std::string& path, int32_t kind = request::raw_data) {
    tool::handle<request> r(new request(url(path).c_str(), kind));
    EXPECT_TRUE(load(r.ptr())) << path;
    return r;
  }
  // The loader's task or connection is done with the request: the pending operation has
  // finished, and no connection of this thread (an onward one after a redirect) carries it.
  bool operation_ended(request* r) {
    return pump_until([&] {
      tool::handle<tool::async::entity> op = r->pending_operation.lock();
      if (op && !op->is_finished()) return false;
      tool::async::entity* root = d->root();
      for (tool::l2elem<tool::async::entity>* e = root->next(); e != root; e = e->next()) {
        tool::async::entity* candidate = e->item();
        if (candidate->is_of_type(tool::resource_x<http::http_connection>::type_id()) &&
            static_cast<http::http_connection*>(candidate)->current_request() == r)
          return false;
      }
      return true;
    });
  }

  tool::handle<test_view> v;
  std::thread::id delivered_on;
};

TEST_P(ViewLoaders, BodiesAndRedirects) {
  auto hello = loaded("/hello");
  EXPECT_EQ(hello->status, 200);
  EXPECT_TRUE(hello->ok);
  EXPECT_EQ(body_of(*hello), "hello");
  EXPECT_EQ(delivered_on, std::this_thread::get_id());
  EXPECT_TRUE(v->pending_requests.is_empty());

  auto chain = loaded("/chain/3");
  EXPECT_EQ(chain->status, 200);
  EXPECT_EQ(body_of(*chain), "end of chain");
  EXPECT_EQ(std::string(chain->get_effective_url().c_str()), url("/chain/0"));

  // Another scheme is never spoken to in HTTP: the redirect is the answer.
  auto elsewhere = loaded("/to/302?gopher://127.0.0.1:25/");
  EXPECT_EQ(elsewhere->status, 302);
  EXPECT_FALSE(elsewhere->ok);

  auto missing = loaded("/nothing-here");
  EXPECT_EQ(missing->status, 404);
  EXPECT_FALSE(missing->ok);

  // Unpacked once, whichever side undid the Content-Encoding: still a gzip file.
  auto file = loaded("/gzip-file");
  EXPECT_TRUE(file->ok);
  tool::array<uint8_t> inner;
  ASSERT_TRUE(tool::zlib_transform(false, file->data_bytes(), inner, false));
  std::string expected;
  for (int i = 0; i < 200; ++i) expected += "packed file ";
  EXPECT_EQ(request_test::text_of(inner.to_slice()), expected);
}

TEST_P(ViewLoaders, TheLargestResponseIsReadFromTheOptionStore) {
  engine_api::store_engine_option(engine_api::option::largest_response, 1);
  auto big = loaded("/big/1100000");
  auto fits = loaded("/big/1000000");
  engine_api::store_engine_option(engine_api::option::largest_response, 128);
  EXPECT_EQ(big->status, http::response_too_large);
  EXPECT_FALSE(big->ok);
  EXPECT_TRUE(fits->ok);
  EXPECT_EQ(fits->data.length(), 1000000u);
}

TEST_P(ViewLoaders, ProgressOnTheViewsThread) {
  tool::handle<request> r(new request(url("/slow").c_str(), request::raw_data));
  std::vector<size_t> received;
  std::thread::id test_thread = std::this_thread::get_id();
  bool off_thread = false;
  r->add_progress_callback([&](request*, size_t bytes, size_t) {
    received.push_back(bytes);
    off_thread |= std::this_thread::get_id() != test_thread;
  });
  ASSERT_TRUE(load(r.ptr()));
  EXPECT_EQ(body_of(*r), "tick tick tick tick tick ");
  ASSERT_FALSE(received.empty());
  EXPECT_FALSE(off_thread);
  for (size_t i = 1; i < received.size(); ++i) EXPECT_LE(received[i - 1], received[i]);
  EXPECT_LE(received.back(), 25u);
}

TEST_P(ViewLoaders, AnAbortEndsAnEndlessBodyAfterARedirect) {
  tool::handle<request> r(new request(url("/to/302?/endless").c_str(), request::raw_data));
  bool progressed = false;
  r->add_progress_callback([&](request*, size_t, size_t) { progressed = true; });
  v->load_request_async(r.ptr());
  ASSERT_TRUE(pump_until([&] {
    v->drain_posted(false);
    return progressed;
  }));
  auto started = std::chrono::steady_clock::now();
  v->abort_pending_requests();
  ASSERT_TRUE(pump_until([&] {
    v->drain_posted(false);
    return r->delivered;
  }));
  EXPECT_EQ(r->status, 0);
  EXPECT_FALSE(r->ok);
  EXPECT_TRUE(operation_ended(r.ptr()));
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
  size_t kept = r->data_bytes().length;
  tool::async::testing::pump_until(d.ptr(), [] { return false; }, 100);  // the loop turns on
  EXPECT_EQ(r->data_bytes().length, kept);
}

TEST_P(ViewLoaders, AnIncludeWaitsUnlessItsLoaderRunsOnTheWaitingThread) {
  markup_test::debug_capture warnings;
  auto started = std::chrono::steady_clock::now();
  std::string tree = markup_test::parse_markup("<include src=\"/hello\">fallback</include>", v.ptr(), url("/page.htm").c_str()).tree;
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
  if (GetParam() == 0) {
    EXPECT_EQ(tree, "\"hello\"");
    EXPECT_TRUE(warnings.lines.empty());
  } else {
    // The engine's client runs on this thread's loop, which does not turn while it waits.
    EXPECT_EQ(tree, "include[src=\"/hello\"](\"fallback\")");
    ASSERT_EQ(warnings.lines.size(), 1u);
    EXPECT_EQ(warnings.lines[0], "0 1: <include> of " + url("/hello") + " not loaded: its request did not complete at (" +
                                     url("/page.htm") + "(1))\n");
  }
  // The request given up is delivered as aborted and leaves nothing pending.
  EXPECT_TRUE(pump_until([&] {
    v->drain_posted(false);
    return v->pending_requests.is_empty();
  }));
}

INSTANTIATE_TEST_SUITE_P(ByOption18, ViewLoaders, ::testing::Values(uint64_t(0), uint64_t(1)),
                         [](const ::testing::TestParamInfo<uint64_t>& info) {
                           return info.param ? std::string("EngineClient") : std::string("SystemLoader");
                         });

}  // namespace
}  // namespace net_test
