/*
 * Feeds short byte strings to html::istream and checks the UTF-16 units, code page, line and URL
 * it reports. A stream settles its encoding from the first bytes where it can; otherwise
 * set_encoding may choose one before the text is read. An included source that is pushed is read
 * before the rest of the outer one, with a URL, line and code page of its own, and the outer
 * values return when it ends. The later tests cover the limits on includes, the kept text and
 * rewinding. One test leaves the stream aside and compares two UTF-8 decoding steps directly.
 */
#include "html/markup/istream.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/strings.h"

namespace {

using bytes_t = std::vector<uint8_t>;

using test_support::as_bytes;
// push_include is given its source as an array, whereas the outer source is passed as a slice of
// bytes. That is why the tests keep the outer text in a variable that lives as long as the stream.
tool::array<uint8_t> owned(const std::string& s) { return tool::array<uint8_t>(as_bytes(s)); }

// Reads until get answers 0, which means the end of the outermost source and not of an include. A
// zero in the input does not stop it early, as it is read as U+FFFD.
std::u16string read_all(html::istream& in) {
  std::u16string out;
  for (char16_t u; (u = in.get()) != 0;) out += u;
  return out;
}

// The expected text is in UTF-16 units, so a character past U+FFFF counts as two. Code page 0
// means that nothing has been decided yet, 65001 is UTF-8, and 65002 stands for UTF-16 here.
struct decode_case {
  const char* name;
  bytes_t input;
  std::u16string units;
  int32_t code_page;
};

TEST(Istream, detects_the_encoding_from_the_first_bytes_and_decodes) {
  // Without a mark, 00 41 is still read low byte first and gives 4100. Bad bytes depend on the
  // code page: under 0 each is passed on with its own value, so ED A0 80 gives U+00ED U+00A0
  // U+0080, while after a UTF-8 mark each gives U+FFFD. An odd last byte in UTF-16 is dropped.
  // Some literals are split in two because a hex escape would otherwise take the letters after it
  // as digits.
  const decode_case cases[] = {
      {"utf-16le mark", {0xFF, 0xFE, 0x41, 0x00}, u"A", 65002},
      {"utf-8 mark", {0xEF, 0xBB, 0xBF, 0x61}, u"a", 65001},
      {"zero then non-zero byte", {0x00, 0x41}, u"\x4100", 65002},
      {"crlf is one line feed", {'a', '\r', '\n', 'b'}, u"a\nb", 0},
      {"lone cr stays", {'a', '\r', 'b'}, u"a\rb", 0},
      {"utf-16 pair", {0xFF, 0xFE, 0x3D, 0xD8, 0x00, 0xDE}, u"\xD83D\xDE00", 65002},
      {"utf-16 high before other unit", {0xFF, 0xFE, 0x00, 0xD8, 0x41, 0x00}, u"\xFFFD" u"A", 65002},
      {"utf-16 lone low", {0xFF, 0xFE, 0x00, 0xDC, 0x42, 0x00}, u"\xFFFD" u"B", 65002},
      {"utf-16 high at the end", {0xFF, 0xFE, 0x43, 0x00, 0x00, 0xD8}, u"C\xFFFD", 65002},
      {"utf-16 lone trailing byte", {0xFF, 0xFE, 0x44, 0x00, 0x45}, u"D", 65002},
      // Code page 0 is UTF-8 here: whole characters, and a byte that starts none as it is.
      {"ansi two-byte character", {0xC3, 0xA9, 'x'}, u"\xE9x", 0},
      {"ansi invalid byte swallows nothing", {0xE9, 'a', 'b'}, u"\xE9" u"ab", 0},
      {"ansi character past U+FFFF", {0xF0, 0x9F, 0x98, 0x80}, u"\xD83D\xDE00", 0},
      {"ansi overlong form", {0xC0, 0xAF}, u"\xC0\xAF", 0},
      {"ansi encoded surrogate", {0xED, 0xA0, 0x80}, u"\xED\xA0\x80", 0},
      {"ansi cut sequence at the end", {'z', 0xE2, 0x82}, u"z\xE2\x82", 0},
      {"cr before a character past U+FFFF", {'\r', 0xF0, 0x9F, 0x98, 0x80, '!'}, u"\r\xD83D\xDE00!", 0},
      {"utf-8 mark, cr before a pair", {0xEF, 0xBB, 0xBF, '\r', 0xF0, 0x9F, 0x98, 0x80}, u"\r\xD83D\xDE00", 65001},
      {"nul reads as a replacement", {'a', 0, 'b'}, u"a\xFFFD" u"b", 0},
      {"utf-8 nul reads as a replacement", {0xEF, 0xBB, 0xBF, 'a', 0, 'b', 0}, u"a\xFFFD" u"b\xFFFD", 65001},
      {"utf-16 nul reads as a replacement", {0xFF, 0xFE, 'a', 0, 0, 0, 'b', 0, 'c'}, u"a\xFFFD" u"b", 65002},
      {"utf-8 encoded surrogate", {0xEF, 0xBB, 0xBF, 0xED, 0xA0, 0x80, 'x'}, u"\xFFFD\xFFFD\xFFFDx", 65001},
      {"utf-8 overlong slash", {0xEF, 0xBB, 0xBF, 0xC0, 0xAF, 'x'}, u"\xFFFD\xFFFDx", 65001},
      {"utf-8 past U+10FFFF", {0xEF, 0xBB, 0xBF, 0xF6, 0x80, 0x80, 0x80, 'y'}, u"\xFFFD\xFFFD\xFFFD\xFFFDy", 65001},
  };
  for (const decode_case& c : cases) {
    SCOPED_TRACE(c.name);
    html::istream in(as_bytes(c.input), "mem:x", false);
    // Checked before the first read, so the encoding must be settled by the constructor.
    EXPECT_EQ(in.code_page, c.code_page);
    EXPECT_EQ(read_all(in), c.units);
  }
}

TEST(Istream, counts_lines_at_every_line_feed) {
  std::string text = "a\r\nb\nc\rd";
  html::istream in(as_bytes(text), "mem:x", false);
  EXPECT_EQ(read_all(in), u"a\nb\nc\rd");
  // The count starts at 1 and grows with each of the two line feeds. The pair CR LF adds one, the
  // lone CR none.
  EXPECT_EQ(in.line, 3);
}

TEST(Istream, code_page_zero_decodes_as_the_system_would_without_asking_per_character) {
  // The in-process path and the system's conversion, one shortest prefix at a time, agree on
  // every byte sequence.
  std::mt19937 random(11);
  // Bytes at the edges of the UTF-8 rules: C1 and C2 around the overlong forms, 9F and A0 around
  // the surrogates after ED, 8F and 90 around the limits after F0 and F4. A small set lets valid
  // sequences come up often as well.
  const uint8_t interesting[] = {0x00, 0x41, 0x7F, 0x80, 0xBF, 0xC0, 0xC1, 0xC2, 0xDF, 0xE0, 0xE1, 0xEC,
                                 0xED, 0xEE, 0xEF, 0xF0, 0xF1, 0xF3, 0xF4, 0xF5, 0xFF, 0x90, 0xA0, 0x9F, 0x8F};
  for (int round = 0; round < 3000; ++round) {
    bytes_t b(1 + random() % 9);
    for (uint8_t& x : b) x = interesting[random() % std::size(interesting)];
    tool::bytes fast = as_bytes(b), slow = as_bytes(b);
    while (!fast.empty() || !slow.empty()) {
      char32_t expected = html::decode_multi_byte_step(65001, 4, slow);
      char32_t got = html::decode_strict_utf8_step(fast);
      ASSERT_EQ(got, expected) << "round " << round;
      // Each step takes the bytes it used off the front of its slice. Equal characters are not
      // enough: had one step used more bytes, the two would be out of pace from there on.
      ASSERT_EQ(fast.length, slow.length) << "round " << round;
    }
  }
}

TEST(Istream, charset_is_chosen_once_and_only_while_undecided) {
  const bytes_t cyrillic = {0xCF, 0xF0, 0xE8};  // "При" in windows-1251
  {
    html::istream in(as_bytes(cyrillic), "mem:x", false);
    // An unknown name leaves the code page at 0, so a later name still counts. The first known one
    // then stays, and the utf-8 that follows is ignored.
    in.set_encoding("unknown-charset");
    EXPECT_EQ(in.code_page, 0);
    in.set_encoding("Windows-1251");
    EXPECT_EQ(in.code_page, 1251);
    in.set_encoding("utf-8");
    EXPECT_EQ(in.code_page, 1251);
    EXPECT_EQ(read_all(in), u"При");
  }
  {
    // A UTF-16 name cannot describe markup read byte by byte: it reads as UTF-8.
    std::string text = "\xC3\xA9";
    html::istream in(as_bytes(text), "mem:x", false);
    in.set_encoding("utf-16le");
    EXPECT_EQ(in.code_page, 65001);
    EXPECT_EQ(read_all(in), u"é");
  }
  {
    const bytes_t marked = {0xFF, 0xFE, 0x41, 0x00};
    html::istream in(as_bytes(marked), "mem:x", false);
    // A byte-order mark has already decided, so this name has no effect.
    in.set_encoding("utf-8");
    EXPECT_EQ(in.code_page, 65002);
    EXPECT_EQ(read_all(in), u"A");
  }
}

TEST(Istream, multi_byte_code_pages_take_whole_characters_and_pass_bad_bytes_through) {
  const bytes_t sjis = {0x82, 0xA0, 'x', 0x82, 0x20, 0x93, 0xFA};  // あ x, a bad pair, 日
  // The byte 20 cannot follow 82 in Shift JIS, so only 82 is passed through, as U+0082, and the
  // space is read by itself. Taking both would lose a good character.
  html::istream in(as_bytes(sjis), "mem:x", false);
  in.set_encoding("shift_jis");
  EXPECT_EQ(read_all(in), u"あx\x82 日");
  const bytes_t big5 = {0xA4, 0xA4, 0xA4, 0xE5};  // 中文
  html::istream b(as_bytes(big5), "mem:x", false);
  b.set_encoding("big5");
  EXPECT_EQ(read_all(b), u"中文");
}

TEST(Istream, an_included_source_is_read_in_place_and_the_outer_one_resumes) {
  // The page is windows-1252; the include carries a UTF-8 mark.
  std::string page = "ab\ncd\xE9";
  html::istream in(as_bytes(page), "http://x/a.htm", false);
  in.set_encoding("windows-1252");
  EXPECT_EQ(in.get(), u'a');
  EXPECT_EQ(in.get(), u'b');
  EXPECT_EQ(in.get(), u'\n');
  EXPECT_EQ(in.line, 2);
  // The first URL is that of the document, the second that of the source. The switch takes effect
  // at once: the URL and the code page are the new source's before any of it is read.
  in.push_include("http://x/a.htm", "http://x/b.htm", owned("\xEF\xBB\xBF\xC3\xA9\n!"));
  EXPECT_EQ(in.url, "http://x/b.htm");
  EXPECT_EQ(in.code_page, 65001);
  EXPECT_EQ(in.get(), u'é');
  EXPECT_EQ(in.line, 1);
  EXPECT_EQ(in.get(), u'\n');
  EXPECT_EQ(in.get(), u'!');
  EXPECT_EQ(in.line, 2);
  EXPECT_EQ(in.get(), u'c');
  EXPECT_EQ(in.url, "http://x/a.htm");
  EXPECT_EQ(in.code_page, 1252);
  EXPECT_EQ(in.line, 2);
  EXPECT_EQ(read_all(in), u"dé");
  EXPECT_EQ(in.include_depth(), 0u);
}

TEST(Istream, cyclic_and_too_deep_includes_read_an_error_paragraph) {
  // Builds the markup that a refused include reads as. The characters are widened one by one, so
  // it suits ASCII URLs only.
  auto paragraph = [](const char* url) {
    std::string s = std::string("<p style='color:red'>ERROR: cyclic INCLUDE of url ") + url + "</p>";
    return std::u16string(s.begin(), s.end());
  };
  {
    // The document itself, in a UTF-16 page: the paragraph still reads.
    const bytes_t page = {0xFF, 0xFE, 'x', 0};
    html::istream in(as_bytes(page), "a.htm", false);
    in.push_include("a.htm", "a.htm", owned("ignored"));
    EXPECT_EQ(read_all(in), paragraph("a.htm") + u"x");
  }
  {
    // a includes b, b includes b: the second b is read, its own include of b is the cycle.
    const std::string page = "A";
    html::istream in(as_bytes(page), "a.htm", false);
    in.push_include("a.htm", "b.htm", owned("B1"));
    EXPECT_EQ(in.get(), u'B');
    in.push_include("a.htm", "b.htm", owned("B2"));
    EXPECT_EQ(in.get(), u'B');
    in.push_include("a.htm", "b.htm", owned("B3"));
    // After the error the open sources end from the inside out: the 2 left of B2, the 1 left of
    // B1, then the A of the page. The text B3 is not read.
    EXPECT_EQ(read_all(in), paragraph("b.htm") + u"21A");
  }
  {
    // Markup characters of the URL are shown, not parsed.
    html::istream in2(tool::bytes(), "x<b>&", false);
    in2.push_include("x<b>&", "x<b>&", owned(""));
    std::u16string text = read_all(in2);
    EXPECT_NE(text.find(u"x&lt;b&gt;&amp;</p>"), std::u16string::npos);
  }
  {
    // Ever new URLs nest only so deep.
    html::istream in(tool::bytes(), "a.htm", false);
    // Nothing is read between the pushes, so even these empty sources stay open and count towards
    // the depth. The next push is one too many.
    for (size_t i = 0; i < html::istream::max_include_depth; ++i)
      in.push_include("a.htm", tool::string(("n" + std::to_string(i)).c_str()), owned(""));
    in.push_include("a.htm", "deeper", owned("never read"));
    EXPECT_EQ(read_all(in), paragraph("deeper"));
  }
}

TEST(Istream, include_budget_counts_sources_and_bytes) {
  html::istream in(tool::bytes(), "a.htm", false);
  EXPECT_TRUE(in.include_allowed(html::istream::max_included_bytes));
  EXPECT_FALSE(in.include_allowed(html::istream::max_included_bytes + 1));
  in.push_include("a.htm", "b.htm", owned("1234"));
  // The four bytes count as soon as they are pushed, without being read. With 4 used, a further
  // maximum less 4 just fits and a maximum less 3 is one byte over.
  EXPECT_FALSE(in.include_allowed(html::istream::max_included_bytes - 3));
  EXPECT_TRUE(in.include_allowed(html::istream::max_included_bytes - 4));
}

TEST(Istream, keeps_the_text_it_read_when_asked_and_rewinds) {
  std::string page = "x\r\ny";
  // The last argument asks the stream to keep what it reads.
  html::istream in(as_bytes(page), "a.htm", true);
  in.push_include("a.htm", "b.htm", owned("i"));
  EXPECT_EQ(read_all(in), u"ix\ny");
  // The kept text is the decoded one: it has the included "i", and CR LF as a single line feed.
  EXPECT_EQ(std::u16string(in.kept_text.data(), in.kept_text.length()), u"ix\ny");
  // Goes back to the start of the outer source only. The include is not replayed, so the second
  // reading lacks the "i".
  in.rewind();
  EXPECT_EQ(in.line, 1);
  EXPECT_EQ(in.url, "a.htm");
  EXPECT_EQ(read_all(in), u"x\ny");
}

}  // namespace
