// The Response readers over data as loaders leave it: JSON from a mapped file that fills its
// last page (a page nobody may read put right after it) and from a buffer with no room after
// its bytes, malformed JSON, text in named charsets, and the objects as native values.
#include "xdomjs/modules/response_class.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "support/temp_folder.h"
#include "xdomjs/modules/request_class.h"
#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/script_view_fixture.h"

namespace {

using qjs::hvalue;

std::string json_text_of(JSContext* ctx, JSValue v) {
  hvalue held = hvalue::adopt(v);
  if (JS_IsException(v)) {
    hvalue error = hvalue::adopt(JS_GetException(ctx));
    return "threw " + std::string(qjs::js_to_string(ctx, error.get()).c_str());
  }
  hvalue text = hvalue::adopt(JS_JSONStringify(ctx, held.get(), JS_UNDEFINED, JS_UNDEFINED));
  return qjs::js_to_string(ctx, text.get()).c_str();
}

// A JSON array of n ones, exactly pages long.
std::string page_filling_json(size_t pages) {
  size_t size = pages * size_t(sysconf(_SC_PAGESIZE));
  std::string text = "[1";
  while (text.size() + 2 < size) text += ",1";
  text.resize(size - 1, ' ');
  return text + "]";
}

TEST(ResponseReaders, JsonStopsAtTheEndOfMappedData) {
  script_test::scripted_page page("<html></html>");
  winapi_test::temp_folder folder;
  std::string path = folder.path() / "big.json", text = page_filling_json(20);
  std::ofstream(path, std::ios::binary) << text;
  // A reserved page right after where the file is mapped: reading past the data faults.
  size_t page_size = size_t(sysconf(_SC_PAGESIZE));
  auto* hole = static_cast<uint8_t*>(mmap(nullptr, text.size() + page_size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
  ASSERT_NE(hole, MAP_FAILED);
  munmap(hole, text.size());
  tool::handle<html::request> r(new html::request("file:///big.json", html::request::raw_data));
  ASSERT_NE(r->mapped.open(tool::ustring::construct_utf8(tool::bytes(reinterpret_cast<const uint8_t*>(path.data()), path.size()))), nullptr);
  EXPECT_EQ(r->mapped.data, hole) << "the file was mapped elsewhere";
  std::string parsed = json_text_of(page.js(), qjs::response_json(page.js(), *r));
  r->mapped.close();
  munmap(hole + text.size(), page_size);
  EXPECT_EQ(parsed.size(), text.rfind('1') + 2);
  EXPECT_EQ(parsed.substr(0, 6), "[1,1,1");
}

TEST(ResponseReaders, JsonOfBuffersAndMalformedText) {
  script_test::scripted_page page("<html></html>");
  struct json_case {
    const char* data;
    const char* expected;
  };
  const json_case cases[] = {
      {"{\"a\": [1, 2]}", "{\"a\":[1,2]}"},
      {"", "threw SyntaxError: unexpected end of input"},
      {"{\"a\": ", "threw SyntaxError: unexpected end of input"},
      {"[1, 2] x", "threw SyntaxError: unexpected data at the end"},
      {"\xEF\xBB\xBF[1]", "threw SyntaxError: unexpected character"},
  };
  for (const json_case& c : cases) {
    tool::handle<html::request> r(new html::request("http://h/a.json", html::request::raw_data));
    r->real_url = "http://h/final.json";
    tool::chars data(c.data);
    // No room after the bytes: the zero needs a larger block.
    r->data.assign(tool::bytes(reinterpret_cast<const uint8_t*>(data.start), data.length));
    EXPECT_EQ(json_text_of(page.js(), qjs::response_json(page.js(), *r)), c.expected) << c.data;
    EXPECT_EQ(r->data.length(), data.length) << c.data;
  }
}

TEST(ResponseReaders, TextByCharset) {
  script_test::scripted_page page("<html></html>");
  struct text_case {
    std::string data;
    const char* charset;
    const char* expected;
  };
  const text_case cases[] = {
      {"\xEF\xBB\xBFplain", "", "plain"},
      {"\xCF\xF0\xE8\xE2\xE5\xF2", "windows-1251", "\u041f\u0440\u0438\u0432\u0435\u0442"},
      {"\xF0\xD2\xC9\xD7\xC5\xD4", "koi8-r", "\u041f\u0440\u0438\u0432\u0435\u0442"},
      {"caf\xE9", "iso-8859-1", "caf\u00e9"},
      {"bad \xFF\xFE utf-8", "", "bad \uFFFD\uFFFD utf-8"},
      {"an unknown name", "no-such-charset", "an unknown name"},
  };
  for (const text_case& c : cases) {
    tool::handle<html::request> r(new html::request("http://h/t", html::request::raw_data));
    r->data.assign(tool::bytes(reinterpret_cast<const uint8_t*>(c.data.data()), c.data.size()));
    r->charset = c.charset;
    hvalue text = hvalue::adopt(qjs::response_text(page.js(), *r));
    EXPECT_EQ(std::string(qjs::js_to_string(page.js(), text.get()).c_str()), c.expected) << c.charset;
  }
}

// A Request or a Response reaches native code as the request it views.
TEST(ResponseReaders, ObjectsConvertToTheirRequest) {
  script_test::scripted_page page("<html></html>");
  tool::handle<html::request> r(new html::request("http://h/a", html::request::raw_data));
  for (auto make : {qjs::new_request_object, qjs::new_response_object}) {
    hvalue obj = hvalue::adopt(make(page.js(), r.ptr()));
    tool::value v = qjs::js_to_value(page.js(), obj.get());
    EXPECT_EQ(v.get_resource(), static_cast<tool::resource*>(r.ptr()));
  }
}

}  // namespace
