// The character data behind the bidirectional analysis: FriBidi 1.0.8 carries Unicode 10's
// bidirectional classes and bracket pairs, Unicode's conformance files are of Unicode 15.
// Every character whose class or bracket type differs is pinned, range by range, in
// fixtures/bidi_class_differences.txt, so that a newer FriBidi shows here; one case through
// the analyzer shows what such a difference does to levels.
#include <fribidi.h>
#include <unicode/uchar.h>

#include <cstdio>
#include <map>

#include "winapi/dwrite/analysis_fixture.h"

using namespace dwrite_test;

namespace {

// FriBidi's class as ICU's enumeration.
int icu_class(FriBidiCharType t) {
  static const std::map<FriBidiCharType, int> classes{
      {FRIBIDI_TYPE_LTR, U_LEFT_TO_RIGHT},       {FRIBIDI_TYPE_RTL, U_RIGHT_TO_LEFT},
      {FRIBIDI_TYPE_AL, U_RIGHT_TO_LEFT_ARABIC}, {FRIBIDI_TYPE_EN, U_EUROPEAN_NUMBER},
      {FRIBIDI_TYPE_ES, U_EUROPEAN_NUMBER_SEPARATOR}, {FRIBIDI_TYPE_ET, U_EUROPEAN_NUMBER_TERMINATOR},
      {FRIBIDI_TYPE_AN, U_ARABIC_NUMBER},        {FRIBIDI_TYPE_CS, U_COMMON_NUMBER_SEPARATOR},
      {FRIBIDI_TYPE_NSM, U_DIR_NON_SPACING_MARK}, {FRIBIDI_TYPE_BN, U_BOUNDARY_NEUTRAL},
      {FRIBIDI_TYPE_BS, U_BLOCK_SEPARATOR},      {FRIBIDI_TYPE_SS, U_SEGMENT_SEPARATOR},
      {FRIBIDI_TYPE_WS, U_WHITE_SPACE_NEUTRAL},  {FRIBIDI_TYPE_ON, U_OTHER_NEUTRAL},
      {FRIBIDI_TYPE_LRE, U_LEFT_TO_RIGHT_EMBEDDING}, {FRIBIDI_TYPE_LRO, U_LEFT_TO_RIGHT_OVERRIDE},
      {FRIBIDI_TYPE_RLE, U_RIGHT_TO_LEFT_EMBEDDING}, {FRIBIDI_TYPE_RLO, U_RIGHT_TO_LEFT_OVERRIDE},
      {FRIBIDI_TYPE_PDF, U_POP_DIRECTIONAL_FORMAT}, {FRIBIDI_TYPE_LRI, U_LEFT_TO_RIGHT_ISOLATE},
      {FRIBIDI_TYPE_RLI, U_RIGHT_TO_LEFT_ISOLATE}, {FRIBIDI_TYPE_FSI, U_FIRST_STRONG_ISOLATE},
      {FRIBIDI_TYPE_PDI, U_POP_DIRECTIONAL_ISOLATE}};
  auto it = classes.find(t);
  return it == classes.end() ? -1 : it->second;
}

const char* bidi_class_name(int c) {
  const char* name = u_getPropertyValueName(UCHAR_BIDI_CLASS, c, U_SHORT_PROPERTY_NAME);
  return name ? name : "?";
}

int fribidi_bracket(char32_t c) {
  FriBidiChar ch = c;
  FriBidiCharType type = fribidi_get_bidi_type(c);
  FriBidiBracketType bracket = FRIBIDI_NO_BRACKET;
  fribidi_get_bracket_types(&ch, 1, &type, &bracket);
  if (bracket == FRIBIDI_NO_BRACKET) return U_BPT_NONE;
  return FRIBIDI_IS_BRACKET_OPEN(bracket) ? U_BPT_OPEN : U_BPT_CLOSE;
}

// "range A..B: class X here, Y in Unicode 15" and "bracket C: ..." lines of every difference.
std::string class_differences() {
  std::string out;
  char line[160];
  auto differs = [](char32_t c) { return icu_class(fribidi_get_bidi_type(c)) != u_charDirection(UChar32(c)); };
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    if (!differs(c)) continue;
    int ours = icu_class(fribidi_get_bidi_type(c)), theirs = u_charDirection(UChar32(c));
    char32_t last = c;
    while (last < 0x10FFFF && differs(last + 1) && icu_class(fribidi_get_bidi_type(last + 1)) == ours &&
           u_charDirection(UChar32(last + 1)) == theirs)
      ++last;
    std::snprintf(line, sizeof line, "range %04X..%04X: %s, Unicode 15 %s\n", unsigned(c), unsigned(last),
                  bidi_class_name(ours), bidi_class_name(theirs));
    out += line;
    c = last;
  }
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    int theirs = u_getIntPropertyValue(UChar32(c), UCHAR_BIDI_PAIRED_BRACKET_TYPE);
    if (fribidi_bracket(c) == theirs) continue;
    std::snprintf(line, sizeof line, "bracket %04X: %s, Unicode 15 %s\n", unsigned(c),
                  fribidi_bracket(c) == U_BPT_NONE ? "none" : "paired", theirs == U_BPT_NONE ? "none" : "paired");
    out += line;
  }
  return out;
}

TEST(BidiClasses, DifferFromUnicode15OnlyWherePinned) {
  std::istringstream fixture(read_file(test_source_path("winapi/dwrite/fixtures/bidi_class_differences.txt")));
  std::string pinned;
  for (std::string l; std::getline(fixture, l);)
    if (l.rfind("range ", 0) == 0 || l.rfind("bracket ", 0) == 0) pinned += l + "\n";
  EXPECT_EQ(class_differences(), pinned);
}

TEST(BidiClasses, OfUnicode10DecideTheLevels) {
  // U+1734 was a non-spacing mark until Unicode 14 made it a spacing (left-to-right) sign:
  // after a Hebrew letter it still takes the letter's level here, where Unicode 15 says 0.
  std::u16string text = u"\u05D0\u1734";
  winapi_testing::analysis_recorder r(text);
  analyze(&IDWriteTextAnalyzer::AnalyzeBidi, r);
  EXPECT_EQ(levels(r.resolved_levels), "11");
}

}  // namespace
