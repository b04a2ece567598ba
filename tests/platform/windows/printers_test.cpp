// The Windows application's printers and the print targets of its back ends, over the layer's
// virtual printer, read back from the PDF files it writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "platform/windows/print_target_cases.h"
#include "platform/windows/window_fixture.h"
#include "support/pdf_oracle.h"
#include "support/temp_folder.h"
#include "winapi/print/printed_pages.h"
#include "winapi/print/printers_guard.h"

namespace mswin::testing {
namespace {

// Names four strings and leaves every other field at its default; the selection test expects those
// defaults to give 300 dpi, A4 paper and a 75-pixel offset on each side.
const winapi_testing::test_printer office{u"Office", u"second floor", u"by the door", u"office-share"};
// The name is 39 characters long on purpose: an id keeps the first 31, here "Fine print at six
// hundred dots " with its trailing space, so name and id differ. The last two values are the
// printable area's offsets in pixels, a quarter inch at 600 dpi.
const winapi_testing::test_printer fine_print{u"Fine print at six hundred dots per inch", u"", u"", u"", 600, 600,
                                              2100, 2970, 9, 150, 150};

// Gives each test two printers and an empty folder that receives the PDF files. The default
// printer is second in the list, so code that simply takes the first one fails.
class PrintTargets : public WindowFixture {
protected:
  void SetUp() override {
    WindowFixture::SetUp();
    winapi_testing::set_printers({office, fine_print}, fine_print.name);
  }
  void TearDown() override {
    winapi_testing::reset_printers();
    WindowFixture::TearDown();
  }

  // Names, not full paths, so callers join them with the folder's path before touching a file.
  std::vector<std::string> files() const { return winapi_test::files_in(folder.path()); }

  // Must stay declared before print_dir, whose initializer reads this path; destruction runs the
  // other way round, so the guard goes while the folder still exists.
  winapi_test::temp_folder folder;
  winapi_test::environment_guard print_dir{"VELKO_PRINT_DIR", folder.path().string()};
};

TEST_F(PrintTargets, PrintersListTheDefaultFirst) {
  tool::array<gool::printer_info> printers;
  app->get_printers(printers);
  ASSERT_EQ(printers.size(), 2u);
  EXPECT_EQ(printers[0].name, fine_print.name.c_str()) << "the default first, whatever order the spooler gives";
  EXPECT_EQ(printers[0].id, fine_print.name.substr(0, 31).c_str());
  EXPECT_EQ(printers[0].is_default, 1);
  EXPECT_EQ(printers[0].share_name, u"");
  EXPECT_EQ(printers[1].name, u"Office");
  EXPECT_EQ(printers[1].is_default, 0);
  EXPECT_EQ(printers[1].share_name, u"office-share");
  EXPECT_EQ(printers[1].comment, u"second floor");
  EXPECT_EQ(printers[1].location, u"by the door");
  // Exactly the public structure, with no driver bytes after it.
  EXPECT_EQ(printers[1].device_mode.size(), sizeof(DEVMODEW));

  // The array still holds two entries from the first call, so this also checks that a call
  // replaces the contents instead of appending.
  winapi_testing::set_printers({}, u"");
  app->get_printers(printers);
  EXPECT_TRUE(printers.is_empty());
}

TEST_F(PrintTargets, SelectionByNameIdDialogAndDefault) {
  auto frame = make_frame();
  struct selection_case {
    const char* name;
    bool with_parent;
    std::u16string printer_name;
    const char16_t* dialog_answer;  // null: none scripted
    std::u16string chosen;          // empty: no target
    bool dialog_shown;
  } cases[] = {
      {"by name", true, u"Office", nullptr, u"Office", false},
      {"by the 31-character id", false, fine_print.name.substr(0, 31), nullptr, fine_print.name, false},
      {"a name no printer has", true, u"Nowhere", nullptr, u"", false},
      {"the default without a parent, no dialog", false, u"", nullptr, fine_print.name, false},
      {"the dialog owned by the parent's window", true, u"", u"Office", u"Office", true},
      {"the dialog cancelled", true, u"", u"", u"", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Dialogs are counted per case, and the last two cases each expect exactly one, so nothing
    // recorded or scripted may carry over from the case before.
    winapi_testing::reset_printers();
    winapi_testing::set_printers({office, fine_print}, fine_print.name);
    // The test is on the pointer: the cancelled case scripts an answer too, and its dialog counts
    // as shown.
    if (c.dialog_answer) winapi_testing::script_print_dialog_answer(c.dialog_answer);
    tool::handle<gool::print_target> t =
        app->print_setup_dialog(c.with_parent ? frame.ptr() : nullptr, tool::wchars(c.printer_name.data(), c.printer_name.size()));
    std::vector<winapi_testing::print_dialog> dialogs = winapi_testing::print_dialogs();
    // Has to be an ASSERT, since the next line indexes the first dialog.
    ASSERT_EQ(dialogs.size(), c.dialog_shown ? 1u : 0u);
    if (c.dialog_shown) EXPECT_EQ(dialogs[0].owner, frame->get_hwnd());
    if (c.chosen.empty()) {
      EXPECT_FALSE(t);
      continue;
    }
    ASSERT_TRUE(t);
    EXPECT_EQ(t->printer_name, c.chosen.c_str());
    // Both printers leave a quarter inch unprintable at the left and top: 300 / 4 = 75 pixels, 600
    // / 4 = 150.
    int dpi = c.chosen == office.name ? 300 : 600, offset = dpi / 4;
    EXPECT_EQ(t->resolution, (gool::size{dpi, dpi}));
    EXPECT_EQ(t->paper_size, (gool::size{2100, 2970}));
    // A4 in pixels, rounded to nearest: 210 mm / 25.4 * 300 = 2480.3 gives 2480, and 297 mm / 25.4
    // * 600 = 7015.7 gives 7016.
    gool::size physical = dpi == 300 ? gool::size{2480, 3508} : gool::size{4961, 7016};
    EXPECT_EQ(t->physical_size, physical);
    // The sheet measured from the corner of the printable area, hence the negative left and top.
    // At 300 dpi it is {-75, -75, 2405, 3433}, still 2480 by 3508 in size.
    EXPECT_EQ(t->page_rect, (gool::rect{-offset, -offset, physical.width - offset, physical.height - offset}));
    EXPECT_FALSE(t->device_mode.is_empty());
  }
}

// Runs the jobs on the application that the parameter's command line starts; tests here go through
// made, not app.
class PrintJobs : public PrintTargets, public ::testing::WithParamInterface<print_target_case> {
protected:
  void SetUp() override {
    PrintTargets::SetUp();
    made = start(GetParam().command_line);
    ASSERT_NE(made, nullptr);
  }
  void TearDown() override {
    made = nullptr;
    PrintTargets::TearDown();
  }

  // Not owned here; cleared before the base fixture tears down so that no stale pointer remains.
  application* made = nullptr;
};

TEST_P(PrintJobs, AThreePageJobAtEachResolution) {
  if (!test_support::has_pdf_oracle()) GTEST_SKIP() << "poppler-utils (pdfinfo, pdftoppm) is not installed";
  for (const auto* printer : {&office, &fine_print}) {
    SCOPED_TRACE(tool::string::construct_from_wide(tool::wchars(printer->name.data(), printer->name.size())).c_str());
    // Removes the previous printer's output, so the check at the end reads this printer's job.
    for (const auto& name : files()) std::filesystem::remove(folder.path() / name);
    tool::handle<gool::print_target> t = made->print_setup_dialog(nullptr, tool::wchars(printer->name.data(), printer->name.size()));
    ASSERT_TRUE(t);
    // Painting is in device pixels, so one inch is 300 or 600 units. The horizontal value serves
    // both axes, which holds because each printer has equal resolutions.
    int inch = t->resolution.width;
    std::vector<int> pages_painted;
    bool printed = t->print(u"Quarterly report", [&](gool::graphics* g, int page) {
      pages_painted.push_back(page);
      int x = int(winapi_test::mark_left(page) * inch), y = int(winapi_test::mark_top * inch);
      g->fill_rect_color({x, y, x + inch, y + inch}, 0xFFFF0000);
      g->fill_rect_color({0, 0, inch / 2, inch / 2}, 0xFF0000FF);
      // The answer says whether another page follows: pages 1 and 2 give true, page 3 gives false,
      // so the callback runs exactly three times.
      return page < 3;
    });
    EXPECT_TRUE(printed);
    EXPECT_EQ(pages_painted, (std::vector<int>{1, 2, 3}));
    winapi_test::expect_three_marked_pages(folder.path(), "Quarterly report", GetParam().device_context);
  }
}

TEST_P(PrintJobs, ACallbackThatStopsAtOnceGivesOnePage) {
  if (!test_support::has_pdf_oracle()) GTEST_SKIP() << "poppler-utils (pdfinfo) is not installed";
  tool::handle<gool::print_target> t = made->print_setup_dialog(nullptr, u"");
  ASSERT_TRUE(t);
  // False ends the job after the current page; it does not withdraw that page.
  EXPECT_TRUE(t->print(u"one", [](gool::graphics*, int) { return false; }));
  EXPECT_EQ(test_support::read_pdf(folder.path() / "velko-print-1.pdf").pages, 1);
}

TEST_P(PrintJobs, AFailedJobAnswersFalseAndLeavesNoFile) {
  struct failure_case {
    const char* name;
    std::function<void()> before;  // after the printer was chosen
    // Set for failures in GDI calls that the print path does not go through; those cases are
    // skipped there.
    bool device_context_only;
  } cases[] = {
      {"a printer that can no longer be opened", [] { winapi_testing::set_printers({office}, u"Office"); }, false},
      {"a job that cannot start", [] { winapi_testing::fail_print_call("StartDocW"); }, true},
      {"a page that cannot start", [] { winapi_testing::fail_print_call("StartPage"); }, true},
      {"a page that cannot end", [] { winapi_testing::fail_print_call("EndPage"); }, true},
      {"a file that cannot be written", [] { winapi_testing::fail_print_call("write"); }, false},
      {"a folder that does not exist", [] { setenv("VELKO_PRINT_DIR", "/nonexistent/velko-print", 1); }, false},
  };
  for (const auto& c : cases) {
    if (c.device_context_only && !GetParam().device_context) continue;
    SCOPED_TRACE(c.name);
    // Undoes the previous case's injected failure or changed printer list, before the printers are
    // set again.
    winapi_testing::reset_printers();
    winapi_testing::set_printers({office, fine_print}, fine_print.name);
    setenv("VELKO_PRINT_DIR", folder.path().c_str(), 1);
    tool::handle<gool::print_target> t = made->print_setup_dialog(nullptr, u"");
    ASSERT_TRUE(t);
    // Breaks things after the target was obtained, so the failure falls in print and not in the
    // selection.
    c.before();
    int calls = 0;
    EXPECT_FALSE(t->print(u"job", [&](gool::graphics*, int page) { return ++calls, page < 2; }));
    EXPECT_TRUE(files().empty());
  }
  // The last case left the variable on a missing folder, where no later job could write and the
  // checks for an empty folder would prove nothing.
  setenv("VELKO_PRINT_DIR", folder.path().c_str(), 1);
  tool::handle<gool::print_target> empty = made->create_print_target();
  ASSERT_TRUE(empty);
  // Names a printer that exists, so the missing metrics are what makes the job fail.
  empty->printer_name = u"Office";
  EXPECT_FALSE(empty->print(u"job", [](gool::graphics*, int) { return false; })) << "a target without page metrics";
  EXPECT_TRUE(files().empty());
  // A zero resolution or page would divide by zero.
  for (gool::size resolution : {gool::size{0, 300}, gool::size{300, 0}}) {
    tool::handle<gool::print_target> t = made->print_setup_dialog(nullptr, u"");
    ASSERT_TRUE(t);
    // One axis is zero at a time, the other stays valid, so a check of a single axis would not
    // pass both rounds.
    t->resolution = resolution;
    EXPECT_FALSE(t->print(u"job", [](gool::graphics*, int) { return false; }));
  }
  tool::handle<gool::print_target> flat = made->print_setup_dialog(nullptr, u"");
  ASSERT_TRUE(flat);
  flat->physical_size.height = 0;
  // Keeps the rectangle in step with the zero height: top and bottom are both -150, while the
  // width stays valid.
  flat->page_rect.bottom = flat->page_rect.top;
  EXPECT_FALSE(flat->print(u"job", [](gool::graphics*, int) { return false; }));
  EXPECT_TRUE(files().empty());
}

// Without the print-ticket functions the print path cannot start a job: that is no success. The
// process keeps the bindings it made first, so the case runs in a child process.
TEST_F(PrintTargets, ThePrintPathWithoutTicketFunctionsAnswersFalse) {
  // This style starts the test binary afresh for the child instead of just forking, so the child
  // does not inherit bindings the parent has already made.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child exits with 0 when a target was obtained, print answered false and the folder stayed
  // empty; a missing target gives 1, so a failed selection cannot pass for a failed job.
  EXPECT_EXIT(
      {
        winapi_testing::hide_export("prntvpt.dll", "PTConvertDevModeToPrintTicket");
        tool::handle<gool::print_target> t = app->print_setup_dialog(nullptr, u"");
        bool printed = t && t->print(u"job", [](gool::graphics*, int) { return false; });
        std::_Exit(t && !printed && files().empty() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// Each test runs once per target, with the case's name as suffix, such as
// Backends/PrintJobs.AThreePageJobAtEachResolution/PrintPath.
INSTANTIATE_TEST_SUITE_P(Backends, PrintJobs, print_target_cases(), print_target_case_name);

}  // namespace
}  // namespace mswin::testing
