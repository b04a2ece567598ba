/*
 * Checks the resolver that turns an entity's name or number, given without its ampersand and
 * semicolon, into a code point. Chosen cases cover the number syntax and failures, then each table
 * row is looked up through the same resolver.
 */
#include "tool/unicode/html_entities.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tool/unicode/html_entity_table.h"

namespace tool {
namespace {

// Failures have three answers: '?' for input shorter than two characters, 0 for unknown names and
// malformed or too large numbers, and 0xFFFD for NUL and surrogates. Names are case-sensitive and
// must match whole, so "eur" and "euros" both miss "euro".
TEST(HtmlEntities, Resolve) {
  struct Case {
    const char* name;
    char32_t code;
  } cases[] = {
      {"#150", 0x2013},    {"#128", 0},       {"#136", 0},        {"#129", 0},          {"#159", 0x178},
      {"#127", 0x7F},      {"#160", 0xA0},    {"euro", 0x20AC},   {"a", '?'},           {"", '?'},
      {"#", '?'},          {"#x41", 'A'},     {"#X41", 0},        {"#x", 0},            {"#xZ", 0},
      {"#65", 'A'},        {"#65a", 0},       {"#0065", 'A'},     {"#x1F600", 0x1F600}, {"#x10FFFF", 0x10FFFF},
      {"#x110000", 0},     {"#99999999999999999999", 0},          {"amp", '&'},         {"lt", '<'},
      {"nbsp", 0xA0},      {"AElig", 0xC6},   {"aelig", 0xE6},    {"Aelig", 0},         {"thetasym", 0x3D1},
      {"zwnj", 0x200C},    {"apos", '\''},    {"epsi", 0x3B5},    {"hyphen", 0xAD},     {"phiv", 0x3D5},
      {"eur", 0},          {"euros", 0},      {"quot", '"'},      {"yuml", 0xFF},       {"thetasymx", 0},
      // NUL and surrogates never reach text.
      {"#0", 0xFFFD},      {"#x0", 0xFFFD},   {"#00", 0xFFFD},    {"#xD800", 0xFFFD},   {"#xDFFF", 0xFFFD},
      {"#55296", 0xFFFD},  {"#xD7FF", 0xD7FF}, {"#xE000", 0xE000},
  };
  for (const Case& k : cases) EXPECT_EQ(uint32_t(parse_html_entity(chars(k.name))), uint32_t(k.code)) << k.name;
}

TEST(HtmlEntities, TableIsTheHtml401SetPlusFour) {
  EXPECT_EQ(html_entity_table::entity_count, 256u);
  for (size_t i = 0; i < html_entity_table::entity_count; ++i) {
    const char* name = html_entity_table::entities[i].name;
    EXPECT_LE(std::strlen(name), 8u) << name;
    EXPECT_EQ(uint32_t(parse_html_entity(chars(name))), uint32_t(html_entity_table::entities[i].code)) << name;
    if (i > 0) {
      // Order is by byte value, with capitals before small letters, so "AElig" precedes "aelig";
      // strict order also excludes duplicate names.
      EXPECT_LT(std::strcmp(html_entity_table::entities[i - 1].name, name), 0) << name;
    }
  }
}

}  // namespace
}  // namespace tool
