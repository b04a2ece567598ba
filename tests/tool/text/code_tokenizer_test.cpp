/*
 * Runs the tokenizer over short texts and compares the kind, text and starting place of each
 * token. A text_source feeds it one character at a time, and tokens() collects the results as
 * readable lines, so that a single string describes a whole case. A second test attaches an
 * observer, which combines the source's position with the offset it is given to find where a token
 * began.
 */
#include "support/strings.h"
#include "tool/text/code_tokenizer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using tool::code_tokenizer;

// Hands out a text, then 0 for ever; counts the characters taken.
class text_source final : public code_tokenizer::source {
public:
  explicit text_source(std::u16string text) : text_(std::move(text)) {}
  // At the end the position stays at the text's length, so repeated reads neither run past the
  // text nor disturb the count.
  char16_t read_next_char() override { return position < text_.size() ? text_[position++] : 0; }
  size_t position = 0;

private:
  std::u16string text_;
};

std::string kind_name(int kind) {
  switch (kind) {
    case code_tokenizer::number: return "number";
    case code_tokenizer::number_with_unit: return "unit";
    case code_tokenizer::string: return "string";
    case code_tokenizer::name: return "name";
    case code_tokenizer::comment: return "comment";
    case code_tokenizer::operator_run: return "op";
    case code_tokenizer::open_paren: return "(";
    case code_tokenizer::close_paren: return ")";
    case code_tokenizer::string_cut: return "cut";
    case code_tokenizer::boundary: return "boundary";
    // Other kinds are the character's own code, so "(" and "," need no shared token; a code of 128
    // or more is shown as "?".
    default: return std::string("char ") + (kind < 128 ? char(kind) : '?');
  }
}

// Every token up to the end as "kind 'text'", one per line.
std::string tokens(const std::u16string& text, bool dash_in_names = false) {
  text_source in(text);
  code_tokenizer t(in);
  t.dash_in_names = dash_in_names;
  std::string out;
  // The guard ends the loop after 100 tokens, so a tokenizer that stopped advancing would fail a
  // comparison instead of hanging the test.
  for (int kind, guard = 0; (kind = t.next_token()) != code_tokenizer::end_of_text && guard < 100; ++guard)
    out += kind_name(kind) + " '" + test_support::ascii(t.text()) + "'\n";
  return out;
}

TEST(CodeTokenizer, token_rules) {
  // Some rules are easiest to see side by side. The e in "1e-5" starts an exponent, in "12em" a
  // unit, and in "3e" it stays in the number. A second dot ends a number, so "1.5.2" gives 1.5, a
  // dot and 2. Hexadecimal numbers take no unit. A string broken by a bare line feed is "cut", but
  // one that meets the end of the text is still a string. A name starting with "#" keeps its
  // dashes even when dash_in_names is off.
  struct {
    std::u16string text;
    bool dash;
    const char* expected;
  } cases[] = {
      {u"a += 0x1F;", false, "name 'a'\nop '+='\nnumber '0x1F'\nop ';'\n"},
      {u"\"ab\\\"c\"", false, "string 'ab\"c'\n"},
      {u"'a\\tb\\\\\\q'", false, "string 'a\tb\\q'\n"},
      {u"'a\\\nb'", false, "string 'a\nb'\n"},  // an escaped line feed continues the string
      {u"\"ab\ncd", false, "cut 'ab'\nname 'cd'\n"},
      {u"\"open", false, "string 'open'\n"},
      {u"\"open\\", false, "string 'open'\n"},
      {u"// note\nx", false, "comment ''\nname 'x'\n"},
      {u"/*x*/1", false, "comment ''\nnumber '1'\n"},
      {u"/* open", false, "comment ''\n"},
      {u"/*/ */2", false, "comment ''\nnumber '2'\n"},
      {u"a/b", false, "name 'a'\nop '/'\nname 'b'\n"},
      {u"a/", false, "name 'a'\nop '/'\n"},
      {u"+//x", false, "op '+//'\nname 'x'\n"},  // a "/" inside a run starts no comment
      {u"]]", false, "op ']]'\n"},
      {u"12px", false, "unit '12px'\n"},
      {u"1.5.2", false, "number '1.5'\nop '.'\nnumber '2'\n"},
      {u"1e-5 2E+3em 3e", false, "number '1e-5'\nunit '2E+3em'\nnumber '3e'\n"},
      {u"12em", false, "unit '12em'\n"},
      {u"0x1Fpx", false, "number '0x1F'\nname 'px'\n"},
      {u"50%", false, "number '50'\nop '%'\n"},
      {u"#main-box", false, "name '#main-box'\n"},
      {u"main-box", false, "name 'main'\nop '-'\nname 'box'\n"},
      {u"main-box", true, "name 'main-box'\n"},
      {u"$x @media _y z9", false, "name '$x'\nname '@media'\nname '_y'\nname 'z9'\n"},
      {u"f(a, b) < c", false, "name 'f'\n( ''\nname 'a'\nchar , ''\nname 'b'\n) ''\nchar < ''\nname 'c'\n"},
      {u"\u00e9t\u00e9", false, "name '?t?'\n"},
      {u"a\uFFFFb", false, "name 'a'\nboundary ''\nname 'b'\n"},
      {u"// c\uFFFFb", false, "comment ''\nname 'b'\n"},  // the marker ends the comment
      {u"   \t\n", false, ""},
      {u"", false, ""},
  };
  for (auto& c : cases) EXPECT_EQ(tokens(c.text, c.dash), c.expected) << test_support::ascii(tool::wchars(c.text.data(), c.text.size()));
}

// Records where each token starts: the source's position plus the observer's offset.
class start_recorder final : public code_tokenizer::observer {
public:
  explicit start_recorder(const text_source& in) : in_(in) {}
  // The source may already have been read beyond the token's first character, so its position
  // alone is not the start; the offset corrects it.
  void token_start(int offset) override { starts += std::to_string(int(in_.position) + offset) + ' '; }
  std::string starts;

private:
  const text_source& in_;
};

TEST(CodeTokenizer, the_observer_sees_each_token_start) {
  text_source in(u"ab  +1 \"s\"");
  code_tokenizer t(in);
  start_recorder rec(in);
  // Attached before the first token is requested, otherwise that token's start would be missed.
  t.token_observer = &rec;
  while (t.next_token() != code_tokenizer::end_of_text) {}
  // The text holds "ab" at 0, "+" at 4, "1" at 5 and the opening quote at 7. The end of the text
  // reports no start.
  EXPECT_EQ(rec.starts, "0 4 5 7 ");
}

}  // namespace
