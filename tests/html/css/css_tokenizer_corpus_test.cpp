// The CSS tokenizer conformance corpus (an npm package unpacked into the build tree) run
// through the scanner: each case's tokens, mapped onto a common form, must equal the
// corpus's, except for the cases listed below where this dialect reads CSS differently.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "html/css/css_scanner.h"
#include "support/build_tree.h"
#include "tool/format/number_parse.h"
#include "tool/value/json.h"
#include "tool/value/value.h"
#include "tool/value/value_objects.h"

namespace {

namespace tok = html::css_token;

// Turns UTF-16 units into UTF-8, writing control characters as visible \xNN text so that the
// reports stay readable.
std::string utf8_of(tool::wchars s) {
  std::string out;
  for (size_t i = 0; i < s.length; ++i) {
    char32_t c = s[i];
    // A high surrogate takes the next unit with it: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200
    // = 0x1F600. A high surrogate at the very end has no partner and is encoded alone as three
    // bytes.
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < s.length) c = 0x10000 + ((c - 0xD800) << 10) + (s[++i] - 0xDC00);
    if (c < 0x20 || c == 0x7F) {
      char buf[12];  // room for any unsigned value, which the compiler cannot rule out
      snprintf(buf, sizeof buf, "\\x%02X", unsigned(c));
      out += buf;
    } else if (c < 0x80) out += char(c);
    else if (c < 0x800) out += char(0xC0 | c >> 6), out += char(0x80 | (c & 0x3F));
    else if (c < 0x10000) out += char(0xE0 | c >> 12), out += char(0x80 | (c >> 6 & 0x3F)), out += char(0x80 | (c & 0x3F));
    else
      out += char(0xF0 | c >> 18), out += char(0x80 | (c >> 12 & 0x3F)), out += char(0x80 | (c >> 6 & 0x3F)),
          out += char(0x80 | (c & 0x3F));
  }
  return out;
}

// Both sides of the comparison print their numbers here, so 1.0 and 1 read the same, and
// differences beyond ten significant digits do not count.
std::string number_text(double d) {
  if (d == 0) d = 0;  // no negative zero
  char buf[64];
  snprintf(buf, sizeof buf, "%.10g", d);
  return buf;
}

// The corpus's tokens in the common form; whitespace only when the selector reader reads the
// case (the value reader skips it), comments never.
std::vector<std::string> expected_tokens(const tool::value& tokens, bool keep_space) {
  std::vector<std::string> out;
  for (const tool::value& t : tokens.array_items()) {
    std::string type = utf8_of(t.get_item_by_name("type").get_chars());
    tool::value s = t.get_item_by_name("structured");
    // Tokens without structured data have no map here, and their value is left empty.
    std::string value = s.is_map() ? utf8_of(s.get_item_by_name("value").to_string()) : "";
    // Comments go before whitespace is looked at, so the spaces on both sides of a comment become
    // neighbours and are merged into one "ws" below.
    if (type == "comment") continue;
    if (type == "whitespace-token") {
      if (keep_space && (out.empty() || out.back() != "ws")) out.push_back("ws");
      continue;
    }
    // A percentage is written as a dimension with the unit "%", because the scanner reports it as
    // one. Types not named in this chain, such as the colon or the brackets, fall through to
    // "delim:" with their raw text.
    if (type == "ident-token") out.push_back("ident:" + value);
    else if (type == "function-token") out.push_back("func:" + value);
    else if (type == "at-keyword-token") out.push_back("at:" + value);
    else if (type == "hash-token") out.push_back("hash:" + value);
    else if (type == "string-token") out.push_back("string:" + value);
    else if (type == "url-token") out.push_back("url:" + value);
    else if (type == "bad-string-token" || type == "bad-url-token") out.push_back("error");
    else if (type == "delim-token") out.push_back("delim:" + value);
    else if (type == "number-token")
      out.push_back((utf8_of(s.get_item_by_name("type").get_chars()) == "integer" ? "int:" : "real:") +
                    number_text(s.get_item_by_name("value").get_double()));
    else if (type == "percentage-token") out.push_back("dim:" + number_text(s.get_item_by_name("value").get_double()) + "%");
    else if (type == "dimension-token")
      out.push_back("dim:" + number_text(s.get_item_by_name("value").get_double()) +
                    utf8_of(s.get_item_by_name("unit").get_chars()));
    else if (type == "CDO-token") out.push_back("cdo");
    else if (type == "CDC-token") out.push_back("cdc");
    else out.push_back("delim:" + utf8_of(t.get_item_by_name("raw").get_chars()));
  }
  while (keep_space && !out.empty() && out.back() == "ws") out.pop_back();
  return out;
}

// A number token's text split into its value and unit.
std::string dimension(tool::wchars text) {
  tool::wchars rest = text;
  // The parse moves rest past the number, which leaves the unit: "10px" becomes "dim:10px", and
  // "1.50em" becomes "dim:1.5em".
  double d = tool::parse_double(rest, 0);
  return "dim:" + number_text(d) + utf8_of(rest);
}

std::string number(tool::wchars text, bool integer) {
  // The scanner reports a lone sign as an integer token. It gets a form of its own, which
  // expected_tokens does not produce.
  if (text == tool::wchars(u"-") || text == tool::wchars(u"+")) return "sign:" + utf8_of(text);
  tool::wchars rest = text;
  double d = tool::parse_double(rest, 0);
  // Text that is empty or not used up by the number parser is no number and is kept as it stands
  // under "delim:".
  if (!rest.empty() || text.empty()) return "delim:" + utf8_of(text);
  // The corpus counts a number with an exponent as not an integer, whereas the scanner's kind for
  // "1e3" is integer, so the text decides: "1e3" becomes "real:1000".
  bool has_exponent = text.index_of(u'e') >= 0 || text.index_of(u'E') >= 0;
  return (integer && !has_exponent ? "int:" : "real:") + number_text(d);
}

// One token of a reader in the common form; punctuation that a reader folds into a name is
// unfolded again.
void add_token(int k, tool::wchars text, std::vector<std::string>& out) {
  // The forms written here must match those of expected_tokens letter for letter, since the two
  // lists are later compared as strings.
  std::string t = utf8_of(text);
  switch (k) {
    case tok::error: out.push_back("error"); return;
    // A run of space tokens is reduced to one "ws", as on the corpus side.
    case tok::space: if (out.empty() || out.back() != "ws") out.push_back("ws"); return;
    case tok::name: out.push_back("ident:" + t); return;
    case tok::hash_name: out.push_back("hash:" + t); return;
    // The string is "delim:" followed by the colon itself, the same form that the corpus's colon
    // token gets from its raw text.
    case tok::colon_name: out.push_back("delim::"), out.push_back("ident:" + t); return;
    case tok::double_colon_name: out.push_back("delim::"), out.push_back("delim::"), out.push_back("ident:" + t); return;
    case tok::dot_name: out.push_back("delim:."), out.push_back("ident:" + t); return;
    case tok::at_keyword: out.push_back("at:" + t); return;
    case tok::string: out.push_back("string:" + t); return;
    case tok::integer: out.push_back(number(text, true)); return;
    case tok::real: out.push_back(number(text, false)); return;
    // The corpus has one dimension type, so times, angles and resolutions lose their separate
    // kinds here.
    case tok::dimension:
    case tok::time:
    case tok::angle:
    case tok::resolution: out.push_back(dimension(text)); return;
    case tok::url: out.push_back("url:" + t); return;
    case tok::function: out.push_back("func:" + t); return;
    // A colour token's text includes the '#', while the corpus's hash value does not: "#abc"
    // becomes "hash:abc".
    case tok::color: out.push_back("hash:" + t.substr(1)); return;
    // The token text is only the word, so the '!' is put back as a delimiter in front of it.
    case tok::important: out.push_back("delim:!"), out.push_back("ident:" + t); return;
    // The kinds path, icon, calc, selector and library keep their own prefixes, which have no
    // counterpart in expected_tokens. A case that yields one will show as different.
    case tok::path: out.push_back("path:" + t); return;
    case tok::icon: out.push_back("icon:" + t); return;
    case tok::calc: out.push_back("calc:" + t); return;
    case tok::selector: out.push_back("selector:" + t); return;
    case tok::library: out.push_back("library:" + t); return;
    // Two-character operators are single tokens in the scanner but two delimiters in the corpus,
    // so "~=" is written as "delim:~ delim:=" once joined.
    case tok::includes: out.push_back("delim:~"), out.push_back("delim:="); return;
    case tok::includes_ci: out.push_back("delim:%"), out.push_back("delim:="); return;
    case tok::dash_match: out.push_back("delim:|"), out.push_back("delim:="); return;
    case tok::prefix_match: out.push_back("delim:^"), out.push_back("delim:="); return;
    case tok::suffix_match: out.push_back("delim:$"), out.push_back("delim:="); return;
    case tok::substring_match: out.push_back("delim:*"), out.push_back("delim:="); return;
    case tok::equals_ci: out.push_back("delim:="), out.push_back("delim:="); return;
    default: out.push_back("delim:" + std::string(1, char(k))); return;
  }
}

std::vector<std::string> our_tokens(tool::wchars css, bool selector_reader) {
  html::css_scanner s(css, tool::string("corpus.css"), 1);
  std::vector<std::string> out;
  // The limit keeps a reader that fails to advance from looping without end; the truncated list
  // then shows up as a difference.
  for (int guard = 0; guard < 10000; ++guard) {
    int k = selector_reader ? s.css_next_selector_token(false) : s.css_next_token();
    if (k == tok::end) break;
    add_token(k, s.token_text(), out);
  }
  while (selector_reader && !out.empty() && out.back() == "ws") out.pop_back();
  if (selector_reader && !out.empty() && out.front() == "ws") out.erase(out.begin());
  return out;
}

// Kinds that only the selector reader produces: the value reader has no token for them.
bool needs_selector_reader(const tool::value& tokens) {
  // One such token anywhere sends the whole case through the selector reader. The closing
  // parenthesis is not in the set because the value reader does return it.
  static const std::set<std::string> kinds = {"colon-token", "(-token", "[-token", "]-token", "CDO-token", "CDC-token"};
  for (const tool::value& t : tokens.array_items())
    if (kinds.count(utf8_of(t.get_item_by_name("type").get_chars()))) return true;
  return false;
}

std::string joined(const std::vector<std::string>& v) {
  std::string out;
  for (const std::string& s : v) out += (out.empty() ? "" : " ") + s;
  return out;
}

// The cases where the dialect differs from standard CSS, with the reason.
const std::map<std::string, std::string>& differing_cases() {
  // The table is filled at compile time from the included file, one entry per case name with its
  // reason. Only the names are looked up by the test.
  static const std::map<std::string, std::string> cases = {
#include "css_tokenizer_corpus_differences.inc"
  };
  return cases;
}

TEST(CssTokenizerCorpus, TokensAgreeExceptWhereTheDialectDiffers) {
  std::ifstream file(css_tokenizer_corpus_path("index.cjs"), std::ios::binary);
  ASSERT_TRUE(file) << "the corpus package is unpacked by the build";
  std::stringstream content;
  content << file.rdbuf();
  std::string text = content.str();
  // The corpus is a script, not plain JSON, so the object is taken from the first brace after the
  // name testCorpus. If that name is absent, the search starts at npos and also returns npos,
  // which the next assertion catches.
  size_t brace = text.find('{', text.find("testCorpus"));
  ASSERT_NE(brace, std::string::npos);
  tool::ustring wide = tool::ustring::construct_utf8(
      tool::bytes(reinterpret_cast<const uint8_t*>(text.data()) + brace, text.size() - brace));
  tool::wchars json = wide.to_slice();
  tool::value corpus = tool::xjson::parse(json);
  ASSERT_TRUE(corpus.is_map());

  size_t count = 0, differing = 0;
  std::string report;
  for (const auto& item : corpus.get_function()->items.items()) {
    ++count;
    std::string name = utf8_of(item.key.get_chars());
    tool::value tokens = item.val.get_item_by_name("tokens");
    // The corpus's own tokens choose the reader, and the same choice decides whether whitespace is
    // kept on the expected side, so the two lists stay comparable.
    bool selector = needs_selector_reader(tokens);
    std::string want = joined(expected_tokens(tokens, selector));
    std::string got = joined(our_tokens(item.val.get_item_by_name("css").get_chars(), selector));
    bool listed = differing_cases().count(name) > 0;
    if (want != got) ++differing;
    // A case fails in both directions: when it differs without being listed and when it is listed
    // but now agrees. The list can therefore not keep entries that have gone stale.
    if ((want != got) != listed)
      report += "  {\"" + name + "\", \"" + (listed ? "now agrees" : "differs") + "\"},  // " +
                (selector ? "selector reader: " : "value reader: ") + "corpus [" + want + "] ours [" + got + "]\n";
  }
  // The exact count catches a corpus that was read only in part, which could otherwise pass with
  // few cases compared. A corpus of another size needs this number changed.
  EXPECT_EQ(count, 287u);
  // Differences are collected and compared once, so a single run shows every one, each printed in
  // the form of a table entry.
  EXPECT_EQ(report, "") << differing << " cases differ";
}

}  // namespace
