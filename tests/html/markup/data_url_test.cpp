// data: URLs (the examples of RFC 2397 among them) and the content types each kind of request
// takes from a response.
#include "html/markup/data_url.h"

#include <gtest/gtest.h>

#include <string>

#include "html/markup/request.h"

namespace {

// The expected data is a std::string so that it can be compared by length and raw byte. The
// charset of a URL is not applied to the data: %be under iso-8859-7 is expected as the single byte
// BE.
struct data_url_case {
  const char* url;
  const char* mime;
  std::string data;
};

TEST(DataUrl, DecodesBase64AndPercentEncodedData) {
  // "%fg" stays as it is because g is no hex digit, and a comma after the first one belongs to the
  // data. In "QUJD=ignored==" the letters QUJD give ABC, "igno" gives 8A 09 E8, and "red" gives AD
  // E7 with its last two bits dropped. A lone "*" decodes to nothing, yet the type is still set.
  // The last case shows that the scheme need not be spelled "data".
  const data_url_case cases[] = {
      {"data:,A%20brief%20note", "", "A brief note"},
      {"data:text/plain;charset=iso-8859-7,%be%fg%be", "text/plain", "\xBE%fg\xBE"},
      {"data:application/vnd-xxx-query,select_vcount,fcol_from_fieldtable/local", "application/vnd-xxx-query",
       "select_vcount,fcol_from_fieldtable/local"},
      {"data:text/plain,a%20b", "text/plain", "a b"},
      {"data:;base64,SGVsbG8=", "", "Hello"},
      {"data:text/plain;base64,SGV\nsb G8h", "text/plain", "Hello!"},
      // Padding is skipped, and the letters after it decode too.
      {"data:x;charset=a;base64,QUJD=ignored==", "x", "ABC\x8a\t\xe8\xad\xe7"},
      {"data:text/html;charset=utf-8,%E2%9C%93", "text/html", "\xE2\x9C\x93"},
      {"data:image/png;base64,*", "image/png", ""},
      {"da:,x", "", "x"},
  };
  for (const data_url_case& c : cases) {
    // Starts non-empty so that the cases expecting "" prove the decoder cleared the type, rather
    // than left it alone.
    tool::string mime = "before";
    tool::array<uint8_t> data;
    EXPECT_TRUE(html::decode_data_url(c.url, mime, data)) << c.url;
    EXPECT_EQ(std::string(mime.c_str()), c.mime) << c.url;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data.data()), data.length()), c.data) << c.url;
  }
}

TEST(DataUrl, TheRfcsImageDecodes) {
  const char* gif =
      "data:image/gif;base64,R0lGODdhMAAwAPAAAAAAAP///ywAAAAAMAAwAAAC8IyPqcvt3wCcDkiLc7C0qwyGHhSWpjQu5yqmCYsapyuvUUlvONmOZtfzgFz"
      "ByTB10QgxOR0TqBQejhRNzOfkVJ+5YiUqrXF5Y5lKh/DeuNcP5yLWGsEbtLiOSpa/TPg7JpJHxyendzWTBfX0cxOnKPjgBzi4diinWGdkF8kjdfnycQZX"
      "ZeYGejmJlZeGl9i2icVqaNVailT6F5iJ90m6mvuTS4OK05M0vDk0Q4XUtwvKOzrcd3iq9uisF81M1OIcR7lEewwcLp7tuNNkM3uNna3F2JQFo97Vriy/X"
      "l4/f1cf5VWzXyym7PHhhx4dbgYKAAA7";
  tool::string mime;
  tool::array<uint8_t> data;
  html::decode_data_url(gif, mime, data);
  EXPECT_EQ(mime, tool::string("image/gif"));
  // Fatal on purpose, since the checks below read the first six bytes and the last one. The base64
  // text has no padding, so 273 bytes stand for 364 letters.
  ASSERT_EQ(data.length(), 273u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(data.data()), 6), "GIF87a");
  // The closing letters AAA7 decode to 00 00 3B, and 3B is the semicolon that ends a GIF file, so
  // nothing was cut off.
  EXPECT_EQ(data.last(), uint8_t(';'));
}

// A missing comma and a comma with nothing after it are both a success that writes neither output.
// This differs from "data:image/png;base64,*" above, where there is text after the comma and the
// type is set though no byte comes out.
TEST(DataUrl, WithoutDataNothingChanges) {
  for (const char* url : {"data:text/plain", "data:text/plain,", "data:"}) {
    tool::string mime = "kept";
    tool::array<uint8_t> data;
    // One byte is put in beforehand, so a length of 1 afterwards shows that the array was neither
    // cleared nor added to.
    data.push(7);
    EXPECT_TRUE(html::decode_data_url(url, mime, data)) << url;
    EXPECT_EQ(mime, tool::string("kept")) << url;
    EXPECT_EQ(data.length(), 1u) << url;
  }
}

struct content_type_case {
  int kind;
  const char* type;
  bool accepted;
  const char* charset;
};

TEST(ContentType, EachKindTakesItsTypes) {
  // Types are matched in exact case, after the parameters and the spaces around the type are cut
  // off. An empty type is accepted for kind 0, with or without a charset after it. The charset
  // runs to the end of the header, so "utf-8; format=flowed" is kept whole, and it stays empty for
  // the refused multipart type.
  const content_type_case cases[] = {
      {0, "text/html", true, ""},
      {0, "text/html; charset=utf-8", true, "utf-8"},
      {0, "  text/html  ;  charset=koi8-r  ", true, "koi8-r"},
      {0, "Text/HTML", false, ""},
      {0, "application/zip", true, ""},
      {0, "application/x-zip-compressed", true, ""},
      {0, "application/xhtml+xml", true, ""},
      {0, "application/zip2", false, ""},
      {0, "image/png", false, ""},
      {0, "", true, ""},
      {0, "; charset=utf-16", true, "utf-16"},
      {2, "text/css", true, ""},
      {1, "image/png", true, ""},
      {1, "application/octet-stream", false, ""},
      {1, "text/html", false, ""},
      {3, "application/octet-stream", true, ""},
      {3, "image/x-icon", true, ""},
      {3, "text/plain", false, ""},
      {4, "text/javascript", true, ""},
      {4, "application/json", true, ""},
      {4, "application/javascript", true, ""},
      {4, "application/ecmascript", true, ""},
      {4, "application/jsonp", false, ""},
      {5, "anything/at-all", true, ""},
      {6, "font/woff2", true, ""},
      {7, "audio/ogg", true, ""},
      {0, "multipart/mixed; boundary=x; charset=y", false, ""},
      {0, "text/plain; charset=utf-8; format=flowed", true, "utf-8; format=flowed"},
  };
  for (const content_type_case& c : cases) {
    tool::handle<html::request> r(new html::request("http://x/", c.kind));
    EXPECT_EQ(r->accept_content_type(c.type), c.accepted) << c.kind << " " << c.type;
    // The header is recorded as it came, spaces and parameters included, even when the type is
    // refused.
    EXPECT_EQ(r->content_type, tool::string(c.type)) << c.type;
    EXPECT_EQ(r->charset, tool::string(c.charset)) << c.type;
  }
}

}  // namespace
