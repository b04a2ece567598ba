// What the network loaders send for a request: the target URL, the default headers and the
// body, the header block with its refusals, multipart form bodies (read back by Python's
// email package) and the user agent.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "html/markup/multipart_writer.h"
#include "html/markup/request.h"
#include "html/markup/user_agent.h"
#include "markup_fixture.h"
#include "support/temp_folder.h"

namespace {

using html::request;

std::string sent_text(tool::bytes b) { return std::string(reinterpret_cast<const char*>(b.start), b.length); }
tool::bytes sent_bytes(const std::string& s) { return tool::bytes(reinterpret_cast<const uint8_t*>(s.data()), s.size()); }

// The values cover the encoding rules: a blank becomes %20, "ü" becomes its two UTF-8 bytes
// %C3%BC, "&" and "=" are escaped inside a value, and "-", "_", "." and "~" stay as they are.
tool::handle<request> with_parameters(const char* url, const char* method) {
  tool::handle<request> r(new request(url, request::raw_data));
  r->method = method;
  r->parameters.push({u"q", u"x y"});
  r->parameters.push({u"name", u"Jürgen&Co=1"});
  r->parameters.push({u"safe", u"a-b_c.d~e"});
  return r;
}

TEST(RequestSending, ParametersAreFormEncoded) {
  EXPECT_EQ(with_parameters("http://x/", "GET")->encode_params(),
            tool::string("q=x%20y&name=J%C3%BCrgen%26Co%3D1&safe=a-b_c.d~e"));
  EXPECT_EQ(tool::handle<request>(new request("http://x/", 0))->encode_params(), tool::string());
}

TEST(RequestSending, AGetCarriesItsParametersInTheQuery) {
  const std::pair<const char*, const char*> cases[] = {
      {"http://x/a?k=v", "k=v&q=x%20y&name=J%C3%BCrgen%26Co%3D1&safe=a-b_c.d~e"},
      {"http://x/a", "q=x%20y&name=J%C3%BCrgen%26Co%3D1&safe=a-b_c.d~e"},
  };
  // Parameters are appended to a query already in the URL with "&", so "k=v" stays in front.
  for (auto [url, query] : cases) EXPECT_EQ(with_parameters(url, "GET")->parse_target_url().query, tool::string(query)) << url;
  EXPECT_EQ(with_parameters("http://x/a", "POST")->parse_target_url().query, tool::string());
  EXPECT_EQ(with_parameters("http://x/a", "get")->parse_target_url().query, tool::string()) << "methods are case-sensitive";
}

std::string sent_headers(request& r) {
  tool::string block;
  EXPECT_TRUE(r.compose_headers(block));
  return block.c_str();
}

TEST(RequestSending, DefaultHeadersAndBodies) {
  const std::string defaults = "Accept-Encoding: gzip, deflate\r\nUser-Agent: " + std::string(html::user_agent().c_str()) + "\r\n";
  tool::handle<request> get = with_parameters("http://x/", "GET");
  // The default replaces this value, so "identity" is not sent. A User-Agent set by the request is
  // treated the other way and kept, as the third case shows.
  get->request_headers.set("Accept-Encoding", "identity");
  get->prepare_for_send();
  EXPECT_EQ(sent_headers(*get), defaults);
  EXPECT_TRUE(get->data.is_empty());

  // With no body of its own, a POST sends the encoded parameters as the body and gets the form
  // content type. No Content-Length appears in the block in this case.
  tool::handle<request> form = with_parameters("http://x/", "POST");
  form->prepare_for_send();
  EXPECT_EQ(sent_headers(*form), defaults + "Content-Type: application/x-www-form-urlencoded;charset=utf-8\r\n");
  EXPECT_EQ(sent_text(form->data_bytes()), "q=x%20y&name=J%C3%BCrgen%26Co%3D1&safe=a-b_c.d~e");
  // Reads the element just past the length: the zero is stored behind the body but not counted in
  // it.
  EXPECT_EQ(form->data.data()[form->data.length()], 0) << "a zero follows the body";

  tool::handle<request> named = with_parameters("http://x/", "GET");
  named->request_headers.set("User-Agent", "Mine/1");
  named->prepare_for_send();
  EXPECT_EQ(sent_headers(*named), "User-Agent: Mine/1\r\nAccept-Encoding: gzip, deflate\r\n") << "a request's own is kept";

  tool::handle<request> lower = with_parameters("http://x/", "get");
  lower->prepare_for_send();
  EXPECT_TRUE(lower->request_headers.exists("content-type")) << "\"get\" is not GET";

  tool::handle<request> bytes = with_parameters("http://x/", "PUT");
  bytes->content_type = "application/json";
  // A body that is already set takes precedence over the parameters. Its length is sent in bytes,
  // and {"a":1} has 7.
  bytes->data.assign(sent_bytes("{\"a\":1}"));
  bytes->prepare_for_send();
  EXPECT_EQ(sent_headers(*bytes), defaults + "Content-Type: application/json\r\nContent-Length: 7\r\n");
  EXPECT_EQ(sent_text(bytes->data_bytes()), "{\"a\":1}") << "the parameters are not sent";
  EXPECT_TRUE(bytes->content_type.is_empty()) << "from here on it carries the response's type";

  tool::handle<request> own = with_parameters("http://x/", "POST");
  // Set in lower case and read back in mixed case: header names match in any case, so the default
  // form type finds this one and leaves it.
  own->request_headers.set("content-type", "text/plain");
  own->prepare_for_send();
  EXPECT_EQ(own->request_headers.get("Content-Type"), tool::string("text/plain"));
}

TEST(RequestSending, HeadersThatCouldSplitTheRequestAreRefused) {
  const std::pair<const char*, const char*> refused[] = {
      {"X-A", "1\r\nInjected: yes"}, {"X-A\r\nInjected", "1"}, {"X A", "1"}, {"", "1"}, {"X:A", "1"}, {"X-A", "bare\nline"},
  };
  markup_test::debug_capture warnings;
  for (auto [name, value] : refused) {
    tool::handle<request> r(new request("http://x/", request::raw_data));
    // This header is valid and comes first, yet the block must end up empty: one bad header
    // refuses the whole request, which is then done and not ok.
    r->request_headers.set("Accept", "*/*");
    r->request_headers.set(name, value);
    tool::string block;
    EXPECT_FALSE(r->compose_headers(block)) << name << ": " << value;
    EXPECT_TRUE(block.is_empty());
    EXPECT_TRUE(r->is_done());
    EXPECT_FALSE(r->ok);
    EXPECT_EQ(r->status, 12153);
  }
  // One diagnostic for each refused request, with none repeated or lost.
  EXPECT_EQ(warnings.lines.size(), std::size(refused));
  tool::handle<request> zero(new request("http://x/", request::raw_data));
  // The length is passed explicitly because a plain C string would end at the zero and leave the
  // acceptable value "a".
  zero->request_headers.set("X-A", tool::string(tool::chars("a\0b", 3)));
  tool::string block;
  EXPECT_FALSE(zero->compose_headers(block));
  tool::handle<request> fine(new request("http://x/", request::raw_data));
  // The name uses the punctuation that HTTP allows in a token. In a value, a colon and a tab are
  // accepted, though a colon in a name is refused above.
  fine->request_headers.set("X-Token!#$%&'*+.^_`|~", "value: with colon\tand tab");
  EXPECT_EQ(sent_headers(*fine), "X-Token!#$%&'*+.^_`|~: value: with colon\tand tab\r\n");
}

// Python's email package parses the body as a MIME message and prints, per part: the field
// name, the file name (or -) and the bytes in hex.
std::string read_back_multipart(const std::string& content_type, const std::string& body) {
  winapi_test::temp_folder folder;
  std::string message = folder.path().string() + "/body";
  {
    // Binary mode keeps the CR LF pairs as they are. The header written before the body tells the
    // parser the boundary, and the file is closed before Python opens it so that all bytes are
    // there.
    std::FILE* f = std::fopen(message.c_str(), "wb");
    std::string head = "Content-Type: " + content_type + "\r\nMIME-Version: 1.0\r\n\r\n";
    std::fwrite(head.data(), 1, head.size(), f);
    std::fwrite(body.data(), 1, body.size(), f);
    std::fclose(f);
  }
  std::string script =
      "import sys, email, email.policy\n"
      "m = email.message_from_binary_file(open(sys.argv[1], 'rb'), policy=email.policy.HTTP)\n"
      "for p in m.iter_parts():\n"
      "    print(p.get_param('name', header='content-disposition'), p.get_filename() or '-', "
      "p.get_payload(decode=True).hex())\n";
  std::string script_path = folder.path().string() + "/read.py";
  std::FILE* s = std::fopen(script_path.c_str(), "wb");
  std::fwrite(script.data(), 1, script.size(), s);
  std::fclose(s);
  std::string command = "/usr/bin/python3 '" + script_path + "' '" + message + "'";
  std::FILE* p = popen(command.c_str(), "r");
  std::string out;
  char buffer[256];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, p)) out.append(buffer, n);
  pclose(p);
  return out;
}

std::string sent_hex(const std::string& s) {
  std::string out;
  // Going through unsigned char keeps bytes from 0x80 up positive, so 0xFF indexes the digits as
  // 15 and 15 and gives "ff", the same lower-case form as Python's hex().
  for (unsigned char c : s) {
    const char* digits = "0123456789abcdef";
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

TEST(RequestSending, MultipartBodiesReadBackAsTheirFieldsAndFiles) {
  tool::handle<request> r(new request("http://x/upload", request::raw_data));
  r->method = "POST";
  // Python's parser reads CR LF inside a part as LF: the file's bytes hold a bare LF only.
  const std::string binary("\x00\x01\xFF\n--end\x80", 10);
  {
    // The writer lives in a block of its own, and the body is read only after it is gone; no other
    // call finishes the body.
    html::multipart_writer w(r.ptr());
    EXPECT_EQ(w.boundary().to_slice().sub(0, 17), tool::chars("----------trovex-"));
    w.add_field(u"title", u"Grüße \"quoted\"");
    // Without escaping, the quote and line break in this name would end the parameter and start a
    // header line. They are sent as %22%0D%0A, so the reader sees one odd name. Field values are
    // not escaped: the quotes in the title come back unchanged.
    w.add_field(u"evil\"\r\nX-Injected: 1", u"v");
    w.add_file(u"upload", sent_bytes(binary), u"a \"b\".bin", "");
    w.add_file(u"doc", sent_bytes("<p/>"), u"page.htm", "text/html");
  }
  // Copied now because prepare_for_send moves the type into the headers and leaves content_type
  // empty.
  std::string content_type = r->content_type.c_str();
  ASSERT_EQ(content_type.rfind("multipart/form-data; boundary=----------trovex-", 0), 0u);
  std::string body = sent_text(r->data_bytes());
  EXPECT_EQ(body.substr(body.size() - 6), "--\r\n\r\n") << "ends with the closing delimiter and a blank line";
  EXPECT_EQ(read_back_multipart(content_type, body),
            "title - " + sent_hex("Grüße \"quoted\"") + "\n" +
            "evil%22%0D%0AX-Injected: 1 - " + sent_hex("v") + "\n" +
            "upload a %22b%22.bin " + sent_hex(binary) + "\n" +
            "doc page.htm " + sent_hex("<p/>") + "\n");
  // The boundary has to reach the header unchanged, or a receiver could not split the body. The
  // length covers the whole body, with the closing delimiter and blank line.
  r->prepare_for_send();
  EXPECT_EQ(r->request_headers.get("Content-Type"), tool::string(content_type.c_str()));
  EXPECT_EQ(r->request_headers.get("Content-Length"), tool::string(std::to_string(body.size()).c_str()));
}

TEST(RequestSending, TheUserAgentNamesTheEngineAndTheSystem) {
  std::string ua = html::user_agent().c_str();
  // rfind with position 0 looks only at the start of the string, so this is a prefix test.
  EXPECT_EQ(ua.rfind("Trovex.JS/5.0.3.15 (Windows;Windows-", 0), 0u) << ua;
  EXPECT_EQ(ua.back(), ')');
  EXPECT_EQ(html::user_agent(), tool::string(ua.c_str())) << "kept";
}

}  // namespace
