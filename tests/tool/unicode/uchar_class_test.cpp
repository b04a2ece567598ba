/*
 * Checks character classes at each level: membership in a single class, the range tables, the pair
 * of 32-bit masks, the cached masks, and the space, letter and digit predicates. Class n is bit n
 * of the first mask when n is below 32, and bit n - 32 of the second otherwise. The uncached masks
 * serve as the reference for the cached ones, on one thread and then on four.
 */
#include "tool/unicode/uchar_class.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "tool/unicode/uchar_tables.h"

namespace tool {
namespace {

// Asks about each class in turn, so the result is ascending and the expected lists must be written
// in that order too.
std::vector<int> classes_of(char32_t c) {
  std::vector<int> out;
  for (int n = 0; n < uchar_class_count; ++n)
    if (char_in_class(c, uchar_class(n))) out.push_back(n);
  return out;
}

// A character usually belongs to several classes at once, and the whole list is compared, so an
// extra class fails just like a lost one.
TEST(UcharClass, ClassesOfCodePoints) {
  struct Case {
    char32_t c;
    std::vector<int> classes;
  } cases[] = {
      {U'A', {14, 28, 46, 50}},
      {0x00C0, {14, 28, 39, 46, 50}},
      {0x1F600, {11, 28}},           // unassigned in 5.1.0: default bidi class only
      {U'a', {15, 28, 46, 50}},
      {U'5', {3, 30, 46}},
      {U' ', {6, 37, 46}},
      {0x180E, {6, 37, 46}},         // Mongolian vowel separator still a space here
      {U'\t', {9, 36, 46}},
      {U'\n', {9, 35, 46}},
      {0x2028, {7, 37, 46}},
      {0x200B, {10, 38, 46}},        // zero width space: BN
      {0x05D0, {18, 29, 46}},        // Hebrew alef
      {0x0627, {18, 46, 49}},        // Arabic alef
      {0x0660, {3, 33, 46}},         // Arabic-indic zero
      {0x05FF, {29}},                // unassigned in the Hebrew block defaults to R
      {0x07BF, {49}},                // unassigned, defaults to AL
      {0x0301, {0, 46}},             // combining acute: NSM has no class
      {0x212B, {14, 28, 39, 46, 50}},// Angstrom sign: a singleton decomposition
      {0xAC00, {18, 28, 39, 46}},    // Hangul syllable
      {0x01C5, {16, 28, 46, 50}},
      {0x00AB, {38, 46, 47}},        // Pi
      {0xE000, {12, 28, 46}},
      {0x20AC, {25, 32, 46}},
      {0x10FFFF, {11, 28}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "U+" << std::hex << uint32_t(k.c));
    EXPECT_EQ(classes_of(k.c), k.classes);
  }
}

TEST(UcharClass, TablesAreSortedDisjointRanges) {
  for (int n = 0; n < uchar_class_count; ++n) {
    SCOPED_TRACE(n);
    // The ranges of class n run from class_range_starts[n] up to, but not including,
    // class_range_starts[n + 1], so the starts array needs one entry more than there are classes.
    for (uint32_t i = uchar_tables::class_range_starts[n]; i < uchar_tables::class_range_starts[n + 1]; ++i) {
      const auto& r = uchar_tables::class_ranges[i];
      EXPECT_LE(r.first, r.last);
      EXPECT_LE(r.last, char32_t(0x10FFFF));
      if (i > uchar_tables::class_range_starts[n]) {
        // Ranges that touch must be merged, not just kept apart: after a range ending at 5, the
        // next may start at 7 but not at 6.
        EXPECT_GT(r.first, uchar_tables::class_ranges[i - 1].last + 1);
      }
    }
  }
  // These classes have no ranges: both of their bounds are the same index.
  for (int n : {13, 40, 41, 42, 43, 44, 45})
    EXPECT_EQ(uchar_tables::class_range_starts[n], uchar_tables::class_range_starts[n + 1]) << "class " << n;
}

TEST(UcharClass, MasksAndCacheAgree) {
  // The step of 7 keeps the run short, and being odd it still reaches every combination of low
  // bits.
  for (char32_t c = 0; c < 0x3100; c += 7) {
    uint32_t m1 = 0, m2 = 0;
    bool any = char_class_masks(c, m1, m2);
    uchar_masks cached = char_classes(c);
    ASSERT_EQ(cached.first, m1) << "U+" << std::hex << uint32_t(c);
    ASSERT_EQ(cached.second, m2) << "U+" << std::hex << uint32_t(c);
    // The returned flag must say whether either mask has a bit set.
    ASSERT_EQ(any, !cached.empty());
  }
  uint32_t m1 = 0, m2 = 0;
  EXPECT_TRUE(char_class_masks(U'A', m1, m2));
  // U'A' is in classes 14, 28, 46 and 50; the last two become bits 14 and 18 of the second mask.
  EXPECT_EQ(m1, (1u << 14) | (1u << 28));
  EXPECT_EQ(m2, (1u << (46 - 32)) | (1u << (50 - 32)));
}

TEST(UcharClass, HasClass) {
  constexpr uchar_masks letters_digits = class_masks({uchar_class::decimal_digit, uchar_class::upper_letter,
                                                      uchar_class::lower_letter, uchar_class::title_letter,
                                                      uchar_class::modifier_letter, uchar_class::other_letter});
  // 0x1F shifted by 14 sets bits 14 to 18, the five letter classes, and bit 3 is the decimal
  // digit.
  EXPECT_EQ(letters_digits.first, (1u << 3) | (0x1Fu << 14));
  EXPECT_TRUE(char_has_class(U'x', letters_digits));
  EXPECT_TRUE(char_has_class(0x0663, letters_digits));
  EXPECT_FALSE(char_has_class(U'-', letters_digits));
  EXPECT_TRUE(char_has_class(0x0627, 0, 1u << (49 - 32)));  // second mask alone
  EXPECT_FALSE(char_has_class(U'A', 0, 0));                 // no class asked: false
}

// The threads start one code point apart and step by 3, so threads 0 and 3 overlap from 0x4003 on
// and ask for the same characters, while the others fall in between.
TEST(UcharClass, CacheIsSafeAcrossThreads) {
  std::vector<std::thread> threads;
  std::vector<int> failures(4, 0);
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t, &failures] {
      for (char32_t c = 0x4000 + t; c < 0x4800; c += 3) {
        uint32_t m1 = 0, m2 = 0;
        char_class_masks(c, m1, m2);
        uchar_masks cached = char_classes(c);
        // Each thread writes only its own element, so the counts need no lock.
        if (cached.first != m1 || cached.second != m2) ++failures[t];
      }
    });
  // All threads must be joined before the counts are read, and before the vectors they use are
  // destroyed.
  for (auto& th : threads) th.join();
  EXPECT_EQ(failures, std::vector<int>(4, 0));
}

// The predicates are narrower than they may seem: zero width space U+200B is no space, superscript
// two U+00B2 is no digit, and the underscore is no letter.
TEST(UcharClass, RunTimeClasses) {
  struct Case {
    char32_t c;
    bool space, alpha, digit;
  } cases[] = {
      {U' ', true, false, false},   {U'\t', true, false, false}, {U'\r', true, false, false},
      {0x0B, true, false, false},   {0x85, true, false, false},  {0xA0, true, false, false},
      {0x3000, true, false, false}, {0x2029, true, false, false}, {0x200B, false, false, false},
      {0x01, false, false, false},  {U'z', false, true, false},  {0x00E9, false, true, false},
      {0x4E00, false, true, false}, {0x02B0, false, true, false}, {U'7', false, false, true},
      {0x0967, false, false, true}, {0x00B2, false, false, false}, {U'_', false, false, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "U+" << std::hex << uint32_t(k.c));
    EXPECT_EQ(is_space(k.c), k.space);
    EXPECT_EQ(is_alpha(k.c), k.alpha);
    EXPECT_EQ(is_digit(k.c), k.digit);
    EXPECT_EQ(is_alnum(k.c), k.alpha || k.digit);
  }
}

}  // namespace
}  // namespace tool
