// The print path of Direct2D: command lists added as pages to a print control over the
// virtual printer's package target, read back from the PDF file the job writes.
#include <filesystem>
#include <functional>

#include "documenttarget.h"
#include "objbase.h"
#include "support/pdf_oracle.h"
#include "support/temp_folder.h"
#include "winapi/d2d/software_device.h"
#include "winapi/print/printed_pages.h"
#include "winapi/print/printers_guard.h"

using namespace d2d_test;

namespace {

// Fixture whose device, drawing context and package-target factory are shared by the helpers
// below. A test records pages with page_list, opens a job, and hands both to a print control made
// from the same device.
class PrintPath : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so the tests use the recorder and the
  // factory without checking them again.
  void SetUp() override {
    made = make_software_device();
    ASSERT_TRUE(made.device);
    ASSERT_EQ(made.device->CreateDeviceContext(D2D1_DEVICE_CONTEXT_OPTIONS_NONE, recorder.out()), S_OK);
    ASSERT_EQ(CoCreateInstance(CLSID_PrintDocumentPackageTargetFactory, nullptr, CLSCTX_INPROC_SERVER,
                               IID_IPrintDocumentPackageTargetFactory, factory.out_void()),
              S_OK);
  }

  // A closed list of the device holding the page's red inch.
  ptr<ID2D1CommandList> page_list(int page) {
    ptr<ID2D1CommandList> list;
    EXPECT_EQ(recorder->CreateCommandList(list.out()), S_OK);
    recorder->SetTarget(list.get());
    recorder->BeginDraw();
    ptr<ID2D1SolidColorBrush> red;
    D2D1_COLOR_F c = color(0xFFFF0000);
    EXPECT_EQ(recorder->CreateSolidColorBrush(&c, nullptr, red.out()), S_OK);
    // A third of an inch is 32 units at 96 to the inch, so page 1's square spans 32 to 128 both
    // ways; page 3's starts 3 inches in, at x = 288.
    float x = float(winapi_test::mark_left(page) * 96), y = float(winapi_test::mark_top * 96);
    D2D1_RECT_F inch{x, y, x + 96, y + 96};
    recorder->FillRectangle(&inch, red.get());
    EXPECT_EQ(recorder->EndDraw(nullptr, nullptr), S_OK);
    // One recorder serves all the pages, so it lets go of this list before the list is closed.
    recorder->SetTarget(nullptr);
    EXPECT_EQ(list->Close(), S_OK);
    return list;
  }

  // The ASSERT macros can't be used in a function that returns a value, so a refused job is
  // reported by EXPECT and comes back as a null pointer.
  ptr<IPrintDocumentPackageTarget> job(const char16_t* printer, const char16_t* name) {
    ptr<IPrintDocumentPackageTarget> target;
    EXPECT_EQ(factory->CreateDocumentPackageTargetForPrintJob(printer, name, nullptr, nullptr, target.out()), S_OK);
    return target;
  }

  std::vector<std::string> files() const { return winapi_test::files_in(folder.path()); }

  winapi_test::printers_guard printers;
  winapi_test::temp_folder folder;
  // Must stay below folder: members are built in the order of declaration, and this initializer
  // reads folder.path().
  winapi_test::environment_guard print_dir{"VELKO_PRINT_DIR", folder.path().string()};
  software_device made;
  ptr<ID2D1DeviceContext> recorder;
  ptr<IPrintDocumentPackageTargetFactory> factory;
};

// In units of 1/96 inch: 793.6 / 96 is 8.27 inches or 210 mm, and 1122.56 / 96 is 11.69 inches or
// 297 mm.
constexpr D2D_SIZE_F a4{793.6f, 1122.56f};

TEST_F(PrintPath, ThreeCommandListPagesReadBackFromTheFile) {
  if (!test_support::has_pdf_oracle()) GTEST_SKIP() << "poppler-utils (pdfinfo, pdftoppm) is not installed";
  ptr<IPrintDocumentPackageTarget> target = job(u"PDF", u"Quarterly report");
  ASSERT_TRUE(target);
  ptr<ID2D1PrintControl> control;
  ASSERT_EQ(made.device->CreatePrintControl(nullptr, target.get(), nullptr, control.out()), S_OK);
  // The pointer from page_list is a temporary that ends with this statement, so the control must
  // keep what it needs of each page until Close.
  for (int page = 1; page <= 3; ++page) EXPECT_EQ(control->AddPage(page_list(page).get(), a4, nullptr), S_OK);
  EXPECT_TRUE(files().size() == 1) << "the job's file is reserved from the start";
  ASSERT_EQ(control->Close(), S_OK);
  EXPECT_EQ(control->Close(), D2DERR_WRONG_STATE);
  // The job's name must come back as the title. This path draws no blue corner square, hence
  // false.
  winapi_test::expect_three_marked_pages(folder.path(), "Quarterly report", false);
}

TEST_F(PrintPath, RefusedPagesAndJobsLeaveNoFile) {
  ptr<IPrintDocumentPackageTarget> refused;
  EXPECT_EQ(factory->CreateDocumentPackageTargetForPrintJob(u"not installed", u"job", nullptr, nullptr, refused.out()),
            E_INVALIDARG);
  {
    // The inner block keeps this directory to the one call; the jobs further down need the
    // fixture's folder.
    winapi_test::environment_guard nowhere("VELKO_PRINT_DIR", "/nonexistent/velko-print");
    EXPECT_TRUE(FAILED(factory->CreateDocumentPackageTargetForPrintJob(u"PDF", u"job", nullptr, nullptr, refused.out())));
  }
  ptr<ID2D1CommandList> open;
  ASSERT_EQ(recorder->CreateCommandList(open.out()), S_OK);
  auto other = make_software_device();
  ptr<ID2D1DeviceContext> stranger;
  ASSERT_EQ(other.device->CreateDeviceContext(D2D1_DEVICE_CONTEXT_OPTIONS_NONE, stranger.out()), S_OK);
  ptr<ID2D1CommandList> foreign;
  ASSERT_EQ(stranger->CreateCommandList(foreign.out()), S_OK);
  // Closed, so that belonging to another device is the one reason left to refuse it.
  ASSERT_EQ(foreign->Close(), S_OK);
  ptr<ID2D1CommandList> page = page_list(1);

  ptr<IPrintDocumentPackageTarget> target = job(u"PDF", u"job");
  ptr<ID2D1PrintControl> control;
  ASSERT_EQ(made.device->CreatePrintControl(nullptr, target.get(), nullptr, control.out()), S_OK);
  // Each row has a single thing wrong. The NaN height matters because every ordered comparison
  // with it is false, so a test like height <= 0 would let it through.
  struct page_case {
    const char* name;
    ID2D1CommandList* list;
    D2D_SIZE_F size;
    HRESULT result;
  } cases[] = {
      {"an open list", open.get(), a4, D2DERR_WRONG_STATE},
      {"another device's list", foreign.get(), a4, D2DERR_WRONG_RESOURCE_DOMAIN},
      {"no list", nullptr, a4, E_INVALIDARG},
      {"a zero width", page.get(), {0, 100}, E_INVALIDARG},
      {"a height of no number", page.get(), {100, std::numeric_limits<float>::quiet_NaN()}, E_INVALIDARG},
  };
  for (const auto& c : cases) EXPECT_EQ(control->AddPage(c.list, c.size, nullptr), c.result) << c.name;
  // The cancel goes through the target but must also stop the control, which then refuses a page
  // that is otherwise good.
  EXPECT_EQ(target->Cancel(), S_OK);
  EXPECT_EQ(control->AddPage(page.get(), a4, nullptr), D2DERR_WRONG_STATE) << "after a cancel";
  EXPECT_TRUE(files().empty()) << "a cancelled job";

  struct end_case {
    const char* name;
    std::function<HRESULT(ID2D1PrintControl*, IPrintDocumentPackageTarget*)> end;
    bool fails;
  } ends[] = {
      {"released unclosed", [](ID2D1PrintControl*, IPrintDocumentPackageTarget*) { return S_OK; }, false},
      {"a write that fails", [](ID2D1PrintControl* c, IPrintDocumentPackageTarget*) {
         // Set only after AddPage has succeeded, so the failure shows in Close.
         winapi_testing::fail_print_call("write");
         return c->Close();
       }, true},
  };
  for (const auto& e : ends) {
    SCOPED_TRACE(e.name);
    ptr<IPrintDocumentPackageTarget> t = job(u"PDF", u"job");
    ptr<ID2D1PrintControl> pc;
    ASSERT_EQ(made.device->CreatePrintControl(nullptr, t.get(), nullptr, pc.out()), S_OK);
    EXPECT_EQ(pc->AddPage(page.get(), a4, nullptr), S_OK);
    EXPECT_EQ(FAILED(e.end(pc.get(), t.get())), e.fails);
  }
  // Checked after the loop because the control and target of the unclosed case are released at the
  // end of their iteration.
  EXPECT_TRUE(files().empty());
  // 9 is not one of the font subset modes; the other two values are ordinary.
  D2D1_PRINT_CONTROL_PROPERTIES bad{D2D1_PRINT_FONT_SUBSET_MODE(9), 150, D2D1_COLOR_SPACE_SRGB};
  ptr<ID2D1PrintControl> none;
  EXPECT_EQ(made.device->CreatePrintControl(nullptr, target.get(), &bad, none.out()), E_INVALIDARG);
  EXPECT_EQ(made.device->CreatePrintControl(nullptr, nullptr, nullptr, none.out()), E_INVALIDARG);
}

}  // namespace
