// The request table on requests the engine makes, and the resources a host fetches for an
// element, answered by the application's data hook or, when it leaves them, by files.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "api/global_loader_hook.h"
#include "api_fixture.h"
#include "event_host.h"
#include "html/markup/request.h"

namespace api_test {
namespace {

// The tests hold one request from both sides: made is the engine's object, for setting up and
// checking its fields directly, and r is the same object as a host passes it to the function
// table.
class RequestTable : public testing::Test {
protected:
  trovex_request* as_host(html::request* r) { return reinterpret_cast<trovex_request*>(r); }
  const trovex_request_api* rt = trovex::get_api()->request_function_table();
  // The 5 is the data kind that get_data_kind reads back. This member must stay above r, since
  // members are initialised in the order of their declaration and r is taken from it.
  tool::handle<html::request> made{new html::request(tool::chars("http://example.invalid/a"), 5)};
  trovex_request* r = as_host(made.ptr());
};

// The table reports missing data as a null pointer with count 0, which becomes an empty string
// here. The param is the std::string to fill.
void take_bytes(const uint8_t* bytes, uint32_t count, void* param) {
  static_cast<std::string*>(param)->assign(bytes ? reinterpret_cast<const char*>(bytes) : "", count);
}

// The text "unset" survives if the receiver is never called, which keeps that case apart from
// empty data.
std::string data_of(const trovex_request_api* rt, trovex_request* r) {
  std::string out = "unset";
  EXPECT_EQ(rt->get_data(r, take_bytes, &out), 0);
  return out;
}

TEST_F(RequestTable, AFreshRequestReadsAsMade) {
  const char* method = nullptr;
  ASSERT_EQ(rt->get_method(r, &method), 0);
  EXPECT_STREQ(method, "GET");
  // The presets differ from the expected values, so each check proves that the call wrote its
  // result.
  uint32_t n = 9, state = 9, status = 0;
  EXPECT_EQ(rt->get_data_kind(r, &n), 0);
  EXPECT_EQ(n, 5u);
  ASSERT_EQ(rt->get_completion(r, &state, &status), 0);
  EXPECT_EQ(state, uint32_t(TROVEX_REQUEST_PENDING));
  EXPECT_EQ(status, 0x80000000u);
  int32_t port = -1;
  EXPECT_EQ(rt->get_proxy_port(r, &port), 0);
  EXPECT_EQ(port, 0) << "no proxy";
  uint32_t started = 0, second = 9;
  EXPECT_EQ(rt->get_times(r, &started, &second), 0);
  EXPECT_EQ(started, made->created);
  EXPECT_EQ(second, 0u);
  received url;
  EXPECT_EQ(rt->get_url(r, received::take_narrow, &url), 0);
  ASSERT_EQ(url.calls(), 1u);
  EXPECT_EQ(url.narrow[0], "http://example.invalid/a");
  EXPECT_EQ(data_of(rt, r), "") << "no data: a null pointer and 0";
}

TEST_F(RequestTable, ListsAnswerTwoPastTheirEndWithoutCallingBack) {
  // The parameter goes straight into the engine's object, while the headers below go through the
  // table. Setting X-One twice must leave a single pair with the later value "b", hence the count
  // of 1 at the end.
  made->parameters.push({u"q", u"1"});
  ASSERT_EQ(rt->set_request_header(r, u"X-One", u"a"), 0);
  ASSERT_EQ(rt->set_request_header(r, u"X-One", u"b"), 0);
  ASSERT_EQ(rt->set_response_header(r, u"Content-Type", u"text/plain"), 0);
  using wide_entry = int32_t (*)(trovex_request*, uint32_t, trovex_wide_receiver, void*);
  // The readers of names and values share one signature, so a single loop can run them all. With
  // one parameter stored, index 0 answers 0 and index 1 answers 2.
  struct {
    const char* name;
    wide_entry entry;
    uint32_t index;
    int32_t answer;
    std::u16string text;
  } cases[] = {
      {"parameter name", rt->get_parameter_name, 0, 0, u"q"},
      {"parameter value", rt->get_parameter_value, 0, 0, u"1"},
      {"parameter at the count", rt->get_parameter_name, 1, 2, u""},
      {"request header: set twice, one pair", rt->get_request_header_value, 0, 0, u"b"},
      {"request header name", rt->get_request_header_name, 0, 0, u"X-One"},
      {"request header past the end", rt->get_request_header_name, 1, 2, u""},
      {"response header value", rt->get_response_header_value, 0, 0, u"text/plain"},
      {"response header past the end", rt->get_response_header_value, 7, 2, u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    received got;
    EXPECT_EQ(c.entry(r, c.index, received::take_wide, &got), c.answer);
    // This has to be an ASSERT, because the line that reads wide[0] needs an entry to be there.
    ASSERT_EQ(got.calls(), c.answer == 0 ? 1u : 0u);
    if (c.answer == 0) {
      EXPECT_EQ(got.wide[0], c.text);
    }
  }
  uint32_t count = 0;
  EXPECT_EQ(rt->get_request_header_count(r, &count), 0);
  EXPECT_EQ(count, 1u);
}

TEST_F(RequestTable, CompletionKeepsOrReplacesTheData) {
  const uint8_t given[] = {'n', 'e', 'w'};
  // The status decides the state even through set_succeeded: 404 ends as failed. The data follows
  // a separate rule for both calls: a null pointer keeps the bytes that arrived, and given bytes
  // replace them.
  struct {
    const char* name;
    bool succeed;
    uint32_t status;
    const uint8_t* data;
    uint32_t state;
    std::string body;
  } cases[] = {
      {"200 without data keeps what arrived", true, 200, nullptr, TROVEX_REQUEST_SUCCEEDED, "old"},
      {"200 with data replaces it", true, 200, given, TROVEX_REQUEST_SUCCEEDED, "new"},
      {"404 through set_succeeded fails", true, 404, nullptr, TROVEX_REQUEST_FAILED, "old"},
      {"set_failed", false, 500, given, TROVEX_REQUEST_FAILED, "new"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case needs a request of its own, since a completed one can't be completed again.
    tool::handle<html::request> q(new html::request(tool::chars("http://example.invalid/b"), 0));
    trovex_request* h = as_host(q.ptr());
    const uint8_t old[] = {'o', 'l', 'd'};
    ASSERT_EQ(rt->append_data(h, old, 3), 0);
    // The length is 3 in every case, also beside a null pointer, where it has no effect: the first
    // case still reads "old".
    ASSERT_EQ((c.succeed ? rt->set_succeeded : rt->set_failed)(h, c.status, c.data, 3), 0);
    uint32_t state = 9, status = 0;
    ASSERT_EQ(rt->get_completion(h, &state, &status), 0);
    EXPECT_EQ(state, c.state);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(data_of(rt, h), c.body);
    // Completion is set once: a later answer changes nothing.
    ASSERT_EQ(rt->set_succeeded(h, 201, given, 3), 0);
    ASSERT_EQ(rt->get_completion(h, &state, &status), 0);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(data_of(rt, h), c.body);
  }
}

TEST_F(RequestTable, TextsAndReferences) {
  ASSERT_EQ(rt->set_mime_type(r, "text/css"), 0);
  ASSERT_EQ(rt->set_encoding(r, "utf-8"), 0);
  received mime;
  EXPECT_EQ(rt->get_mime_type(r, received::take_narrow, &mime), 0);
  ASSERT_EQ(mime.calls(), 1u);
  EXPECT_EQ(mime.narrow[0], "text/css");
  EXPECT_EQ(made->charset, "utf-8");
  received proxy;
  EXPECT_EQ(rt->get_proxy_host(r, received::take_narrow, &proxy), 0);
  // Using at(0) makes a callback that never came fail the test with an exception instead of
  // reading past the end.
  EXPECT_EQ(proxy.narrow.at(0), "");
  received content;
  EXPECT_EQ(rt->get_content_url(r, received::take_narrow, &content), 0);
  EXPECT_EQ(content.narrow.at(0), "") << "empty until known";

  html::request* raw = made.ptr();
  // The host's reference must be taken before made is cleared, or the request could be gone when
  // its signature is read through raw.
  ASSERT_EQ(rt->use(r), 0);
  made = nullptr;
  EXPECT_EQ(raw->signature, html::request::live_signature) << "the host's reference keeps it";
  // This gives the host's reference back; neither raw nor r may be used after it.
  EXPECT_EQ(rt->unuse(r), 0);
}

TEST_F(RequestTable, MissingPointersAnswerOne) {
  // These are valid targets, so that in each call below only the null argument can be the cause of
  // the answer 1. The receiver must not run in any of them.
  uint32_t n = 0;
  int32_t port = 0;
  const char* method = nullptr;
  uint8_t byte = 0;
  received got;
  EXPECT_EQ(rt->use(nullptr), 1);
  EXPECT_EQ(rt->unuse(nullptr), 1);
  EXPECT_EQ(rt->get_url(nullptr, received::take_narrow, &got), 1);
  EXPECT_EQ(rt->get_url(r, nullptr, &got), 1);
  EXPECT_EQ(rt->get_method(r, nullptr), 1);
  EXPECT_EQ(rt->get_method(nullptr, &method), 1);
  EXPECT_EQ(rt->get_data_kind(r, nullptr), 1);
  EXPECT_EQ(rt->get_parameter_count(r, nullptr), 1);
  EXPECT_EQ(rt->get_parameter_name(r, 0, nullptr, &got), 1);
  EXPECT_EQ(rt->get_times(r, &n, nullptr), 1);
  EXPECT_EQ(rt->get_completion(r, nullptr, &n), 1);
  EXPECT_EQ(rt->get_proxy_port(nullptr, &port), 1);
  EXPECT_EQ(rt->append_data(r, nullptr, 4), 1);
  EXPECT_EQ(rt->set_succeeded(nullptr, 200, &byte, 1), 1);
  EXPECT_EQ(rt->set_request_header(r, u"a", nullptr), 1);
  EXPECT_EQ(rt->set_response_header(r, nullptr, u"a"), 1);
  EXPECT_EQ(rt->set_mime_type(r, nullptr), 1);
  EXPECT_EQ(rt->get_data(r, nullptr, &got), 1);
  EXPECT_EQ(got.calls(), 0u);
}

// The C host's loader: "hook:" URLs answered with their path, the rest left to other sources.
int32_t answer_hook_urls(const trovex_wchar* url, const uint8_t** data, uint32_t* length) {
  // The bytes are static because the caller reads them through the pointer after this function has
  // returned.
  static const uint8_t script[] = "0;";
  static const uint8_t body[] = "from the hook";
  std::u16string u(url);
  // Only this exact URL gets the script. The length of 2 counts "0;" without the closing zero, as
  // sizeof body - 1 does below, giving 13.
  if (u == u"hook:/main.js") {
    *data = script;
    *length = 2;
    return 1;
  }
  // Searching backwards from position 0 can match only at the start, so this is a prefix test. The
  // answer 0 passes the URL on to the next source.
  if (u.rfind(u"hook:", 0) != 0) return 0;
  *data = body;
  *length = sizeof body - 1;
  return 1;
}

using FetchedResources = ApiFixture;

TEST_F(FetchedResources, TheDataHookAnswersFirstAndLeavesTheRestToFiles) {
  show("<html><body><div id=a>a</div></body></html>");
  trovex_handle a = by_id("a");
  event_host host{};
  event_host_reset(&host, api);
  ASSERT_EQ(api->element_add_host_handler(a, event_host_proc, &host), TROVEX_OK);
  // This operation takes the hook together with a URL, which the hook must be able to answer.
  ASSERT_EQ(api->application_operation(4, reinterpret_cast<uintptr_t>(u"hook:/main.js"),
                                       reinterpret_cast<const void*>(answer_hook_urls)),
            0);
  std::string path = testing::TempDir() + "fetched_resource.txt";
  FILE* f = fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  fputs("from the file", f);
  fclose(f);
  // The path is widened character by character, which is right for ASCII paths only.
  std::u16string file_url = u"file://" + std::u16string(path.begin(), path.end());
  struct {
    const char* name;
    std::u16string url;
    const char* body;
  } cases[] = {{"the hook answers", u"hook:/data.txt", "from the hook"},
               {"the hook leaves it: the file answers", file_url, "from the file"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The calls recorded so far are forgotten, so that event_host_last can't find the arrival of
    // the case before.
    host.count = 0;
    ASSERT_EQ(api->element_fetch_resource(a, c.url.c_str(), 5, a), TROVEX_OK);
    pump();
    const event_host_call* arrived = event_host_last(&host, TROVEX_GROUP_DATA_ARRIVED, 0);
    ASSERT_NE(arrived, nullptr);
    // The event carries the byte count in key_code and the start of the data in name. Both bodies
    // have 13 characters, so the cut at 15 leaves them whole.
    EXPECT_EQ(arrived->key_code, strlen(c.body));
    EXPECT_EQ(std::string(arrived->name), std::string(c.body).substr(0, 15));
  }
  // The hook is global to the process and would go on answering in later tests. The handler is
  // removed below for a similar reason: its host is a local variable.
  engine_api::set_global_loader_hook(nullptr);
  remove(path.c_str());
  api->element_remove_host_handler(a, event_host_proc, &host);
}

}  // namespace
}  // namespace api_test
