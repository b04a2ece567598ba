// Every RFC 8259 document of strings, integers, booleans, null, arrays and objects survives
// text -> value -> text -> value, and the second text is stable.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "tool/value/json.h"
#include "tool/value/value.h"
#include "value_test_helpers.h"

namespace {

using value_test::narrow;

using tool::value;
using tool::wchars;
namespace xjson = tool::xjson;

// ASSERT_FALSE returns from this helper alone, so after a parse failure the calling loop still
// goes on to its next document. The parser reports failure as an error string value whose
// characters are the message.
void expect_round_trip(const std::u16string& text) {
  wchars in(text.data(), text.size());
  value first = xjson::parse(in);
  ASSERT_FALSE(first.is_error_string()) << narrow(in) << ": " << narrow(first.get_chars());
  tool::ustring written = xjson::emit(first);
  wchars again = written.to_slice();
  value second = xjson::parse(again);
  EXPECT_TRUE(first.equals(second)) << narrow(in) << "\nwritten as\n" << narrow(written);
  // Equal values could still be written in two ways, so the texts are compared as well.
  EXPECT_EQ(xjson::emit(second), written.to_slice()) << narrow(in);
}

TEST(JsonRoundtrip, documents) {
  const char16_t* documents[] = {
      u"null",
      u"true",
      u"[]",
      u"{}",
      u"\"\"",
      u"0",
      u"-0",
      u"[2147483647, -2147483648, 2147483648, 4294967295, 4294967296, -2147483649]",
      u"[9223372036854775807, -9223372036854775808, 9223372036854775808, 18446744073709551615]",
      u"[18446744073709551616, -18446744073709551617, 123456789012345678901234567890123456789]",
      u"{\"a\": [1, \"x\", true, null, {\"b\": {}}], \"c\": [[[]]]}",
      u"\"quote \\\" backslash \\\\ slash \\/ controls \\b\\f\\n\\r\\t \\u0001 \\u001F\"",
      u"\"unicode \\u00e9 \u00e9 \\ud83d\\ude00 \U0001F600 lone \\ud800 \\udc00 end\"",
      u"{\"dup\": 1, \"dup\": 2}",
      u"{\"\": \"empty key\", \"k\\u0000\": \"nul in key\"}",
      u" \t\r\n[ 1 ,\n 2 ] \r\n",
      u"{\"nested\": {\"deeper\": {\"deepest\": [1, {\"x\": [true, false]}]}}}",
  };
  // The conversion to std::u16string ends at the first NUL, so a NUL can appear in the table only
  // in its escaped form.
  for (const char16_t* d : documents) expect_round_trip(d);
}

// Random documents in RFC 8259 form, with random white space.
class document_generator {
public:
  // One seed gives one sequence within a standard library; uniform_int_distribution may map the
  // same engine output differently in another.
  explicit document_generator(uint32_t seed) : random_(seed) {}

  std::u16string document() {
    std::u16string out;
    element(out, 0);
    return out;
  }

private:
  // Gives 0 to n - 1, so n must be at least 1. Each call advances random_, so adding or reordering
  // calls changes all later documents.
  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

  // Each further character has a one in four chance, so most calls add nothing.
  void space(std::u16string& out) {
    static const char16_t spaces[] = u" \t\r\n";
    while (below(4) == 0) out += spaces[below(4)];
  }

  // From depth 5 on, below(5) can reach only the scalar cases 0 to 4, which ends the recursion: at
  // most five containers nest. Above that, integers and arrays each take two of the eight cases
  // and objects one.
  void element(std::u16string& out, int depth) {
    space(out);
    switch (depth < 5 ? below(8) : below(5)) {
      case 0: out += below(2) ? u"true" : u"false"; break;
      case 1: out += u"null"; break;
      case 2:
      case 3: integer(out); break;
      case 4: string(out); break;
      case 5:
      case 6: {
        out += u'[';
        int n = below(5);
        for (int i = 0; i < n; ++i) {
          if (i) out += u',';
          element(out, depth + 1);
        }
        space(out);
        out += u']';
        break;
      }
      // Keys are not made unique, so an object may repeat one, the empty key included.
      default: {
        out += u'{';
        int n = below(5);
        for (int i = 0; i < n; ++i) {
          if (i) out += u',';
          space(out);
          string(out);
          space(out);
          out += u':';
          element(out, depth + 1);
        }
        space(out);
        out += u'}';
      }
    }
    space(out);
  }

  void integer(std::u16string& out) {
    std::string digits;
    switch (below(4)) {
      case 0: digits = std::to_string(below(2001) - 1000); break;
      case 1: digits = std::to_string(int64_t(std::uniform_int_distribution<int64_t>(INT32_MIN, UINT32_MAX)(random_))); break;
      case 2: digits = std::to_string(std::uniform_int_distribution<int64_t>(INT64_MIN, INT64_MAX)(random_)); break;
      default:
        // One leading digit plus 19 to 48 more gives 20 to 49 digits, which is always outside the
        // int64 range. The first digit is never 0 because JSON forbids leading zeros.
        digits = below(2) ? "-" : "";
        digits += char('1' + below(9));
        for (int n = 19 + below(30); n > 0; --n) digits += char('0' + below(10));
    }
    out.append(digits.begin(), digits.end());
  }

  void string(std::u16string& out) {
    static const char16_t hex[] = u"0123456789abcdef";
    out += u'"';
    for (int n = below(12); n > 0; --n) {
      char16_t c;
      switch (below(6)) {
        case 0: c = char16_t(below(32)); break;               // controls
        case 1: c = below(2) ? u'"' : u'\\'; break;
        case 2: c = char16_t(0xD800 + below(0x800)); break;   // surrogates, paired or not
        case 3: c = char16_t(0x80 + below(0xD800 - 0x80)); break;
        default: c = char16_t(0x20 + below(0x5F)); break;
      }
      // Controls, quotes and backslashes must be escaped to keep the document valid. Surrogates
      // are always escaped too, and of the rest about one in eight, so both spellings occur.
      if (c < 32 || c == u'"' || c == u'\\' || (c >= 0xD800 && c < 0xE000) || below(8) == 0) {
        out += u"\\u";
        for (int shift = 12; shift >= 0; shift -= 4) out += hex[(c >> shift) & 15];
      } else {
        out += c;
      }
    }
    out += u'"';
  }

  std::mt19937 random_;
};

// One generator serves the whole loop, so document i depends on all those before it and cannot be
// made alone. The trace gives its index on failure.
TEST(JsonRoundtrip, random_documents) {
  document_generator generate(20240517);
  for (int i = 0; i < 400; ++i) {
    std::u16string d = generate.document();
    SCOPED_TRACE("document " + std::to_string(i));
    expect_round_trip(d);
  }
}

}  // namespace
