// Real documents: application pages parsed in a view that serves their includes, compared with
// the trees kept beside them, and the same documents in other encodings, made with iconv, which
// must read back to the same trees. VELKO_UPDATE_TREES=1 writes the kept trees afresh.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "html/dom/document_fragment.h"
#include "html/dom/dom_fixture.h"
#include "html/markup/request.h"
#include "html/markup/tags.h"
#include "markup_fixture.h"
#include "support/source_tree.h"

namespace {

std::string fixture(const std::string& name) { return test_source_path("html/markup/fixtures/" + name); }

// The text in another encoding; empty when iconv cannot make it.
std::string convert(const std::string& utf8, const char* encoding) {
  // iconv_open takes the target encoding first and the source second.
  iconv_t cd = iconv_open(encoding, "UTF-8");
  if (cd == iconv_t(-1)) return {};
  // Four bytes for each input byte, plus 16, leave ample room: UTF-16LE needs at most two for each
  // byte of UTF-8, as when "a" becomes 61 00.
  std::string out(utf8.size() * 4 + 16, '\0');
  char* in = const_cast<char*>(utf8.data());
  size_t in_left = utf8.size();
  char* to = out.data();
  size_t to_left = out.size();
  size_t done = iconv(cd, &in, &in_left, &to, &to_left);
  iconv_close(cd);
  // A character that the target encoding lacks, or broken input, ends the conversion early; the
  // part already written is dropped, so callers need only test for an empty result.
  if (done == size_t(-1)) return {};
  // What iconv left of the room is cut off, so the string holds just the bytes written.
  out.resize(out.size() - to_left);
  return out;
}

// Serves "http://app/..." from the fixture pages.
class app_view : public markup_test::serving_view {
public:
  bool serve_request(html::request* r) override {
    std::string url(r->url.c_str());
    const std::string prefix = "http://app/";
    if (url.rfind(prefix, 0) == 0) sources[url] = read_file(fixture("pages/" + url.substr(prefix.size())));
    return serving_view::serve_request(r);
  }
};

TEST(Fixtures, application_pages_give_their_kept_trees) {
  const bool update = std::getenv("VELKO_UPDATE_TREES") != nullptr;
  for (const char* page : {"settings", "report"}) {
    tool::handle<app_view> v(new app_view());
    v->init_media_vars();
    // Must exist before the parse, because the warnings it collects are part of the kept text: a
    // changed warning fails the test just as a changed node does.
    markup_test::debug_capture warnings;
    markup_test::parsed p =
        markup_test::parse_markup(read_file(fixture(std::string("pages/") + page + ".htm")), v.ptr(),
                                  (std::string("http://app/") + page + ".htm").c_str());
    std::string got = p.tree + "\n";
    // Template content is a fragment of its own, so it is described on separate lines. Each search
    // goes on from the template found last, until none is left.
    for (html::element* t = p.doc->find_by_tag(html::tag::id_template, false, true); t;
         t = t->find_by_tag(html::tag::id_template, false, true))
      got += "template content: " + dom_test::describe_children(t->template_content().ptr()) + "\n";
    for (const std::string& w : warnings.lines) got += w;
    std::string kept_path = fixture(std::string("pages/") + page + ".tree");
    // The temporary stream is closed at the end of this statement, so the read below sees the
    // whole new file and an updating run compares the text with itself.
    if (update) std::ofstream(kept_path, std::ios::binary) << got;
    EXPECT_EQ(got, read_file(kept_path)) << page;
  }
}

struct encoded_form {
  const char* fixture;
  const char* encoding;  // for iconv; "UTF-16LE" gets a byte-order mark in front
};

TEST(Fixtures, every_encoding_reads_back_to_the_utf8_tree) {
  const encoded_form forms[] = {
      {"encodings/cyrillic.htm", "WINDOWS-1251"}, {"encodings/cyrillic.htm", "UTF-16LE"},
      {"encodings/japanese.htm", "SHIFT_JIS"},    {"encodings/japanese.htm", "UTF-16LE"},
      {"encodings/chinese.htm", "BIG5"},          {"encodings/chinese.htm", "UTF-16LE"},
      {"encodings/emoji.htm", "UTF-8"},           {"encodings/emoji.htm", "UTF-16LE"},
      {"pages/settings.htm", "UTF-8"},            {"pages/settings.htm", "UTF-16LE"},
      {"pages/report.htm", "UTF-8"},              {"pages/report.htm", "UTF-16LE"},
  };
  markup_test::debug_capture quiet(0);
  for (const encoded_form& f : forms) {
    std::string source = read_file(fixture(f.fixture));
    // Without this an empty fixture would compare two empty trees and pass.
    ASSERT_FALSE(source.empty()) << f.fixture;
    // The reference parse has a UTF-8 mark in front, which settles its encoding. The forms below,
    // apart from UTF-16LE, get no mark and no hint from the test, so their encoding has to come
    // from the bytes themselves.
    std::string expected = markup_test::parse_markup("\xEF\xBB\xBF" + source).tree;
    std::string bytes = convert(source, f.encoding);
    ASSERT_FALSE(bytes.empty()) << f.fixture << " in " << f.encoding;
    // iconv writes no byte-order mark when the byte order is named, so it is added here. It comes
    // after the check for an empty result, which the two bytes would otherwise hide.
    if (std::string(f.encoding) == "UTF-16LE") bytes = "\xFF\xFE" + bytes;
    EXPECT_EQ(markup_test::parse_markup(bytes).tree, expected) << f.fixture << " in " << f.encoding;
  }
}

}  // namespace
