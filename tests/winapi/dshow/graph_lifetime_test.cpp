// An http URL plays as a file does, and a redirect to a local file is not followed; graphs made,
// played and let go while playing leave no thread behind.
#include <thread>

#include "support/thread_count.h"
#include "winapi/dshow/graph_fixture.h"
#include "winapi/wininet/python_peer.h"

namespace {

using winapi_test::graph_fixture;

static_assert(offsetof(VIDEOINFOHEADER, bmiHeader) == 48 && offsetof(VIDEOINFOHEADER2, bmiHeader) == 72);

// Serves the fixtures' folder, and "/redirect" sends the client to a local file.
constexpr char media_server[] = R"py(
import functools, sys, threading
from http.server import SimpleHTTPRequestHandler, ThreadingHTTPServer
class Handler(SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass
    def do_GET(self):
        if self.path == "/redirect":
            self.send_response(302)
            self.send_header("Location", "file://" + sys.argv[1] + "/h264.mp4")
            self.end_headers()
            return
        super().do_GET()
server = ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Handler, directory=sys.argv[1]))
server.daemon_threads = True
print(server.server_address[1], flush=True)
threading.Thread(target=server.serve_forever, daemon=True).start()
sys.stdin.read()
)py";

using GraphLifetimeTest = graph_fixture;

TEST_F(GraphLifetimeTest, PlaysAnHttpUrlAndFollowsNoRedirectToAFile) {
  const std::string folder = media_fixture_path("");
  wininet_test::python_peer server(media_server, {folder.substr(0, folder.size() - 1)});
  ASSERT_GT(server.port(), 0);
  const std::string origin = "http://127.0.0.1:" + std::to_string(server.port());
  add_renderer();
  const std::string redirect = origin + "/redirect";
  EXPECT_TRUE(FAILED(render(std::u16string(redirect.begin(), redirect.end()))));
  // streamed in order: the server answers no ranges, so the index must come first
  const std::string url = origin + "/vp9.webm";
  ASSERT_EQ(render(std::u16string(url.begin(), url.end())), S_OK);
  EXPECT_TRUE(IsEqualGUID(renderer->subtype, MEDIASUBTYPE_I420));
  play_through();
  EXPECT_EQ(renderer->count(), 50u);
}

TEST_F(GraphLifetimeTest, GraphsLetGoWhilePlayingLeaveNoThread) {
  const size_t threads = test_support::thread_count();
  for (int i = 0; i < 60; ++i) {
    TearDown();
    SetUp();
    add_renderer();
    ASSERT_EQ(render(windows_path(i % 2 ? "h264.mp4" : "raw_nv12.nut")), S_OK);
    ASSERT_EQ(control->Run(), S_OK);
    winapi_testing::advance_clock(i % 30);
  }
  TearDown();
  SetUp();
  // the sound device's threads end with it
  EXPECT_TRUE(winapi_test::eventually([&] { return test_support::thread_count() <= threads + 1; }))
      << test_support::thread_count() << " threads, " << threads << " before";
}

}  // namespace
