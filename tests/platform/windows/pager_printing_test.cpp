// The pager's printing through each back end's print target, read back from the virtual
// printer's PDF by poppler: the pages' words, titles and looks, chosen pages, and failed jobs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "api/atom_intern.h"
#include "api/passport.h"
#include "platform/windows/pager_fixture.h"
#include "platform/windows/print_target_cases.h"
#include "support/pdf_oracle.h"

namespace mswin::testing {
namespace {

// The three-page document printed through each back end's print target.
class PagerPrinting : public Pager, public ::testing::WithParamInterface<print_target_case> {
protected:
  void SetUp() override {
    Pager::SetUp();
    if (!test_support::has_pdf_oracle() || !test_support::has_pdf_text_oracle())
      GTEST_SKIP() << "poppler-utils (pdfinfo, pdftotext) is not installed";
    winapi_testing::reset_printers();
    ASSERT_NE(start(GetParam().command_line), nullptr);
  }
  void TearDown() override {
    winapi_testing::reset_printers();
    Pager::TearDown();
  }

  html::behavior::pager_ctl* open_printed() {
    return pager_of(open("<frame type=pager id=p page-template='template.htm' src='doc.htm'></frame>"));
  }
  std::filesystem::path job(int n) const { return jobs.path() / ("velko-print-" + std::to_string(n) + ".pdf"); }
  size_t files_written() const {
    return size_t(std::distance(std::filesystem::directory_iterator(jobs.path()), std::filesystem::directory_iterator()));
  }

  // Calls the script class's method as a script does, through the class's passport.
  static tool::value script_call(html::behavior::pager_ctl* p, const char* name, const tool::value& arg) {
    trovex::om::iasset* asset = p;
    const trovex::om::passport* pp = asset->asset_class_def();
    tool::value out;
    for (uintptr_t i = 0; pp && i < pp->method_count; ++i)
      if (pp->methods[i].atom == engine_api::atom_intern(name)) pp->methods[i].function(asset, uintptr_t(1), &arg, &out);
    return out;
  }

  winapi_test::temp_folder jobs;
  winapi_test::environment_guard print_dir{"VELKO_PRINT_DIR", jobs.path().string()};
};

// Within half the range in every channel.
bool close_colors(uint32_t a, uint32_t b) {
  for (int shift = 0; shift < 32; shift += 8)
    if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 128) return false;
  return true;
}

// A sheet's words less its footer, which must say "Page N of 3".
std::vector<std::string> words_above_footer(const std::filesystem::path& file, int sheet, int page) {
  std::vector<std::string> words = test_support::page_words(file, sheet);
  const std::vector<std::string> footer{"Page", std::to_string(page), "of", "3"};
  EXPECT_GE(words.size(), footer.size()) << "sheet " << sheet;
  if (words.size() < footer.size()) return {};
  EXPECT_EQ(std::vector<std::string>(words.end() - 4, words.end()), footer) << "sheet " << sheet;
  words.resize(words.size() - 4);
  return words;
}

// Every page, in order, each with its own words once, on A4 under the document's title.
TEST_P(PagerPrinting, PrintsEveryPageWithItsWordsOnce) {
  html::behavior::pager_ctl* p = open_printed();
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->page_count(), 3);
  EXPECT_EQ(script_call(p, "print", tool::value::make_array(0)), tool::value::make_bool(true));
  test_support::pdf_facts facts = test_support::read_pdf(job(1));
  EXPECT_EQ(facts.pages, 3);
  EXPECT_EQ(facts.title, "Three pages");
  EXPECT_NE(facts.page_size.find("(A4)"), std::string::npos) << facts.page_size;

  std::vector<std::string> expected{"Alpha"}, printed;
  for (int i = 1; i <= 30; ++i) expected.push_back((i < 10 ? "L0" : "L") + std::to_string(i));
  expected.insert(expected.end(), {"Cell", "Omega"});
  std::vector<std::string> sheets[3];
  for (int n = 1; n <= 3; ++n) {
    sheets[n - 1] = words_above_footer(job(1), n, n);
    printed.insert(printed.end(), sheets[n - 1].begin(), sheets[n - 1].end());
  }
  EXPECT_EQ(printed, expected);
  ASSERT_FALSE(sheets[1].empty()) << "the paragraph runs on to the second page";
  EXPECT_EQ(sheets[2], (std::vector<std::string>{"Cell", "Omega"}));

  // Each printed page looks as the preview paints it, but for the edges of glyphs: it differs
  // from its own page's painting in a small share of its pixels, and in less than half as many
  // as from any other page's. Inside the printable area: a device context clips to it, as the
  // printer cannot reach the quarter inch around it.
  constexpr int dead_zone = 24;
  test_support::page_pixels sheets_seen[3];
  for (int n = 1; n <= 3; ++n) sheets_seen[n - 1] = test_support::page_image(job(1), n, 96);
  const test_support::page_pixels& first_sheet = sheets_seen[0];
  ASSERT_GT(first_sheet.width, 2 * dead_zone);
  tool::handle<gool::bitmap> previews[3];
  for (int n = 1; n <= 3; ++n) previews[n - 1] = page_painted(p, n, {first_sheet.width, first_sheet.height});
  auto differing = [&](const test_support::page_pixels& sheet, gool::bitmap& preview) {
    size_t differ = 0;
    for (int y = dead_zone; y < sheet.height - dead_zone; ++y)
      for (int x = dead_zone; x < sheet.width - dead_zone; ++x) differ += !close_colors(sheet.at(x, y), preview.row(y)[size_t(x)]);
    return differ;
  };
  const size_t area = size_t(first_sheet.width - 2 * dead_zone) * size_t(first_sheet.height - 2 * dead_zone);
  for (int n = 1; n <= 3; ++n) {
    SCOPED_TRACE(n);
    const test_support::page_pixels& sheet = sheets_seen[n - 1];
    ASSERT_EQ(sheet.width, first_sheet.width);
    ASSERT_EQ(sheet.height, first_sheet.height);
    size_t own = differing(sheet, *previews[n - 1]);
    EXPECT_LT(own, area / 200);
    for (int other = 1; other <= 3; ++other)
      if (other != n) EXPECT_LT(2 * own, differing(sheet, *previews[other - 1])) << "against page " << other;
  }
}

// The pages a list chooses, in its order; and the job's name.
TEST_P(PagerPrinting, PrintsTheChosenPagesUnderTheJobsName) {
  html::behavior::pager_ctl* p = open_printed();
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->page_count(), 3);
  const int32_t three_one[] = {3, 1}, two_nine_three[] = {2, 9, 3};
  struct list_case {
    const char* name;
    tool::value pages;
    std::vector<int> sheets;  // the page each sheet shows, 0 for an empty sheet
  } cases[] = {
      {"pages 3 and 1", tool::value::make_int_array({three_one, 2}), {3, 1}},
      // The job ends at the number that is no page: its sheet stays empty.
      {"a number past the last page", tool::value::make_int_array({two_nine_three, 3}), {2, 0}},
      {"no list: every page", tool::value::make_int(5), {1, 2, 3}},
  };
  int n = 0;
  for (const list_case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(p->print(c.pages));
    std::filesystem::path file = job(++n);
    ASSERT_EQ(test_support::read_pdf(file).pages, int(c.sheets.size()));
    for (size_t sheet = 0; sheet < c.sheets.size(); ++sheet)
      if (c.sheets[sheet])
        words_above_footer(file, int(sheet) + 1, c.sheets[sheet]);
      else
        EXPECT_TRUE(test_support::page_words(file, int(sheet) + 1).empty());
  }

  p->document_name = u"Report";
  ASSERT_TRUE(p->print(tool::value()));
  EXPECT_EQ(test_support::read_pdf(job(++n)).title, "Report");
  p->document_name = {};
  tool::value args[] = {tool::value::make_string(tool::wchars(u"<html><body><p>Untitled</p></body></html>")),
                        tool::value::make_string(tool::wchars(u"about:blank"))};
  tool::value out;
  ASSERT_TRUE(p->call_method_by_name(window.ptr(), p->element_, tool::chars("loadHtml"), args, 2, out));
  ASSERT_TRUE(p->call_method_by_name(window.ptr(), p->element_, tool::chars("print"), nullptr, 0, out));
  EXPECT_EQ(test_support::read_pdf(job(++n)).title, "Trovex Doc");
}

// A job that fails answers false and leaves no file.
TEST_P(PagerPrinting, AFailedJobAnswersFalseAndLeavesNoFile) {
  struct failure_case {
    const char* name;
    void (*before_open)();
    void (*before_print)();
    bool device_context_only;
  } cases[] = {
      {"no printer", [] { winapi_testing::set_printers({}, u""); }, [] {}, false},
      {"a job that cannot start", [] {}, [] { winapi_testing::fail_print_call("StartDocW"); }, true},
      {"a file that cannot be written", [] {}, [] { winapi_testing::fail_print_call("write"); }, false},
  };
  for (const failure_case& c : cases) {
    if (c.device_context_only && !GetParam().device_context) continue;
    SCOPED_TRACE(c.name);
    winapi_testing::reset_printers();
    c.before_open();
    html::behavior::pager_ctl* p = open_printed();
    ASSERT_NE(p, nullptr);
    c.before_print();
    EXPECT_EQ(script_call(p, "print", tool::value()), tool::value::make_bool(false));
    EXPECT_EQ(files_written(), 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, PagerPrinting, print_target_cases(), print_target_case_name);

}  // namespace
}  // namespace mswin::testing
