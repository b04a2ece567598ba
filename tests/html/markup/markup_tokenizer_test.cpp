/*
 * Checks the markup reader at three levels: whole tokens from the tokenizer, raw codes and marks
 * from the scanner beneath it, and the SVG sniffing of the input stream. Most tests turn markup
 * into one printable line and compare it with a table of expected lines, so a case is just a pair
 * of strings. The entity callbacks share a map that lives for one run, which lets markup declare
 * an entity and refer to it later. A generated test compares the scanner's two ways of reading,
 * with and without kept text.
 */
#include "html/markup/markup_tokenizer.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "html/markup/attribute_names.h"
#include "html/markup/istream.h"
#include "html/markup/name_registries.h"
#include "html/markup/tags.h"
#include "support/strings.h"
#include "tool/text/text_ops.h"

namespace {

using test_support::escaped_units;

using test_support::as_bytes;

// The tokens of the markup, one after the other: <tag name="value"> </tag> "text" <!--comment-->.
// Entities declared by the markup are kept and resolved by name.
std::string markup_tokens(const std::string& markup) {
  html::init_name_registries(true);
  std::map<std::string, std::u16string> entities;
  html::istream in(as_bytes(markup), "mem:t", false);
  // The first callback resolves a reference and the second stores a declaration. Returning false
  // for an unknown name leaves the reference in the text as written, so "&foo;" comes out as
  // "&foo;".
  html::markup_tokenizer t(
      in,
      [&](tool::chars name, tool::array<char16_t>& sink) {
        auto found = entities.find(std::string(name.start, name.length));
        if (found == entities.end()) return false;
        sink.append(found->second.data(), found->second.size());
        return true;
      },
      [&](tool::chars name, tool::wchars value) {
        // emplace does not overwrite, so the first declaration of a name wins: with ee declared as
        // 'first' and then 'second', "&ee;" gives "first".
        entities.emplace(std::string(name.start, name.length), std::u16string(value.start, value.length));
      });
  std::string out;
  for (int kind; t.next_token(kind);) {
    if (!out.empty()) out += ' ';
    int32_t id = t.tag_id;
    switch (kind) {
      case html::markup_tokenizer::start_tag:
        out += "<" + std::string(html::tag_name_of(id).c_str());
        // Names are lowered before printing, so the expected strings do not depend on the case in
        // which the registry holds an attribute name.
        for (const html::attribute_item& a : t.attributes.items)
          out += " " + std::string(tool::to_lower(html::attribute_name_of(a.name)).c_str()) + "=\"" + escaped_units(a.value) + "\"";
        out += t.self_closing ? "/>" : ">";
        break;
      case html::markup_tokenizer::end_tag: out += "</" + std::string(html::tag_name_of(id).c_str()) + ">"; break;
      case html::markup_tokenizer::text: out += "\"" + escaped_units(t.token_text) + "\""; break;
      case html::markup_tokenizer::comment: out += "<!--" + escaped_units(t.token_text) + "-->"; break;
    }
  }
  return out;
}

struct token_case {
  const char* markup;
  const char* expected;
};

// A repeated class is joined ("a b") while a repeated id takes the last value. A slash inside an
// unquoted value ends it, so href=x/y gives href "x" and an empty attribute y, but a leading slash
// belongs to the value. Elements such as input and br get their end tag from the tokenizer itself,
// as does a self-closed tag.
TEST(MarkupTokenizer, reads_the_dialect) {
  const token_case cases[] = {
      {"<p class=a class=b>", "<p class=\"a b\">"},
      {"<p id=a id=b>", "<p id=\"b\">"},
      {"<a href=x/y>", "<a href=\"x\" y=\"\">"},
      {"<a href=/x>", "<a href=\"/x\">"},
      {"<div#main.box>", "<div id=\"main\" class=\"box\">"},
      {"<div.a.b title='t'>", "<div class=\"a b\" title=\"t\">"},
      {"<input!checkbox>", "<input type=\"checkbox\"> </input>"},
      {"<input|text(city)#town.wide>",
       "<input type=\"text\" name=\"city\" id=\"town\" class=\"wide\"> </input>"},
      {"<(user.name)>", "<output name=\"user.name\">"},
      {"<(f(a, b))>", "<output name=\"f(a, b)\">"},
      {"<p a = \"x y\" b='z' c d=>", "<p a=\"x y\" b=\"z\" c=\"\" d=\"\">"},
      {"<p<b>", "<p b=\"\">"},
      {"a < b", "\"a \" \"<\" \" b\""},
      {"x</p >y", "\"x\" </p> \"y\""},
      {"<div>FOO</div >BAR</div\n>!", "<div> \"FOO\" </div> \"BAR\" </div> \"!\""},
      {"x</p class=\"a>b\">y", "\"x\" </p> \"y\""},
      {"x</ p>", "\"x\" \" p>\""},
      {"<br> <br/>", "<br> </br> \" \" <br/> </br>"},
      {"<p/>", "<p/> </p>"},
      {"<!-- note -->", "<!-- note -->"},
      {"a<!-- not closed", "\"a\" <!-- not closed-->"},
      {"<p>a</p><?xml version=\"1.0\"><p>b", "<p> \"a\" </p> <p> \"b\""},
      {"<?xml version='1.0'?><!DOCTYPE html>x", "\"x\""},
      {"<![CDATA[hidden]]>y", "\"y\""},
      {"<foo-bar:x>", "<foo-bar:x>"},
      {"<3>", "\"<\" \"3>\""},
  };
  for (const token_case& c : cases) EXPECT_EQ(markup_tokens(c.markup), c.expected) << c.markup;
}

// A failed reference changes how the text after it is read: in "AT&T<b>x</b>" the start tag stays
// text, and the run ends only at "</b>". Zero and surrogate codes become 65533, while a code above
// the 16-bit range becomes a pair: 0x1F600 gives 55357 and 56832. The first ">" ends an entity
// declaration even inside quotes, and the pieces of such a declaration come back as text.
TEST(MarkupTokenizer, resolves_references_and_declared_entities) {
  const token_case cases[] = {
      {"&amp;&#65;&#x42;", "\"&AB\""},
      {"&foo bar", "\"&foo bar\""},
      {"&foo;", "\"&foo;\""},
      {"&;", "\"?\""},
      {"AT&T<b>x</b>", "\"AT&T<b>x\" </b>"},
      // An end tag after a reference attempt is still a tag; one at the end of input is text.
      {"<p>AT&T</p><p>x", "<p> \"AT&T\" </p> <p> \"x\""},
      {"<p>a &</p><p>b", "<p> \"a &\" </p> <p> \"b\""},
      {"a &", "\"a &\""},
      {"a &amp", "\"a &amp\""},
      {"&#0;&#xD800;&#xdfff;&#x;", "\"\\u65533\\u65533\\u65533&#x;\""},
      {"&#x1F600;", "\"\\u55357\\u56832\""},
      {"<!ENTITY co \"Acme &amp; Co\">&co;!", "\"Acme & Co!\""},
      {"<!ENTITY aa 'x'><!ENTITY bb '&aa;&aa;'>&bb;", "\"xx\""},
      {"<!ENTITY ee 'first'><!ENTITY ee 'second'>&ee;", "\"first\""},
      {"<!ENTITY x \"a>b\">", "\"<!ENTITY x \"a>\" \"b\">\""},
      {"<!ENTITY y \"v\"", "\"<!ENTITY y v\""},
      // The character that ends a value ends it even inside a reference attempt.
      {"<a title=\"AT&T\" href=a&b>x", "<a title=\"AT&T\" href=\"a&b\"> \"x\""},
      {"<a title='&amp;&lt;'>", "<a title=\"&<\">"},
  };
  for (const token_case& c : cases) EXPECT_EQ(markup_tokens(c.markup), c.expected) << c.markup;
}

// The end tag matches in any case and may have blanks after its name, but the name must end there:
// "</textareas>" remains text inside a textarea. References are not resolved in raw text. Input
// that stops early still yields an end tag, and an empty element yields no text token.
TEST(MarkupTokenizer, raw_text_runs_to_its_own_end_tag) {
  const token_case cases[] = {
      {"<script>if (a<b) s = \"</b>\";</SCRIPT>x",
       "<script> \"if (a<b) s = \"</b>\";\" </script> \"x\""},
      {"<style><![CDATA[ p { color: red } ]]></style>", "<style> \" p { color: red } \" </style>"},
      {"<style></style>", "<style> </style>"},
      {"<textarea>&amp; <b></textarea>", "<textarea> \"&amp; <b>\" </textarea>"},
      {"<script>never closed", "<script> \"never closed\" </script>"},
      {"FOO<script>x</script >BAR", "\"FOO\" <script> \"x\" </script> \"BAR\""},
      {"<style>p{}</STYLE\n/>x", "<style> \"p{}\" </style> \"x\""},
      {"<textarea>a</textareas></textarea\t>b", "<textarea> \"a</textareas>\" </textarea> \"b\""},
      {"<script src=a.js/>after", "<script src=\"a.js\"/> </script> \"after\""},
  };
  for (const token_case& c : cases) EXPECT_EQ(markup_tokens(c.markup), c.expected) << c.markup;
}

// Inside "<!--", a script's text that opens "<script" keeps its end tags as text up to the
// matching "</script" or "-->"; other raw-text elements know no such escapes.
TEST(MarkupTokenizer, script_text_keeps_its_escapes) {
  // In the first case "</script " only closes the inner "<script ", so the next "</script>" ends
  // the element. In "<!--><script>" the dashes that open the comment also close it, so the
  // following end tag counts at once. "<scripts>" opens no escape because its name goes on.
  const token_case cases[] = {
      {"<script><!--<script </script </script>x", "<script> \"<!--<script </script \" </script> \"x\""},
      {"<script><!--<script>a</script>b--></script>x", "<script> \"<!--<script>a</script>b-->\" </script> \"x\""},
      {"<SCRIPT><!--<Script/></SCRIPT></script>x", "<script> \"<!--<Script/></SCRIPT>\" </script> \"x\""},
      {"<script><!--<script>--></script>x", "<script> \"<!--<script>-->\" </script> \"x\""},
      {"<script><!-- a </script>x", "<script> \"<!-- a \" </script> \"x\""},
      {"<script><!--<scripts></script>x", "<script> \"<!--<scripts>\" </script> \"x\""},
      {"<script><!--><script></script>x", "<script> \"<!--><script>\" </script> \"x\""},
      {"<script><script></script>x", "<script> \"<script>\" </script> \"x\""},
      {"<script><!--<script>never closed", "<script> \"<!--<script>never closed\" </script>"},
      {"<style><!--<script></style>x", "<style> \"<!--<script>\" </style> \"x\""},
  };
  for (const token_case& c : cases) EXPECT_EQ(markup_tokens(c.markup), c.expected) << c.markup;
}

TEST(MarkupTokenizer, an_unfinished_construct_at_the_end_is_not_delivered) {
  const char* cases[] = {"<p class=\"open", "<div", "<a href=", "</p", "<?pi", "<!DOCTYPE", "<![CDATA[x"};
  // The leading "t" shows that text before the broken construct is still delivered, so an empty
  // result cannot pass by accident.
  for (const char* markup : cases) EXPECT_EQ(markup_tokens(std::string("t") + markup), "\"t\"") << markup;
}

TEST(MarkupTokenizer, long_names_and_shorthands_are_bounded) {
  // 300 is past the limit of 255 units: an element name is cut to its first 255, whereas a
  // shorthand value that long is dropped altogether. A quoted value has no such limit, as the
  // 100000 units show.
  std::string name(300, 'x');
  EXPECT_EQ(markup_tokens("<" + name + ">"), "<" + name.substr(0, 255) + ">");
  std::string id(300, 'i');
  std::string got = markup_tokens("<p#" + id + ">");
  EXPECT_EQ(got.find("id="), std::string::npos) << "a shorthand value past 255 units is an error";
  std::string value(100000, 'v');
  EXPECT_EQ(markup_tokens("<p title=\"" + value + "\">"), "<p title=\"" + value + "\">");
}

TEST(MarkupScanner, token_codes_of_every_construct) {
  html::init_name_registries(true);
  std::string markup = "<?pi?><!DOCTYPE x><![CDATA[c]]><!ENTITY e 'v'> a b&amp;c<x/>";
  html::istream in(as_bytes(markup), "mem:s", false);
  html::markup_scanner s(in, nullptr, [](tool::chars, tool::wchars) {});
  // In split mode blanks and words are separate tokens: " a b&amp;c" gives 11, 10, 11, 10, so the
  // reference does not split the word around it. The loop ends on code 0, which means the end of
  // the input.
  s.split_mode = true;
  std::vector<int> codes;
  for (int t; (t = s.next()) != 0;) codes.push_back(t);
  EXPECT_EQ(codes, (std::vector<int>{9, 12, 8, 13, 11, 10, 11, 10, 1, 4}));
}

TEST(MarkupScanner, selection_marks_become_offsets_into_text) {
  // The literal is split after \x86 because a hex escape takes every hex digit that follows, and
  // "bc" would be read as part of it.
  std::string markup = "a\xC2\x86" "bc\xC2\x87<p>";
  html::istream in(as_bytes(markup), "mem:s", false);
  // The encoding must be set before the first read: only as UTF-8 does each two-byte sequence
  // become the single mark U+0086 or U+0087. The marks are taken out of the text, and their
  // offsets count the units left: 1 is before "b", 3 is after "c".
  in.set_encoding("utf-8");
  html::markup_scanner s(in, nullptr, nullptr);
  EXPECT_EQ(s.next(), html::markup_scanner::t_text);
  EXPECT_EQ(escaped_units(s.take_text()), "abc");
  EXPECT_EQ(s.start_mark_offset, 1);
  EXPECT_EQ(s.end_mark_offset, 3);
  EXPECT_FALSE(s.start_mark_pending || s.end_mark_pending);
}

// The scanner's tokens, texts, attribute names and the line after each.
std::string tokenizer_trace(const std::string& markup, bool keep_text) {
  // keep_text selects the path: a stream that keeps what it reads goes unit by unit, the other
  // reads in runs.
  html::istream in(as_bytes(markup), "mem:s", keep_text);
  in.set_encoding("utf-8");
  // The resolver answers each name it is asked for with "E", so a reference resolved on one path
  // and missed on the other shows up in the trace.
  html::markup_scanner s(in, [](tool::chars, tool::array<char16_t>& sink) { return sink.push(u'E'), true; }, nullptr);
  std::string out;
  // The guard stops after 1000 tokens, so a scanner that no longer advances makes the comparison
  // finish instead of hanging the test.
  for (int t, guard = 0; (t = s.next()) != 0 && guard < 1000; ++guard)
    out += std::to_string(t) + "[" + escaped_units(s.take_text()) + "|" + std::string(s.attribute_name().start, s.attribute_name().length) +
           "]@" + std::to_string(in.line) + " ";
  return out;
}

// Names, text and quoted values are read in runs of plain bytes, except where the stream keeps
// what it reads: both ways give the same tokens and lines, whatever the bytes around the
// blocks of sixteen.
TEST(MarkupScanner, plain_runs_read_as_unit_by_unit_does) {
  const char* pieces[] = {"a", "bc", "\n", "\r\n", "\r", "&amp;", "&", "\xc3\xa9", "\"", "'", " ", "<", "\t", "x\x7f", "\xc2\x86"};
  const char* name_pieces[] = {"a", "Z", "9", "-", "_", ":", "\xc3\xa9", "\x01", "@", "[="};
  // A fixed seed makes the 600 inputs the same on each run, so a failure can be repeated.
  uint32_t seed = 99;
  // A linear congruential step that relies on unsigned wrap-around. The low eight bits are shifted
  // away because they repeat after short periods in such a generator.
  auto next = [&](uint32_t n) { return seed = seed * 1103515245u + 12345u, (seed >> 8) % n; };
  for (int i = 0; i < 600; ++i) {
    std::string text, value;
    for (uint32_t n = next(40); n-- > 0;) text += pieces[next(15)];
    // Drawing from 14 of the 15 pieces leaves out the last, the selection mark, which therefore
    // appears only in text. Tag names likewise draw from the first 8 name pieces and leave out "@"
    // and "[=".
    for (uint32_t n = next(30); n-- > 0;) value += pieces[next(14)];
    std::string tag = "t", attribute = "a";
    for (uint32_t n = next(20); n-- > 0;) tag += name_pieces[next(8)];
    for (uint32_t n = next(20); n-- > 0;) attribute += name_pieces[next(10)];
    // Every fiftieth input has names over the 255-unit limit, so the cut is compared on both paths
    // too.
    if (i % 50 == 0) tag += std::string(300, 'n'), attribute += std::string(300, 'm');
    std::string markup = "<" + tag + " " + attribute + "=\"" + value + "\" b='" + value + "'>" + text + "</" + tag + ">" + text;
    // Every seventh input holds a zero character with more text behind it, to compare how both
    // paths treat it.
    if (i % 7 == 0) markup += std::string(1, '\0') + text;
    EXPECT_EQ(tokenizer_trace(markup, false), tokenizer_trace(markup, true)) << markup;
  }
}

TEST(Istream, sniffs_svg_documents_and_rewinds) {
  html::init_name_registries(true);
  // Comments, blanks and the XML declaration are skipped, and then the first element decides. A
  // doctype with the SVG public identifier is enough even before <x>, while a bare "<!DOCTYPE
  // svg>" is not.
  const token_case cases[] = {
      {"<!-- c -->\n  <svg viewBox='0 0 1 1'>", "1"},
      {"<?xml version='1.0'?><svg/>", "1"},
      {"<html><svg>", "0"},
      {"<!DOCTYPE svg PUBLIC '-//W3C//DTD SVG 1.1//EN'><x>", "1"},
      {"<!DOCTYPE svg>", "0"},
      {"", "0"},
  };
  for (const token_case& c : cases) {
    std::string markup = c.markup;
    html::istream in(as_bytes(markup), "mem:s", false);
    EXPECT_EQ(in.sniff_svg() ? "1" : "0", std::string(c.expected)) << c.markup;
    // Sniffing has to put the stream back at its start: reading on must give the whole markup
    // again. The inputs are ASCII, so widening byte by byte gives the expected units.
    std::u16string again;
    for (char16_t u; (u = in.get()) != 0;) again += u;
    EXPECT_EQ(again, std::u16string(markup.begin(), markup.end())) << c.markup;
  }
}

}  // namespace
