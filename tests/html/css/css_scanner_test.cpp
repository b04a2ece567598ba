/*
 * Checks how the CSS scanner cuts text into tokens through its three readers, for selectors, names
 * and values. Table tests print a whole token run as one string with tokens() and compare it with
 * the expected string, while others step one token at a time and look at the text, the line
 * counter, unread or the skipping calls. Two tests are comparisons: the same content scanned as
 * UTF-8 bytes and as wide text, and skip_block against a slower walk by tokens. A scanner moves on
 * with every read, so a check that needs the start of the text again builds a new one.
 */
#include "html/css/css_scanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/strings.h"
#include "tool/unicode/utf8.h"

namespace {

using html::css_scanner;
namespace tok = html::css_token;

using test_support::escaped_units;

std::string kind_name(int k) {
  switch (k) {
    case tok::error: return "error";
    case tok::space: return "space";
    case tok::name: return "name";
    case tok::hash_name: return "hash";
    case tok::colon_name: return "colon";
    case tok::double_colon_name: return "dcolon";
    case tok::dot_name: return "dot";
    case tok::at_keyword: return "at";
    case tok::string: return "string";
    case tok::integer: return "int";
    case tok::dimension: return "dim";
    case tok::real: return "real";
    case tok::time: return "time";
    case tok::angle: return "angle";
    case tok::resolution: return "res";
    case tok::includes: return "~=";
    case tok::includes_ci: return "%=";
    case tok::dash_match: return "|=";
    case tok::prefix_match: return "^=";
    case tok::suffix_match: return "$=";
    case tok::substring_match: return "*=";
    case tok::equals_ci: return "==";
    case tok::url: return "url";
    case tok::path: return "path";
    case tok::icon: return "icon";
    case tok::calc: return "calc";
    case tok::function: return "func";
    case tok::color: return "color";
    case tok::selector: return "selector";
    case tok::library: return "library";
    case tok::important: return "important";
    case tok::variable: return "var";
    case tok::attribute: return "attr";
    // Punctuation has no named kind: the token's kind is the character code itself, so '>' prints
    // as ">".
    default: return std::string(1, char(k));
  }
}

// Says which of the scanner's three token readers a check drives; the same text can split
// differently in each.
enum class reader { selector, name, value };

// Every token of the text, "kind(text)" separated by spaces.
std::string tokens(reader r, css_scanner& s) {
  std::string out;
  // The limit of 100 tokens ends the loop even if a reader stops advancing, so such a fault shows
  // up as a wrong string and not as a hang. Table texts must stay below 100 tokens.
  for (int guard = 0; guard < 100; ++guard) {
    int k = r == reader::selector ? s.css_next_selector_token(false) : r == reader::name ? s.css_next_name_token() : s.css_next_token();
    if (k == tok::end) break;
    if (!out.empty()) out += ' ';
    out += kind_name(k);
    if (!s.token_text().empty()) out += "(" + escaped_units(s.token_text()) + ")";
  }
  // The final line number is part of the string, so comparing two scanners' results also compares
  // how many lines they counted.
  return out + " @" + std::to_string(s.line);
}

std::string tokens(reader r, const char16_t* text) {
  css_scanner s(tool::wchars(text), tool::string("test.css"), 1);
  std::string out = tokens(r, s);
  // The line suffix is cut at the last " @", not the first, because a token list can hold an '@'
  // token of its own: ": @ @a" prints as "error space @ space at(a)".
  return out.substr(0, out.rfind(" @"));
}

std::string scanner_trace(const char16_t* t) { return escaped_units(tool::wchars(t)); }

// Each row gives a reader, a text and the exact token list. Spaces are tokens only for the
// selector reader, so "a > b" gives two space tokens there, while "10 px" gives just int(10) and
// name(px) to the value reader. An exponent needs digits to belong to a number: "1e3" is one
// token, but "1e" is the integer 1 followed by the name e.
TEST(CssScanner, TokenReaders) {
  struct row {
    reader r;
    const char16_t* text;
    const char* expected;
  } rows[] = {
      {reader::value, u"10px", "dim(10px)"},
      {reader::value, u"10 px", "int(10) name(px)"},
      {reader::value, u"10pxa", "dim(10px) name(a)"},
      {reader::value, u"1e3 1e+3 1em", "int(1e3) int(1e+3) dim(1em)"},
      {reader::value, u"1e", "int(1) name(e)"},
      {reader::value, u".5", "real(.5)"},
      {reader::value, u".", "error(.)"},
      {reader::value, u"1.2.3", "real(1.2) real(.3)"},
      {reader::value, u"50%% 2# 3*", "dim(50%%) dim(2#) dim(3*)"},
      {reader::value, u"1fr", "int(1) name(fr)"},
      {reader::value, u"#abc #aabbccdd", "color(#abc) color(#aabbccdd)"},
      {reader::value, u"#ab", "error(#ab)"},
      {reader::value, u"#123456789", "error(#123456789)"},
      {reader::value, u"/* a */ /* b */ 3", "int(3)"},
      {reader::value, u"3 /* open", "int(3)"},
      {reader::value, u"! important", "error name(important)"},
      {reader::value, u"!important", "important(important)"},
      {reader::value, u"url( 'a b.png' )", "url(a b.png)"},
      {reader::value, u"url(a(b)c)", "url(a(b)c)"},
      {reader::value, u"selector(a(b))", "selector(a(b) )"},
      {reader::value, u"calc(1 + (2))", "calc(1 + (2))"},
      {reader::value, u"rgba(0,0)", "func(rgba) int(0) , int(0) )"},
      {reader::value, u"url(xy", "error(xy)"},
      {reader::value, u"500ms 1s 45deg 2turn 96dpi", "time(500ms) time(1s) angle(45deg) angle(2turn) res(96dpi)"},
      {reader::value, u"-1px -a --b - +", "dim(-1px) name(-a) name(--b) int(-) int(+)"},
      {reader::value, u"a.b ~ @x", "name(a.b) name(~) at(x)"},
      {reader::value, u"'a\\\"b' \"x", "string(a\"b) error(x)"},
      {reader::value, u"( : [", "error error error"},
      {reader::value, u"caf\u00e9 \u2603", "name(caf\\u233) error"},
      {reader::selector, u"a > b", "name(a) space > space name(b)"},
      {reader::selector, u"<!-- a -->", "space name(a) space"},
      {reader::selector, u"#x.y:hover::before", "hash(x) dot(y) colon(hover) dcolon(before)"},
      {reader::selector, u"[a~=b][c%=d][e|=f][g^=h][i$=j][k*=l][m==n]",
       "[ name(a) ~= name(b) ] [ name(c) %= name(d) ] [ name(e) |= name(f) ] [ name(g) ^= name(h) ] [ name(i) $= name(j) ] [ name(k) *= name(l) ] [ name(m) == name(n) ]"},
      {reader::selector, u"12n+1", "int(12) name(n) + int(1)"},
      {reader::selector, u"a/* c */b", "name(a) name(b)"},
      {reader::selector, u"a /* cc", "name(a) space /"},
      {reader::selector, u"a /* c", "name(a) space / * space name(c)"},
      {reader::selector, u"-x", "- name(x)"},
      {reader::selector, u": @ @a", "error space @ space at(a)"},
      {reader::name, u"--main-color var(x) var(--x) attr(title)", "var(main-color) var(x) var(--x) attr(title)"},
      {reader::name, u"color: red !important;", "name(color) : name(red) error name(important) ;"},
      {reader::name, u"a!b", "name(a!b)"},
      {reader::name, u"@media screen {", "at(media) name(screen) {"},
      {reader::name, u"var(x", "error(x)"},
      {reader::name, u"a\\41 b", "name(aA) name(b)"},
      {reader::name, u"a\\a b", "name(a) name(a) name(b)"},
      {reader::name, u"x\\1F600y", "name(x\\u55357\\u56832y)"},
      {reader::name, u"x\\110000y \\00z \\D800w \\0z", "name(x\\u65533y) name(\\u65533z) name(\\u65533w) error error name(z)"},
  };
  for (const row& r : rows) {
    // The trace names the input of a failing row, since the comparison itself shows only token
    // strings.
    SCOPED_TRACE(scanner_trace(r.text));
    EXPECT_EQ(tokens(r.r, r.text), r.expected);
  }
}

TEST(CssScanner, LinesAreCountedOutsideStringsAndRestoredByUnread) {
  css_scanner s(tool::wchars(u"a\n'x\ny'\n// c\nb"), tool::string("t.css"), 5);
  EXPECT_EQ(s.css_next_token(), tok::name);
  EXPECT_EQ(s.line, 5);
  EXPECT_EQ(s.css_next_token(), tok::string);
  EXPECT_EQ(s.line, 6) << "the line feed inside the string is not counted";
  EXPECT_EQ(s.css_next_token(), tok::name);
  EXPECT_EQ(s.line, 8);
  // Putting b back must leave the line at 8, and the token can then be read again by a different
  // reader, here the name reader.
  s.unread();
  EXPECT_EQ(s.line, 8);
  EXPECT_EQ(s.css_next_name_token(), tok::name);
  // Passing only the start pointer makes the comparison depend on the zero that ends the token
  // text.
  EXPECT_EQ(scanner_trace(s.token_text().start), "b");
}

// Sheets of bytes are scanned as UTF-8 in place: every reader must give the tokens, texts and
// lines that the wide text decoded from the same bytes gives, faults and marks included.
TEST(CssScanner, BytesReadAsTheirWideText) {
  // Split literals keep a hex escape from running on into the next letter.
  const char* texts[] = {
      "caf\xc3\xa9 \xe2\x98\x83 x\xf0\x9f\x98\x80" "y \xf0\x9f\x98\x80",
      "a\xe3\x80\x80" "b\xc2\xa0" "c \xe2\x80\xa8 d",  // spaces past ASCII
      "'\xc3\xa9\\\xc3\xa9' url(\xc3\xa9(\xc3\xa9)) \\\xc3\xa9x -\xc3\xa9 \xc3\xa9(",
      "\xef\xbb\xbf" "a { b: c }",  // a leading mark
      "a\xff b\xc3 c\xe2\x98 \xed\xa0\x80 \xc0\xaf d\xf4\x90\x80\x80",  // faults
      "/*\xc3\xa9\xc3\xa9", "/*\xc3\xa9\xc3\xa9\xc3\xa9", "<!\xc3\xa9-", "a(\xc3\xa9",
      "\xe2\x98\x83(x) @\xc3\xa9 #\xc3\xa9 .\xc3\xa9:\xc3\xa9 [\xc3\xa9=\xc3\xa9]",
      "/**/\xe3\x80\x80'x' \n\xc3\xa9\n",
  };
  for (const char* text : texts)
    for (reader r : {reader::selector, reader::name, reader::value}) {
      // The length comes from strlen, so the texts in this table must not contain a zero byte.
      tool::bytes bytes(reinterpret_cast<const uint8_t*>(text), strlen(text));
      tool::ustring wide = tool::ustring::construct_utf8(bytes);
      css_scanner from_bytes(bytes, tool::string(), 1), from_wide(wide.to_slice(), tool::string(), 1);
      EXPECT_EQ(tokens(r, from_bytes), tokens(r, from_wide)) << text << " reader " << int(r);
      // A second pair of scanners is needed because tokens() has already read the first pair to
      // its end. The block skip starts at depth 0, and its line counter is compared separately
      // since no token string carries it here.
      css_scanner skipping(bytes, tool::string(), 1), skipping_wide(wide.to_slice(), tool::string(), 1);
      EXPECT_EQ(skipping.skip_block(0), skipping_wide.skip_block(0)) << text;
      EXPECT_EQ(skipping.line, skipping_wide.line) << text;
    }
}

// Tokens longer than the buffer's first room, broken by characters past ASCII and escapes at
// the places where it grows, come out whole and zero-terminated.
TEST(CssScanner, LongTokensKeepEveryCharacter) {
  // The lengths sit just below, at and just above 64 and 128, with 1000 to force growth well
  // beyond them.
  for (size_t n : {62u, 63u, 64u, 65u, 127u, 128u, 129u, 1000u}) {
    std::string run(n, 'a');
    std::u16string name = std::u16string(n, u'a') + u"\u00e9" + std::u16string(n, u'b') + u"A";
    // The escape \41 is the letter A, and the space after it belongs to the escape, so the
    // expected name ends in A with no space. The two bytes of é fall right after the run, at
    // offset n.
    std::string text = run + "\xc3\xa9" + std::string(n, 'b') + "\\41 ";
    // An escaped quote stands in the middle of the string and must come out as a plain quote
    // without ending it. The x after the closing quote must stay out of the token.
    std::string quoted = "'" + run + "\\'" + run + "' x";
    for (const std::string& t : {text, quoted}) {
      tool::bytes bytes(reinterpret_cast<const uint8_t*>(t.data()), t.size());
      css_scanner s(bytes, tool::string(), 1);
      int kind = s.css_next_token();
      tool::wchars got = s.token_text();
      std::u16string expected = t == text ? name : std::u16string(n, u'a') + u"'" + std::u16string(n, u'a');
      EXPECT_EQ(kind, t == text ? int(tok::name) : int(tok::string)) << n;
      EXPECT_EQ(std::u16string(got.start, got.length), expected) << n;
      // The unit just past the token's length must be zero, because callers may use the start
      // pointer alone as a terminated string.
      EXPECT_EQ(got.start[got.length], 0) << n;
    }
  }
}

// Names of every length up to past two blocks of sixteen bytes, broken at every place by a
// byte that ends them in some readers and continues them in others.
TEST(CssScanner, NamesEndAtTheirFirstOtherByteWhateverTheirLength) {
  struct breaker {
    const char* bytes;
    const char16_t* text;  // what it adds to a name it continues
    bool in_selector, in_name, in_value;
  };
  // The flags tell which readers carry on past the breaker: '.' continues a name only in the value
  // reader and '!' only in the name reader. In "\q" the q is no hex digit, so the escape stands
  // for q itself.
  const breaker breakers[] = {
      {" ", u"", false, false, false},          {"#", u"", false, false, false},
      {".", u".", false, false, true},          {"!", u"!", false, true, false},
      {"\xc3\xa9", u"\u00e9", true, true, true}, {"\\q", u"q", true, true, true},
  };
  const char body[] = "aZ09_-q";
  // The head grows from 1 to 40 and the tail shrinks to match, so the breaker visits every offset
  // after the first character, across the boundaries at 16 and 32.
  for (size_t before = 1; before <= 40; ++before)
    for (const breaker& b : breakers) {
      std::string head(before, 'a'), tail;
      // The first character stays 'a', so that digits and dashes from the pattern never begin the
      // token. A head of four is "aZ09".
      for (size_t i = 1; i < before; ++i) head[i] = body[i % 7];
      for (size_t i = 0; i < 40 - before; ++i) tail += body[(i * 3) % 7];
      // A space ends the tail, and twenty more letters follow so that the name does not end
      // together with the input.
      std::string text = head + b.bytes + tail + " " + std::string(20, 'x');
      std::u16string wide_head(head.begin(), head.end()), wide_tail(tail.begin(), tail.end());
      for (reader r : {reader::selector, reader::name, reader::value}) {
        bool continues = r == reader::selector ? b.in_selector : r == reader::name ? b.in_name : b.in_value;
        // With a head of one and the breaker '.', the value reader must return "a." plus the tail,
        // while the selector and name readers must return just "a".
        std::u16string expected = continues ? wide_head + b.text + wide_tail : wide_head;
        tool::bytes bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
        css_scanner s(bytes, tool::string(), 1);
        if (r == reader::selector) s.css_next_selector_token(false);
        else if (r == reader::name) s.css_next_name_token();
        else s.css_next_token();
        tool::wchars got = s.token_text();
        EXPECT_EQ(std::u16string(got.start, got.length), expected) << text << " reader " << int(r);
      }
    }
}

TEST(CssScanner, LoneSurrogatesComeBackAsTheyWent) {
  const char16_t text[] = {u'\'', 0xD800, u'a', 0xDC00, u'\'', u' ', u'x', 0xDBFF, 0};
  css_scanner s(tool::wchars(text), tool::string(), 1);
  // Inside the string the unpaired units are kept, 0xD800 as 55296 and 0xDC00 as 56320. The one
  // after x is outside a string and gives an error token with no text.
  EXPECT_EQ(tokens(reader::value, s), "string(\\u55296a\\u56320) name(x) error @1");
}

TEST(CssScanner, SkipToFindsOrReportsTheEnd) {
  css_scanner s(tool::wchars(u"screen and\n(x) { a"), tool::string(), 1);
  tool::wchars before;
  ASSERT_TRUE(s.skip_to(tool::wchars(u"{"), before));
  EXPECT_EQ(escaped_units(before), "screen and\n(x) ");
  EXPECT_EQ(s.line, 2);
  // There is no ';' left, so the search fails, and it has used up the rest of the input by then.
  EXPECT_FALSE(s.skip_to(tool::wchars(u";"), before));
  EXPECT_TRUE(s.at_end());
}

TEST(CssScanner, LettersOnlyNamesMayBeEmpty) {
  css_scanner s(tool::wchars(u"n+"), tool::string(), 1);
  EXPECT_EQ(s.css_next_selector_token(true, true), tok::name);
  EXPECT_EQ(escaped_units(s.token_text()), "n");
  EXPECT_EQ(s.css_next_selector_token(true, true), '+');
  css_scanner t(tool::wchars(u"_"), tool::string(), 1);
  // With these flags the underscore yields a name with empty text and stays unread, so a caller
  // that loops must check for an empty name or it will not advance.
  EXPECT_EQ(t.css_next_selector_token(true, true), tok::name);
  EXPECT_TRUE(t.token_text().empty());
  EXPECT_EQ(t.rest().length, 1u) << "the character is not consumed";
}

// A leading '@' joins the name, but a second one ends it, so "@on@x" gives "@on".
TEST(CssScanner, AttributeNamesMayBeginWithAt) {
  css_scanner s(tool::wchars(u"@on@x"), tool::string(), 1);
  EXPECT_EQ(s.css_next_attribute_name_token(), tok::name);
  EXPECT_EQ(escaped_units(s.token_text()), "@on");
}

// The block skip reads characters, not tokens: it must stop where passing the block token by
// token stops (strings whole at each token start, name tokens through escapes and comments),
// on the same line.
int skip_block_by_tokens(css_scanner& s, int depth) {
  for (;;) {
    // Strings are tried first at each token start, so a brace between quotes is passed over with
    // the string and never reaches the depth count.
    if (s.skip_quoted()) continue;
    int t = s.css_next_name_token();
    if (t == tok::end) return t;
    // Depths 0 and 1 both stop at the first unmatched '}', but they differ after a '{': from 0, "{
    // }" ends at its own brace, while from 1 the depth goes to 2 and back to 1 and the walk goes
    // on.
    if (t == '{') ++depth;
    else if (t == '}' && (depth <= 1 || --depth == 0)) return t;
  }
}

TEST(CssScanner, SkipBlockStopsWhereTheTokensDo) {
  const std::u16string named[] = {
      u"a { b: \"}\" } c } d", u"/* } */ x } y", u"// }\n } z", u"/**/\"}\" } }", u"\\} } q", u"\\3} } q",
      u"\\\n{ } } } r", u"var(\\{) } s", u"'{' { } } } t", u"a/}", u"\"unterminated }", u"/* open }",
  };
  const char16_t alphabet[] = u"{}\"'/*\\\n a1f@()v:\u00e9\t";
  // The array size counts the literal's terminator, so zero characters turn up inside the random
  // texts too.
  const size_t letters = sizeof alphabet / sizeof alphabet[0];  // with the zero character
  // A fixed seed gives the same texts on every run, so a failure can be repeated.
  uint32_t seed = 12345;
  // The low bits of a generator like this repeat after short periods, so the lowest eight are
  // dropped before the remainder is taken.
  auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 8) % letters; };
  std::vector<std::u16string> cases(std::begin(named), std::end(named));
  for (int i = 0; i < 4000; ++i) {
    std::u16string text;
    for (size_t n = 4 + next() % 28; n-- > 0;) text += alphabet[next()];
    cases.push_back(text);
  }
  for (const std::u16string& text : cases)
    for (int depth = 0; depth <= 2; ++depth) {
      // The length is passed explicitly, as a text may contain a zero character that would
      // otherwise end it early.
      tool::wchars chars(text.data(), text.size());
      css_scanner fast(chars, tool::string(), 1), slow(chars, tool::string(), 1);
      int expected = skip_block_by_tokens(slow, depth);
      EXPECT_EQ(fast.skip_block(depth), expected) << escaped_units(chars) << " depth " << depth;
      // Equal results are not enough: both scanners must also stop at the same offset, or the next
      // read would start in a different place.
      EXPECT_EQ(fast.cursor - fast.begin, slow.cursor - slow.begin) << escaped_units(chars) << " depth " << depth;
      EXPECT_EQ(fast.line, slow.line) << escaped_units(chars) << " depth " << depth;
    }
}

}  // namespace
