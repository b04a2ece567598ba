// Tokens of CSS script text.
#include "tool/eval/lexer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tool/eval/errors.h"

namespace tool::eval {
namespace {

// Kinds and texts of all tokens, "kind:text" each.
std::string tokens_of(const char16_t* text) {
  lexer l(0);
  l.start(text);
  std::string out;
  // A single-character token has its character code as its kind, so 46 in the expected lists is a
  // dot and 45 a minus.
  for (int kind = l.next(); kind != t_eof; kind = l.next()) {
    out += std::to_string(kind);
    wchars t = l.token_text();
    if (t.length) out += ":";
    for (char16_t c : t) out += char(c);
    out += " ";
  }
  return out;
}

TEST(LexerTest, Tokens) {
  // Cases where the split is not plain: 1..5 is a range between two whole numbers, not 1. and .5.
  // Names take in hyphens, so a->b reads as a-, > and b, and the arrow needs a space before it. A
  // duration's text drops its final s, so 10ms leaves 10m and 10s leaves 10.
  struct {
    const char16_t* text;
    const char* tokens;
  } cases[] = {
      {u"1..5", "256:1 279 256:5 "},
      {u"1.5.2", "256:1.5 46 256:2 "},
      {u"10px 50% 1* 2#", "257:10px 257:50% 257:1* 257:2# "},
      {u"10ms 10s 2.5s", "280:10m 280:10 280:2.5 "},
      {u"--gap -webkit-x - 1", "262:--gap 262:-webkit-x 45 256:1 "},
      {u"a -> b a->b", "262:a 268 262:b 262:a- 62 262:b "},
      {u"@gap @( @x-y", "261:gap 274 261:x-y "},
      {u"true false null cancel self return like and or", "263:true 264:false 265:null 266:cancel 267:self 277:return 282:like 275:and 276:or "},
      {u"&& || :: <= >= == != & | : < > = !", "275 276 278 269 270 271 272 38 124 58 60 62 61 33 "},
      {u"\"a\\nb\\\"c\"", "258:a\nb\"c "},
      {u"'x' '^A' 'ab'", "260:x 260:^A 260:ab "},
      {u"a /* x\n */ b // c\n / d", "262:a 262:b 47 262:d "},
      {u"$_x1 a$-b", "262:$_x1 262:a$-b "},
      {u"\"open", "258:open "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tokens);
    EXPECT_EQ(tokens_of(c.text), c.tokens);
  }
}

TEST(LexerTest, LinesCountInSpaceCommentsAndStrings) {
  lexer l(3);
  l.start(u"a\n/*\n*/\"\n\"\nb");
  while (l.next() != t_eof) {
  }
  EXPECT_EQ(l.line(), 7);
}

TEST(LexerTest, UnknownCharacter) {
  lexer l(0);
  l.start(u"a ~");
  l.next();
  EXPECT_EQ(l.error(), nullptr);
  // An unknown character ends the tokens just as the end of the text does, so a caller has to look
  // at error() to tell the two apart.
  EXPECT_EQ(l.next(), t_eof);
  ASSERT_NE(l.error(), nullptr);
  EXPECT_EQ(l.error()->code, 1);
  EXPECT_STREQ(l.error()->message.c_str(), "unknown character with code 0x7e");
  EXPECT_EQ(l.next(), t_eof) << "nothing after the error is read";
}

TEST(LexerTest, TokenNames) {
  char16_t buffer[2];
  EXPECT_TRUE(wchars(token_name(t_eof, buffer)) == wchars(u"<eof>"));
  EXPECT_TRUE(wchars(token_name('(', buffer)) == wchars(u"("));
  // 259 and 273 are numbers without a token name; they get a placeholder rather than a null.
  EXPECT_TRUE(wchars(token_name(259, buffer)) == wchars(u"<?>"));
  EXPECT_TRUE(wchars(token_name(273, buffer)) == wchars(u"<?>"));
  EXPECT_TRUE(wchars(token_name(t_function, buffer)) == wchars(u"@("));
}

}  // namespace
}  // namespace tool::eval
