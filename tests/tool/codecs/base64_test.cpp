/*
 * Checks the base64 encoder and decoder against known vectors, then against each other. Small
 * helpers wrap both calls in std::string, so that cases with embedded zero bytes compare by
 * length. The encoder breaks its output into lines and the decoder skips those breaks, which the
 * last round trip relies on.
 */
#include "tool/codecs/base64.h"

#include <gtest/gtest.h>

#include <string>

#include "tool/containers/array.h"

namespace {

std::string encode(const std::string& in) {
  tool::array<char> out;
  tool::base64_encode(tool::bytes(reinterpret_cast<const uint8_t*>(in.data()), in.size()), out);
  // Empty input may leave out without a buffer, and a std::string must not be built from a null
  // pointer.
  return std::string(out.data() ? out.data() : "", out.length());
}

TEST(Base64, rfc4648_vectors) {
  struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"\xFB\xFF", "+/8="},
  };
  for (const auto& c : cases) EXPECT_EQ(encode(c.in), c.out) << "input \"" << c.in << "\"";
}

TEST(Base64, line_feed_after_every_80_characters_of_whole_groups) {
  std::string sixty(60, 'a');
  std::string line = encode(sixty);
  // 60 bytes make 20 groups of 4 characters: 80, plus the line feed.
  ASSERT_EQ(line.size(), 81u);
  EXPECT_EQ(line.back(), '\n') << "input a multiple of 60: ends with a line feed";

  std::string more = encode(sixty + "a");
  ASSERT_EQ(more.size(), 85u);
  EXPECT_EQ(more.substr(0, 81), line);
  EXPECT_EQ(more.substr(81), "YQ==") << "no line feed after a padded group";

  std::string long_text = encode(std::string(150, 'x'));
  // 150 bytes give 200 characters. The feeds follow characters 80 and 160, and the first one
  // shifts the second to index 161.
  EXPECT_EQ(long_text.size(), 200u + 2);
  EXPECT_EQ(long_text[80], '\n');
  EXPECT_EQ(long_text[161], '\n');
}

std::string decode_base64(const char* text) {
  tool::array<uint8_t> out;
  tool::base64_decode(text, out);
  return std::string(reinterpret_cast<const char*>(out.data()), out.length());
}

TEST(Base64, DecodesSkippingWhatIsNotInTheAlphabet) {
  // Leftover bits short of a byte are dropped: "Zm9vY" ends in 6 spare bits and gives "foo", while
  // "Zg" has 12 and gives "f" without padding.
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},          {"Zg==", "f"},           {"Zm8=", "fo"},       {"Zm9vYmFy", "foobar"},
      {"+/8=", "\xFB\xFF"}, {"Zm9v\r\nYm Fy", "foobar"}, {"Zm9vY", "foo"}, {"Z", ""},
      {"=Zg", "f"},      {"-_*", ""},
  };
  for (auto [in, expected] : cases) EXPECT_EQ(decode_base64(in), expected) << "input \"" << in << "\"";
  std::string all(256, '\0');
  for (int i = 0; i < 256; ++i) all[size_t(i)] = char(i);
  tool::array<char> text;
  tool::base64_encode(tool::bytes(reinterpret_cast<const uint8_t*>(all.data()), all.size()), text);
  // The decoder takes a C string, so the encoder's counted output needs a terminator first.
  text.push('\0');
  EXPECT_EQ(decode_base64(text.data()), all) << "what the encoder wrote, line feeds included";
}

}  // namespace
