// The system collection under the tests' fontconfig configuration: exactly its families in
// name order, names found with letter case ignored and through the metric aliases, the
// nearest face for a weight, stretch and style (with simulations where a face is missing),
// and the characters a face maps; the fonts read on a thread of their own (first questions
// from several threads at once, a program that ends before asking any); and the system's own
// configuration, loaded as the engine loads it, against fontconfig's loader.
#include <cstdlib>
#include <thread>
#include <vector>

#include "winapi/dwrite/dwrite_fixture.h"
#include "support/thread_count.h"
#include "winapi_testing.h"

using namespace dwrite_test;

namespace {

// The names are compared as one whole list, so a family added to or taken from the test
// configuration fails here. The nine names also stand behind the count of 9 that
// first_questions_at_once expects.
TEST(SystemFonts, HoldsTheTestConfigurationsFamiliesInNameOrder) {
  auto fonts = system_fonts();
  std::vector<std::u16string> names;
  for (UINT32 i = 0; i < fonts->GetFontFamilyCount(); ++i) {
    ptr<IDWriteFontFamily> family;
    ASSERT_EQ(fonts->GetFontFamily(i, family.out()), S_OK);
    names.push_back(english_name(family.get()));
  }
  std::vector<std::u16string> expected{u"DejaVu Sans",     u"DejaVu Sans Mono", u"DejaVu Serif",    u"Droid Sans Fallback",
                                       u"Liberation Mono", u"Liberation Sans",  u"Liberation Serif", u"Noto Color Emoji", u"Symbola"};
  EXPECT_EQ(names, expected);
  // With nine families the valid indices are 0 to 8, so asking for 9 tries the first one past the
  // end.
  ptr<IDWriteFontFamily> none;
  EXPECT_EQ(fonts->GetFontFamily(UINT32(names.size()), none.out()), E_INVALIDARG);
}

TEST(SystemFonts, FindsNamesIgnoringCaseExactlyAndThroughMetricAliases) {
  auto fonts = system_fonts();
  struct {
    const char16_t* asked;
    const char16_t* found;  // null: not found
  } cases[] = {{u"DejaVu Sans", u"DejaVu Sans"},
               {u"dejavu SANS", u"DejaVu Sans"},
               {u"DejaVu", nullptr},
               {u"DejaVu Sans ", nullptr},
               {u"Arial", u"Liberation Sans"},
               {u"arial", u"Liberation Sans"},
               {u"Times New Roman", u"Liberation Serif"},
               {u"Courier New", u"Liberation Mono"},
               {u"Segoe UI", nullptr},
               {u"", nullptr}};
  // A name that is not found is no failure: the call still answers S_OK, and only the two out
  // values tell the cases apart.
  for (const auto& c : cases) {
    SCOPED_TRACE(winapi_test::narrow(c.asked));
    // Both out values start wrong on purpose. An untouched TRUE or 7 would fail the names not
    // found, and 7 is the place of Noto Color Emoji in the order above, which no case expects.
    UINT32 index = 7;
    BOOL exists = TRUE;
    ASSERT_EQ(fonts->FindFamilyName(c.asked, &index, &exists), S_OK);
    EXPECT_EQ(exists != FALSE, c.found != nullptr);
    if (!c.found) {
      EXPECT_EQ(index, UINT32(-1));
      continue;
    }
    ptr<IDWriteFontFamily> family;
    // The index is checked by the family it leads to, so "Arial" passes only if its index opens
    // the family named Liberation Sans.
    ASSERT_EQ(fonts->GetFontFamily(index, family.out()), S_OK);
    EXPECT_EQ(winapi_test::narrow(english_name(family.get())), winapi_test::narrow(c.found));
  }
}

TEST(SystemFonts, MatchesTheNearestFace) {
  // The first three fields are the request, the last three what the chosen font must report.
  // Weight 600 goes up to 700, while 300 and 450 both end at 400. An oblique request met by a real
  // italic needs no simulation. Where only an upright or regular face serves, the simulation says
  // what is added: the bold Droid Sans Fallback still reports weight 400.
  struct {
    const char16_t* family;
    DWRITE_FONT_WEIGHT weight;
    DWRITE_FONT_STYLE style;
    DWRITE_FONT_WEIGHT got_weight;
    DWRITE_FONT_STYLE got_style;
    DWRITE_FONT_SIMULATIONS simulations;
  } cases[] = {
      {u"DejaVu Sans", DWRITE_FONT_WEIGHT_BOLD, DWRITE_FONT_STYLE_NORMAL, DWRITE_FONT_WEIGHT_BOLD,
       DWRITE_FONT_STYLE_NORMAL, DWRITE_FONT_SIMULATIONS_NONE},
      {u"DejaVu Sans", DWRITE_FONT_WEIGHT_SEMI_BOLD, DWRITE_FONT_STYLE_NORMAL, DWRITE_FONT_WEIGHT_BOLD,
       DWRITE_FONT_STYLE_NORMAL, DWRITE_FONT_SIMULATIONS_NONE},
      {u"DejaVu Sans", DWRITE_FONT_WEIGHT_LIGHT, DWRITE_FONT_STYLE_NORMAL, DWRITE_FONT_WEIGHT_NORMAL,
       DWRITE_FONT_STYLE_NORMAL, DWRITE_FONT_SIMULATIONS_NONE},
      {u"Liberation Sans", DWRITE_FONT_WEIGHT(450), DWRITE_FONT_STYLE_NORMAL, DWRITE_FONT_WEIGHT_NORMAL,
       DWRITE_FONT_STYLE_NORMAL, DWRITE_FONT_SIMULATIONS_NONE},
      {u"Liberation Serif", DWRITE_FONT_WEIGHT_NORMAL, DWRITE_FONT_STYLE_ITALIC, DWRITE_FONT_WEIGHT_NORMAL,
       DWRITE_FONT_STYLE_ITALIC, DWRITE_FONT_SIMULATIONS_NONE},
      {u"Liberation Serif", DWRITE_FONT_WEIGHT_BOLD, DWRITE_FONT_STYLE_OBLIQUE, DWRITE_FONT_WEIGHT_BOLD,
       DWRITE_FONT_STYLE_ITALIC, DWRITE_FONT_SIMULATIONS_NONE},
      {u"DejaVu Sans", DWRITE_FONT_WEIGHT_NORMAL, DWRITE_FONT_STYLE_ITALIC, DWRITE_FONT_WEIGHT_NORMAL,
       DWRITE_FONT_STYLE_OBLIQUE, DWRITE_FONT_SIMULATIONS_OBLIQUE},
      {u"Droid Sans Fallback", DWRITE_FONT_WEIGHT_BOLD, DWRITE_FONT_STYLE_NORMAL, DWRITE_FONT_WEIGHT_NORMAL,
       DWRITE_FONT_STYLE_NORMAL, DWRITE_FONT_SIMULATIONS_BOLD},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << winapi_test::narrow(c.family) << " " << c.weight << " " << c.style);
    ptr<IDWriteFont> f = font(c.family, c.weight, c.style);
    // The font is used through its pointer below, so a missing one has to end the test here.
    ASSERT_TRUE(f);
    EXPECT_EQ(f->GetWeight(), c.got_weight);
    EXPECT_EQ(f->GetStyle(), c.got_style);
    EXPECT_EQ(f->GetSimulations(), c.simulations);
    EXPECT_EQ(f->GetStretch(), DWRITE_FONT_STRETCH_NORMAL);
  }
}

TEST(SystemFonts, CharactersComeFromTheFacesCharacterMap) {
  ptr<IDWriteFont> sans = font(u"DejaVu Sans"), han = font(u"Droid Sans Fallback");
  BOOL has = FALSE;
  EXPECT_EQ(sans->HasCharacter(u'A', &has), S_OK);
  EXPECT_TRUE(has);
  // The flag is still TRUE from the question before, so this passes only if the call writes FALSE.
  EXPECT_EQ(sans->HasCharacter(0x4E2D, &has), S_OK);
  EXPECT_FALSE(has) << "no Han in DejaVu Sans";
  EXPECT_EQ(han->HasCharacter(0x4E2D, &has), S_OK);
  EXPECT_TRUE(has);
  // 0x110000 is one past the last Unicode code point, 0x10FFFF. It is answered as a character the
  // face lacks, not as a bad argument.
  EXPECT_EQ(sans->HasCharacter(0x110000, &has), S_OK);
  EXPECT_FALSE(has);

  ptr<IDWriteFont1> ranged;
  ASSERT_EQ(han->QueryInterface(IID_IDWriteFont1, ranged.out_void()), S_OK);
  UINT32 count = 0;
  DWRITE_UNICODE_RANGE one;
  // Room for one range is too little, yet the call must still report how many there are. That
  // count sizes the vector for the second call.
  EXPECT_EQ(ranged->GetUnicodeRanges(1, &one, &count), E_NOT_SUFFICIENT_BUFFER);
  ASSERT_GT(count, 1u);
  std::vector<DWRITE_UNICODE_RANGE> ranges(count);
  ASSERT_EQ(ranged->GetUnicodeRanges(count, ranges.data(), &count), S_OK);
  bool covered = false;
  for (size_t i = 0; i < ranges.size(); ++i) {
    EXPECT_LE(ranges[i].first, ranges[i].last);
    if (i) {
      // Ranges that touch have to be joined: after one ending at 0x7E the next may start at 0x80
      // at the earliest, since 0x7F would have extended the first.
      EXPECT_GT(ranges[i].first, ranges[i - 1].last + 1) << "ascending and merged";
    }
    // This is the character HasCharacter found in the same font, so the two answers are held to
    // agree.
    covered |= ranges[i].first <= 0x4E2D && 0x4E2D <= ranges[i].last;
  }
  EXPECT_TRUE(covered);
}

TEST(SystemFonts, FamilyNamesByLocale) {
  auto fonts = system_fonts();
  UINT32 index;
  BOOL exists;
  ASSERT_EQ(fonts->FindFamilyName(u"Liberation Serif", &index, &exists), S_OK);
  ptr<IDWriteFontFamily> family;
  ASSERT_EQ(fonts->GetFontFamily(index, family.out()), S_OK);
  ptr<IDWriteLocalizedStrings> names;
  ASSERT_EQ(family->GetFamilyNames(names.out()), S_OK);
  UINT32 at;
  // The locale is asked in capitals, so it is found only if letter case is ignored.
  ASSERT_EQ(names->FindLocaleName(u"EN-US", &at, &exists), S_OK);
  EXPECT_TRUE(exists);
  // "Liberation Serif" takes 16 characters and a terminator, so four places cannot hold it.
  char16_t small[4];
  EXPECT_EQ(names->GetString(at, small, 4), E_NOT_SUFFICIENT_BUFFER);
  // An unknown locale is answered like an unknown family: S_OK, with the flag turned from TRUE to
  // FALSE.
  EXPECT_EQ(names->FindLocaleName(u"xx-yy", &at, &exists), S_OK);
  EXPECT_FALSE(exists);
}

// In a fresh process: threads that ask their first questions at once all get the whole
// collection; 0 when they do.
int first_questions_at_once() {
  // The collection is fetched once, before the threads start, so they share it and their calls are
  // the first questions put to it.
  auto fonts = system_fonts();
  // Each thread writes only its own slot, and the slots are read after the joins, so no lock is
  // needed.
  UINT32 counts[4] = {}, arial[4] = {};
  std::vector<std::thread> askers;
  for (int i = 0; i < 4; ++i)
    askers.emplace_back([&, i] {
      BOOL exists = FALSE;
      fonts->FindFamilyName(u"Arial", &arial[i], &exists);
      counts[i] = fonts->GetFontFamilyCount();
    });
  for (std::thread& t : askers) t.join();
  // The result 1 to 4 names the first thread with a wrong answer. Comparing with slot 0 alone
  // would accept four equal misses, hence the check against UINT32(-1).
  for (int i = 0; i < 4; ++i)
    if (counts[i] != 9 || arial[i] != arial[0] || arial[i] == UINT32(-1)) return 1 + i;
  return 0;
}

// Kept outside the function because the exit handler is a plain function pointer and cannot
// capture a local.
size_t threads_before_reading = 0;

// In a fresh process that ends while its fonts are read: the reader is gone by the time the
// exit handlers registered before it run.
[[noreturn]] void exit_while_reading() {
  // Counted before the factory exists, so the reader is not part of the number the handler
  // compares with.
  threads_before_reading = test_support::thread_count();
  // Exit handlers run in reverse order of registration, so this one must be registered before
  // factory() to run after any registered there. It ends the process with the verdict, replacing
  // the 2 passed to exit below.
  std::atexit([] { std::_Exit(test_support::thread_count() == threads_before_reading ? 0 : 1); });
  factory();
  std::exit(2);
}

TEST(SystemFonts, AreReadAheadOfTheFirstQuestion) {
  // The "threadsafe" style runs the test program anew for each death test, which gives each child
  // a process where no font has been asked for yet.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::_Exit(first_questions_at_once()), testing::ExitedWithCode(0), "");
  // This child must leave through std::exit, since _Exit would skip the handlers under test.
  EXPECT_EXIT(exit_while_reading(), testing::ExitedWithCode(0), "");
}

TEST(SystemFontConfiguration, SubstitutesAndMatchesAsFontconfigsOwnLoader) {
  for (const char* family : {"sans-serif", "serif", "monospace", "Arial", "Times New Roman", "Courier New",
                             "Segoe UI", "Helvetica", "emoji", "no such family"}) {
    std::vector<std::string> ours = winapi_testing::system_configuration_match(family, true);
    // Two empty lists would compare equal below, so an empty answer is ruled out first.
    EXPECT_FALSE(ours.empty()) << family;
    EXPECT_EQ(ours, winapi_testing::system_configuration_match(family, false)) << family;
  }
}

}  // namespace
