// A form of 200 fields posted to a server on the loopback until the answer shows in the frame
// the form's target names. Both sides post to the same server inside the benchmark program,
// which answers each POST with a page naming the number of fields it read and a serial
// number; ours loads the page from a file, Chromium from the server (so that its script may
// read the answer in the iframe). Ours: the submit button clicked through the testing API, the messages
// run until the frame holds the new answer, then the frame presented. The peer is headless
// Chromium (chromium-headless-shell) with the same form posting into an iframe (its frames
// are the frame-set kind, which a page body does not hold): the button clicked from script,
// frames drawn until the iframe's load event, then the frame that shows it. Each side ends
// checked: the answer names all 200 fields.
#include <benchmark/benchmark.h>

#include <atomic>
#include <string>

#include "canned_http.h"
#include "chromium_page.h"
#include "html/dom/document.h"
#include "html/behaviors/frame_ctl.h"
#include "injected_input.h"
#include "ratio_reporter.h"

namespace {

constexpr int form_fields = 200;
constexpr int page_width = 800, page_height = 600;
constexpr int answer_limit_ms = 10000;

// The page with its form posting into the frame "out", which ours writes as FRAME and
// Chromium as IFRAME.
std::string form_page(const char* frame_tag, const std::string& action) {
  std::string s = "<html><body style='margin:0'><form id=f action='" + action + "' method=post target=out>";
  for (int i = 0; i < form_fields; ++i)
    s += "<input name=field" + std::to_string(i) + " value='value " + std::to_string(i) + "' style='width:30px'>";
  s += "<input type=submit id=go value=Send style='width:80px;height:30px'></form>";
  return s + "<" + frame_tag + " id=out name=out style='width:400px;height:100px'></" + frame_tag + "></body></html>";
}

// Reads one request (head and body) from the connection; false when it closed.
bool read_request(int fd, std::string& head, std::string& body) {
  head.clear();
  char c;
  while (head.find("\r\n\r\n") == std::string::npos) {
    if (::recv(fd, &c, 1, 0) != 1) return false;
    head += c;
  }
  size_t at = head.find("Content-Length: ");
  size_t length = at == std::string::npos ? 0 : size_t(std::stoul(head.substr(at + 16)));
  body.assign(length, '\0');
  for (size_t got = 0; got < length;) {
    ssize_t n = ::recv(fd, body.data() + got, length - got, 0);
    if (n <= 0) return false;
    got += size_t(n);
  }
  return true;
}

// Serves Chromium's page and answers a POST with "<fields> #<serial>", kept alive.
class form_server {
public:
  form_server() : server_([this](int fd) { serve(fd); }) {}
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(server_.port()) + path; }

private:
  void serve(int fd) {
    std::string head, body;
    while (read_request(fd, head, body)) {
      std::string page;
      if (head.starts_with("GET /chromium")) page = form_page("iframe", "/submit");
      else if (head.starts_with("POST /submit")) page = "<html><body><p id=answer>" + answer_text(body) + "</p></body></html>";
      std::string reply = "HTTP/1.1 " + std::string(page.empty() ? "404 Not Found" : "200 OK") +
                          "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " + std::to_string(page.size()) +
                          "\r\n\r\n" + page;
      if (!canned_http::send_all(fd, reply.data(), reply.size())) return;
    }
  }
  std::string answer_text(const std::string& body) {
    int fields = body.empty() ? 0 : 1;
    for (char c : body) fields += c == '&';
    return std::to_string(fields) + " #" + std::to_string(++serial_);
  }

  std::atomic<int> serial_{0};
  canned_http::loopback_server server_;
};

form_server& server() {
  static form_server s;
  return s;
}

// An answer naming every field, and not the one shown before.
bool is_new_answer(const std::string& shown, const std::string& before) {
  return shown != before && shown.starts_with(std::to_string(form_fields) + " #");
}

std::string our_answer(d2d::frame_window* w) {
  html::element* frame = w->get_document() ? w->get_document()->find_by_id(tool::wchars(u"out")) : nullptr;
  html::document* d = frame ? html::behavior::frame_ctl::hosted_document(frame) : nullptr;
  html::element* answer = d ? d->find_by_id_in_subtree(u"answer", false, true) : nullptr;
  return answer ? element_value_text(w, answer) : "";
}

void ours_post_form_into_frame(benchmark::State& state) {
  page_file page("form.html", form_page("frame", server().url("/submit")));
  tool::handle<d2d::frame_window> w = shown_window(file_url(page), page_width, page_height);
  html::element* go = w && w->get_document() ? w->get_document()->find_by_id(tool::wchars(u"go")) : nullptr;
  if (!go) {
    state.SkipWithError("the page did not load");
    return;
  }
  UpdateWindow(w->get_hwnd());
  settle_messages();
  gool::rect box = go->border_box(w.ptr(), 4);
  POINT p{box.left + 5, box.top + 5};
  ClientToScreen(w->get_hwnd(), &p);
  std::string before = our_answer(w.ptr());
  for (auto _ : state) {
    auto started = clock_type::now();
    winapi_testing::click(p);
    std::string shown;
    while (!is_new_answer(shown = our_answer(w.ptr()), before) && ms_since(started) < answer_limit_ms) pump_messages();
    UpdateWindow(w->get_hwnd());
    state.SetIterationTime(ms_since(started) / 1000);
    if (!is_new_answer(shown, before)) {
      state.SkipWithError("the answer did not show in the frame");
      break;
    }
    before = shown;
  }
  close_window(w);
}

void peer_chromium_post_form_into_iframe(benchmark::State& state) {
  chromium_page peer;
  if (!peer.open(page_width, page_height)) {
    state.SkipWithError("chromium-headless-shell did not start a page to drive");
    return;
  }
  page_file start("form-start.html", "<html><body></body></html>");
  peer.load(start);
  peer.browser.send("Page.navigate", "{\"url\":\"" + server().url("/chromium") + "\"}", peer.session);
  if (!peer.browser.wait_event("\"method\":\"Page.loadEventFired\"", 10000)) {
    state.SkipWithError("the page did not load");
    return;
  }
  peer.settle();
  const std::string post =
      "new Promise((done) => { const out = document.getElementById('out');"
      " out.onload = () => done(out.contentDocument.getElementById('answer').textContent);"
      " document.getElementById('go').click(); })";
  std::string before;
  for (auto _ : state) {
    auto started = clock_type::now();
    int id = peer.browser.send("Runtime.evaluate",
                               "{\"expression\":\"" + cdp_pipe::json_text(post) + "\",\"awaitPromise\":true,\"returnByValue\":true}",
                               peer.session);
    std::string answer;
    while (answer.empty() && ms_since(started) < answer_limit_ms) {
      answer = peer.browser.wait(id, 1);
      if (answer.empty()) peer.browser.draw_frame(peer.session);
    }
    peer.browser.draw_frame(peer.session);
    state.SetIterationTime(ms_since(started) / 1000);
    std::string shown = cdp_pipe::field(answer, "value");
    if (!is_new_answer(shown, before)) {
      state.SkipWithError("the answer did not show in the iframe");
      break;
    }
    before = shown;
  }
  if (!peer.browser.close()) state.SkipWithError("a browser process was left running");
}

}  // namespace

BENCHMARK(ours_post_form_into_frame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
BENCHMARK(peer_chromium_post_form_into_iframe)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

int main(int argc, char** argv) {
  return run_with_ratios(argc, argv, [](cpu_times& t) {
    t.print_ratio("200 fields posted into a frame vs chromium", "ours_post_form_into_frame/iterations:20/manual_time",
                  "peer_chromium_post_form_into_iframe/iterations:20/manual_time");
  });
}
