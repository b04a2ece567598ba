// The paper sizes built at start-up and the "page-size" reader: names lower-cased and matched
// exactly, two lengths split at spaces and commas, letter size for everything else.
#include "html/behaviors/paper_sizes.h"

#include <gtest/gtest.h>

#include <string>

#include "support/strings.h"
#include "tool/startup.h"

namespace {

std::string size_text(const html::length& w, const html::length& h) {
  return test_support::ascii(w.to_string().to_slice()) + " x " + test_support::ascii(h.to_string().to_slice());
}

}  // namespace

TEST(PaperSizes, TableIsBuiltBeforeTheEntryPointInItsOrder) {
  tool::slice<html::behavior::paper_size> rows = html::behavior::paper_sizes();
  ASSERT_EQ(rows.length, 39u);
  EXPECT_STREQ(rows[0].name, "letter");
  EXPECT_STREQ(rows[10].name, "a4");
  EXPECT_STREQ(rows[38].name, "fanfold-lgl-german");
  size_t count = 0, paper = 0, d2d = 0;
  const tool::startup::registration* table = tool::startup::registrations(count);
  for (size_t i = 0; i < count; ++i) {
    if (std::string(table[i].name) == "paper sizes") paper = i;
    if (std::string(table[i].name) == "Direct2D and printing functions") d2d = i;
  }
  EXPECT_GT(paper, 0u);
  EXPECT_LT(paper, d2d);
}

TEST(PaperSizes, PageSizeTexts) {
  struct row {
    const char16_t* text;
    const char* size;
  } rows[] = {
      {u"a4", "210mm x 297mm"},
      {u"A4", "210mm x 297mm"},
      {u"Envelope-C65", "114mm x 229mm"},  // not taken for envelope-c6
      {u"envelope-c6", "114mm x 162mm"},
      {u"ledger", "17in x 11in"},
      {u"envelope-9", "3.875in x 8.875in"},
      {u"fanfold-us", "14.875in x 11in"},
      {u"200mm 100mm", "200mm x 100mm"},
      {u"8in,5in", "8in x 5in"},
      {u"600 400", "600dip x 400dip"},  // bare numbers: 1/96 in, as on the screen
      {u"a4 ", "8.5in x 11in"},       // names match exactly; "" is no height
      {u"8in, 5in", "8.5in x 11in"},  // three pieces
      {u"8in 5in 2in", "8.5in x 11in"},
      {u"", "8.5in x 11in"},
      {u"a44", "8.5in x 11in"},
      {u"wide tall", "8.5in x 11in"},
      {u" 5in", "8.5in x 11in"},  // no width
  };
  for (const row& r : rows) {
    html::length w(1, html::length::px), h(1, html::length::px);
    html::behavior::read_page_size(r.text, w, h);
    EXPECT_EQ(size_text(w, h), r.size) << test_support::ascii(tool::wchars(r.text));
  }
}
