/*
 * Tests printing through a printer's device context, from CreateDCW to the PDF file in the folder
 * that VELKO_PRINT_DIR names. The first tests check the page metrics that a device mode leads to
 * and the modes that are refused. The job tests then go through StartDocW, StartPage, drawing with
 * GDI+, EndPage and EndDoc, and look at the file's pages or at the names in the folder. Each test
 * sets up a printers guard, and the job tests add a temporary folder and an environment guard, so
 * that files can be counted from an empty folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "gdiplus.h"
#include "support/pdf_oracle.h"
#include "winapi/print/printed_pages.h"
#include "support/temp_folder.h"
#include "winapi/print/printers_guard.h"
#include "winapi_testing.h"
#include "windows.h"

namespace {

// Coordinates count from the corner of the printable area, so negative ones reach into the margin.
// The graphics object is deleted before returning, ahead of the caller's EndPage. A failed ASSERT
// leaves only this function, and the calling test runs on.
void fill(HDC dc, ARGB color, int x, int y, int w, int h) {
  GpGraphics* g = nullptr;
  ASSERT_EQ(GdipCreateFromHDC(dc, &g), Gdiplus::Ok);
  GpSolidFill* brush = nullptr;
  ASSERT_EQ(GdipCreateSolidFill(color, &brush), Gdiplus::Ok);
  EXPECT_EQ(GdipFillRectangleI(g, brush, x, y, w, h), Gdiplus::Ok);
  GdipDeleteBrush(brush);
  GdipDeleteGraphics(g);
}

// A mode that is valid but chooses nothing: dmSize is filled in and dmFields is zero. The cases
// change it from there.
DEVMODEW printer_mode() {
  DEVMODEW mode{};
  mode.dmSize = sizeof(mode);
  return mode;
}

TEST(PrinterDeviceContexts, PageMetricsFromThePrinterAndTheDeviceMode) {
  winapi_test::printers_guard guard;
  // Paper sizes are rounded to pixels: 210 mm / 25.4 * 300 gives 2480 and 297 mm gives 3508. The
  // margin is a quarter inch on each side, 75 pixels at 300 dpi, so horzres is 2480 - 150 = 2330,
  // and horzsize is that in whole millimetres, 197. A dmPaperWidth of 1000 is in tenths of a
  // millimetre: 100 mm make 1181 pixels. Negative qualities are named grades and not dpi.
  struct metrics_case {
    const char* name;
    std::function<void(DEVMODEW&)> change;  // null: no device mode
    int dpi, width, height, offset, horzres, horzsize;
  } cases[] = {
      {"the printer's own A4 at 300 dpi", nullptr, 300, 2480, 3508, 75, 2330, 197},
      {"a device mode that sets nothing", [](DEVMODEW&) {}, 300, 2480, 3508, 75, 2330, 197},
      {"600 dpi", [](DEVMODEW& m) { m.dmFields = DM_PRINTQUALITY, m.dmPrintQuality = 600; }, 600, 4961, 7016, 150, 4661, 197},
      {"a draft quality keeps the resolution", [](DEVMODEW& m) { m.dmFields = DM_PRINTQUALITY, m.dmPrintQuality = -1; },
       300, 2480, 3508, 75, 2330, 197},
      {"landscape", [](DEVMODEW& m) { m.dmFields = DM_ORIENTATION, m.dmOrientation = DMORIENT_LANDSCAPE; },
       300, 3508, 2480, 75, 3358, 284},
      {"letter by its code", [](DEVMODEW& m) { m.dmFields = DM_PAPERSIZE, m.dmPaperSize = DMPAPER_LETTER; },
       300, 2550, 3300, 75, 2400, 203},
      {"a paper width of its own", [](DEVMODEW& m) { m.dmFields = DM_PAPERWIDTH, m.dmPaperWidth = 1000; },
       300, 1181, 3508, 75, 1031, 87},
      {"a field beyond a short dmSize is not read",
       [](DEVMODEW& m) { m.dmSize = 80, m.dmFields = DM_PRINTQUALITY, m.dmPrintQuality = 600; }, 300, 2480, 3508, 75, 2330, 197},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DEVMODEW mode = printer_mode();
    // Without a change no mode is passed at all, which must give the same metrics as a mode with
    // no field set. In the short dmSize case, 80 bytes end before dmPrintQuality, at offset 90, so
    // its bit in dmFields must not count.
    if (c.change) c.change(mode);
    HDC dc = CreateDCW(nullptr, u"PDF", nullptr, c.change ? &mode : nullptr);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), c.dpi);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), c.width);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALHEIGHT), c.height);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALOFFSETX), c.offset);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALOFFSETY), c.offset);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), c.horzres);
    EXPECT_EQ(GetDeviceCaps(dc, HORZSIZE), c.horzsize);
    // SetMapMode returns the mode it replaces, so this also shows that a new device context starts
    // in MM_TEXT.
    EXPECT_EQ(SetMapMode(dc, MM_TEXT), MM_TEXT);
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 0) << "a deleted device context";
  }
}

TEST(PrinterDeviceContexts, RefusesUnknownPrintersAndBadDeviceModes) {
  winapi_test::printers_guard guard;
  EXPECT_EQ(CreateDCW(nullptr, u"no such printer", nullptr, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PRINTER_NAME));
  EXPECT_EQ(CreateDCW(nullptr, nullptr, nullptr, nullptr), nullptr);
  // Each change spoils one otherwise valid mode. A dmSize of 10 ends before dmSize and dmFields
  // themselves, at offsets 68 and 72. In the last row both values are positive, but 0.1 mm at 1
  // dpi is about 0.004 of a pixel, so the page has no width.
  struct refused_case {
    const char* name;
    std::function<void(DEVMODEW&)> change;
  } cases[] = {
      {"a zero paper width", [](DEVMODEW& m) { m.dmFields = DM_PAPERWIDTH, m.dmPaperWidth = 0; }},
      {"a negative paper length", [](DEVMODEW& m) { m.dmFields = DM_PAPERLENGTH, m.dmPaperLength = -5; }},
      {"a zero vertical resolution", [](DEVMODEW& m) { m.dmFields = DM_YRESOLUTION, m.dmYResolution = 0; }},
      {"a resolution past 4800 dpi", [](DEVMODEW& m) { m.dmFields = DM_PRINTQUALITY, m.dmPrintQuality = 30000; }},
      {"an orientation of no kind", [](DEVMODEW& m) { m.dmFields = DM_ORIENTATION, m.dmOrientation = 7; }},
      {"a dmSize that ends before the fields", [](DEVMODEW& m) { m.dmSize = 10; }},
      {"a page of less than a pixel",
       [](DEVMODEW& m) { m.dmFields = DM_PAPERWIDTH | DM_PRINTQUALITY, m.dmPaperWidth = 1, m.dmPrintQuality = 1; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DEVMODEW mode = printer_mode();
    c.change(mode);
    EXPECT_EQ(CreateDCW(nullptr, u"PDF", nullptr, &mode), nullptr);
    // Read straight after the failed call, before another call can change the last error.
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  }
}

TEST(PrinterJobs, ThreePagesReadBackFromTheFile) {
  if (!test_support::has_pdf_oracle()) GTEST_SKIP() << "poppler-utils (pdfinfo, pdftoppm) is not installed";
  winapi_test::printers_guard guard;
  winapi_test::temp_folder folder;
  winapi_test::environment_guard print_dir("VELKO_PRINT_DIR", folder.path().string());
  HDC dc = CreateDCW(nullptr, u"PDF", nullptr, nullptr);
  ASSERT_NE(dc, nullptr);
  // The name holds a path on purpose: it must come back unchanged as the title while the file
  // stays in the folder under its own numbered name.
  DOCINFOW info{sizeof(info), u"../Quarterly report", nullptr, nullptr, 0};
  ASSERT_GT(StartDocW(dc, &info), 0);
  // Page 1's mark starts a third of an inch in, at 100 - 75 = 25 pixels of the printable area, and
  // page 3's at 900 - 75 = 825.
  for (int page = 1; page <= 3; ++page) {
    ASSERT_GT(StartPage(dc), 0);
    // In device pixels of the printable area, which starts 75 pixels in.
    fill(dc, 0xFFFF0000, int(winapi_test::mark_left(page) * 300) - 75, int(winapi_test::mark_top * 300) - 75, 300, 300);
    // Covers the half inch from the paper's corner, half of it in the margin. At 20 dpi the
    // printable area starts at pixel 5 and the square ends at 10, so the read-back expects white
    // at 2 and blue at 7.
    fill(dc, 0xFF0000FF, -75, -75, 150, 150);
    ASSERT_GT(EndPage(dc), 0);
  }
  ASSERT_GT(EndDoc(dc), 0);
  EXPECT_TRUE(DeleteDC(dc));
  winapi_test::expect_three_marked_pages(folder.path(), "../Quarterly report", true);
}

TEST(PrinterJobs, AnImageLetGoBeforeTheJobEndsIsPrinted) {
  if (!test_support::has_pdf_oracle()) GTEST_SKIP() << "poppler-utils (pdftoppm) is not installed";
  winapi_test::printers_guard guard;
  winapi_test::temp_folder folder;
  winapi_test::environment_guard print_dir("VELKO_PRINT_DIR", folder.path().string());
  HDC dc = CreateDCW(nullptr, u"PDF", nullptr, nullptr);
  DOCINFOW info{sizeof(info), u"picture", nullptr, nullptr, 0};
  ASSERT_GT(StartDocW(dc, &info), 0);
  ASSERT_GT(StartPage(dc), 0);
  {
    // The document reads its pictures only when it is written, long after the caller's
    // memory and image are gone.
    std::vector<uint32_t> green(16, 0xFF00C000);
    GpBitmap* picture = nullptr;
    // GDI+ doesn't copy the pixels here: the bitmap reads the vector's memory, 16 bytes to a row
    // of four pixels, which must therefore outlive it.
    ASSERT_EQ(GdipCreateBitmapFromScan0(4, 4, 16, Gdiplus::PixelFormat32bppPARGB, reinterpret_cast<BYTE*>(green.data()),
                                        &picture),
              Gdiplus::Ok);
    GpGraphics* g = nullptr;
    ASSERT_EQ(GdipCreateFromHDC(dc, &g), Gdiplus::Ok);
    // 225 pixels into the printable area is 300 from the paper's edge, so the picture covers the
    // second inch both ways. At 20 dpi that is pixels 20 to 40, with 30 in the middle.
    EXPECT_EQ(GdipDrawImageRectRectI(g, picture, 225, 225, 300, 300, 0, 0, 4, 4, Gdiplus::UnitPixel, nullptr, nullptr,
                                     nullptr),
              Gdiplus::Ok);
    GdipDeleteGraphics(g);
    GdipDisposeImage(picture);
    // Overwrites the pixels while the vector is still alive, so a job that read them late would
    // print magenta and not green.
    std::fill(green.begin(), green.end(), 0xFFFF00FF);
  }
  ASSERT_GT(EndPage(dc), 0);
  ASSERT_GT(EndDoc(dc), 0);
  DeleteDC(dc);
  test_support::page_pixels image = test_support::page_image(folder.path() / "velko-print-1.pdf", 1, 20);
  ASSERT_EQ(image.width, 166);
  EXPECT_EQ(image.at(30, 30) & 0xFFFFFF, 0x00C000u) << "an inch and a half in";
}

TEST(PrinterJobs, EachJobTakesTheFirstFreeNumber) {
  winapi_test::printers_guard guard;
  winapi_test::temp_folder folder;
  winapi_test::environment_guard print_dir("VELKO_PRINT_DIR", folder.path().string());
  auto print_one = [] {
    HDC dc = CreateDCW(nullptr, u"PDF", nullptr, nullptr);
    // The name looks like one of the numbered files, to show that it has no influence on the
    // number taken.
    DOCINFOW info{sizeof(info), u"velko-print-9.pdf", nullptr, nullptr, 0};
    EXPECT_GT(StartDocW(dc, &info), 0);
    EXPECT_GT(StartPage(dc), 0);
    EXPECT_GT(EndPage(dc), 0);
    EXPECT_GT(EndDoc(dc), 0);
    DeleteDC(dc);
  };
  print_one();
  print_one();
  EXPECT_EQ(winapi_test::files_in(folder.path()), (std::vector<std::string>{"velko-print-1.pdf", "velko-print-2.pdf"}));
  // With 1 gone and 2 still there, the next job must fill the gap and not go on to 3.
  std::filesystem::remove(folder.path() / "velko-print-1.pdf");
  print_one();
  EXPECT_EQ(winapi_test::files_in(folder.path()), (std::vector<std::string>{"velko-print-1.pdf", "velko-print-2.pdf"}));
}

TEST(PrinterJobs, AFailedOrAbortedJobLeavesNoFile) {
  winapi_test::printers_guard guard;
  winapi_test::temp_folder folder;
  winapi_test::environment_guard print_dir("VELKO_PRINT_DIR", folder.path().string());
  DOCINFOW info{sizeof(info), u"job", nullptr, nullptr, 0};
  // Where a run has to abort the job after the failing call, it keeps that call's result first, so
  // the later AbortDoc can't hide it. The cases that don't fail return the value of AbortDoc or
  // DeleteDC, which is positive on success.
  struct failure_case {
    const char* name;
    const char* fault;  // injected before the job; null for none
    const char* print_dir;  // null: the test's folder
    // Runs the job on the device context: the result of the call that fails (or of the last).
    std::function<int(HDC)> run;
    bool fails;
  } cases[] = {
      {"aborted after a page", nullptr, nullptr,
       [&](HDC dc) { StartDocW(dc, &info), StartPage(dc), EndPage(dc); return AbortDoc(dc); }, false},
      {"the device context deleted mid-page", nullptr, nullptr,
       [&](HDC dc) { StartDocW(dc, &info), StartPage(dc); return int(DeleteDC(dc)); }, false},
      {"a folder that does not exist", nullptr, "/nonexistent/velko-print",
       [&](HDC dc) { return StartDocW(dc, &info); }, true},
      {"a job the spooler refuses", "StartDocW", nullptr, [&](HDC dc) { return StartDocW(dc, &info); }, true},
      {"a page that does not start", "StartPage", nullptr,
       [&](HDC dc) { StartDocW(dc, &info); int r = StartPage(dc); AbortDoc(dc); return r; }, true},
      {"a page that does not end", "EndPage", nullptr,
       [&](HDC dc) { StartDocW(dc, &info), StartPage(dc); int r = EndPage(dc); AbortDoc(dc); return r; }, true},
      {"a write that fails", "write", nullptr,
       [&](HDC dc) { StartDocW(dc, &info), StartPage(dc), EndPage(dc); return EndDoc(dc); }, true},
      {"a second job on the device context", nullptr, nullptr,
       [&](HDC dc) { StartDocW(dc, &info); int r = StartDocW(dc, &info); AbortDoc(dc); return r; }, true},
      {"a page ended that never started", nullptr, nullptr,
       [&](HDC dc) { StartDocW(dc, &info); int r = EndPage(dc); AbortDoc(dc); return r; }, true},
      {"a page without a job", nullptr, nullptr, [&](HDC dc) { return StartPage(dc); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Set again for each case, over the test's own guard, as one case points to a folder that
    // doesn't exist.
    winapi_test::environment_guard dir("VELKO_PRINT_DIR", c.print_dir ? c.print_dir : folder.path().string());
    // Set before the device context is made, and left to strike at the named call inside the run.
    if (c.fault) winapi_testing::fail_print_call(c.fault);
    HDC dc = CreateDCW(nullptr, u"PDF", nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    int result = c.run(dc);
    if (c.fails) EXPECT_EQ(result, SP_ERROR);
    else EXPECT_GT(result, 0);
    // One case has already deleted the context in its run, so the result isn't checked. The files
    // are counted only after this, when the context is gone in every case.
    DeleteDC(dc);
    EXPECT_TRUE(winapi_test::files_in(folder.path()).empty());
    winapi_testing::reset_printers();
  }
}

}  // namespace
