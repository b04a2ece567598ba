/*
 * Checks the virtual printer through three Win32 doors: enumeration, the default printer's name
 * and the print dialog. Each test holds a guard, then sets the layer's shared printer list and
 * reads it back through the API. That list is global state, so tables that change it set it again
 * for each case or depend on the order of their rows. The buffer calls are tried with too little
 * room first, then with the size they report.
 */
#include <gtest/gtest.h>

#include <vector>

#include "commdlg.h"
#include "winapi/print/printers_guard.h"
#include "winapi_testing.h"
#include "windows.h"
#include "winspool.h"

namespace {

// A null pointer can't build a string, and spelling it out keeps it distinct from an empty one in
// a failure.
std::u16string text(LPCWSTR s) { return s ? std::u16string(s) : std::u16string(u"(null)"); }

// Asks for the size with no buffer, then fills a block of that size. The records point into the
// returned block, so it must outlive them.
std::vector<BYTE> enumerate_printers(DWORD& count) {
  DWORD needed = 0;
  // A value no case expects, so a call that leaves the count unwritten fails the caller's check,
  // also when there are no printers.
  count = 99;
  if (EnumPrintersW(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 2, nullptr, 0, &needed, &count)) {
    EXPECT_EQ(needed, 0u);
    return {};
  }
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
  std::vector<BYTE> block(needed);
  EXPECT_FALSE(EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 2, block.data(), needed - 1, &needed, &count)) << "one byte short";
  EXPECT_TRUE(EnumPrintersW(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 2, block.data(), needed, &needed, &count));
  return block;
}

const winapi_testing::test_printer shared_a{u"Office A", u"second floor", u"by the door", u"office-a"};
// The name has 52 characters, more than a device mode's 32-character name field holds with its
// terminator, so 31 of them remain there.
const winapi_testing::test_printer long_b{u"A printer whose name runs past thirty-one characters", u"", u"", u""};

TEST(VirtualPrinters, EnumeratesTheInstalledPrintersWithTheirDeviceModes) {
  winapi_test::printers_guard guard;
  struct printers_case {
    const char* name;
    std::vector<winapi_testing::test_printer> printers;
    std::u16string default_name;
    std::vector<std::u16string> names, device_names, shares;
    std::vector<DWORD> attributes;
  } cases[] = {
      {"the one printer of a new layer", {}, u"", {u"PDF"}, {u"PDF"}, {u""}, {PRINTER_ATTRIBUTE_LOCAL | PRINTER_ATTRIBUTE_DEFAULT}},
      {"two printers, the second the default",
       {shared_a, long_b},
       long_b.name,
       {shared_a.name, long_b.name},
       {shared_a.name, long_b.name.substr(0, 31)},
       {u"office-a", u""},
       {PRINTER_ATTRIBUTE_LOCAL | PRINTER_ATTRIBUTE_SHARED, PRINTER_ATTRIBUTE_LOCAL | PRINTER_ATTRIBUTE_DEFAULT}},
      {"no printers", {}, u"", {}, {}, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The first row has names but no printers to set: it reads the state a new layer starts with,
    // so it must run before rows that replace the list.
    if (c.names.empty()) winapi_testing::set_printers({}, u"");
    else if (!c.printers.empty()) winapi_testing::set_printers(c.printers, c.default_name);
    DWORD count = 0;
    std::vector<BYTE> block = enumerate_printers(count);
    // Stops here on a mismatch, since the loop indexes the expected vectors by this count.
    ASSERT_EQ(count, c.names.size());
    auto* records = reinterpret_cast<const PRINTER_INFO_2W*>(block.data());
    for (DWORD i = 0; i < count; ++i) {
      const PRINTER_INFO_2W& r = records[i];
      EXPECT_EQ(text(r.pPrinterName), c.names[i]);
      EXPECT_EQ(text(r.pShareName), c.shares[i]);
      EXPECT_EQ(r.Attributes, c.attributes[i]);
      ASSERT_NE(r.pDevMode, nullptr);
      EXPECT_EQ(std::u16string(r.pDevMode->dmDeviceName), c.device_names[i]);
      EXPECT_EQ(r.pDevMode->dmSize, sizeof(DEVMODEW));
      // Paper sizes are in tenths of a millimetre: 2100 by 2970 is A4, 210 by 297 mm.
      EXPECT_EQ(r.pDevMode->dmPaperWidth, 2100);
      EXPECT_EQ(r.pDevMode->dmPaperLength, 2970);
      EXPECT_EQ(r.pDevMode->dmPrintQuality, 300);
      auto* end = block.data() + block.size();
      EXPECT_TRUE(reinterpret_cast<const BYTE*>(r.pPrinterName) < end && reinterpret_cast<const BYTE*>(r.pDevMode) < end)
          << "strings and device modes live in the caller's block";
    }
    if (!c.names.empty()) EXPECT_EQ(text(records[0].pComment), c.printers.empty() ? u"" : shared_a.comment);
  }
}

TEST(VirtualPrinters, DefaultPrinterByName) {
  winapi_test::printers_guard guard;
  winapi_testing::set_printers({shared_a, long_b}, long_b.name);
  WCHAR name[64];
  // Too small for the 53 characters needed, 52 and the terminator. The size goes in as room and
  // comes out as length, so it is set again before each later call.
  DWORD size = 5;
  EXPECT_FALSE(GetDefaultPrinterW(name, &size));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(size, long_b.name.size() + 1) << "the size it needs, with the terminator";
  size = 64;
  ASSERT_TRUE(GetDefaultPrinterW(name, &size));
  EXPECT_EQ(std::u16string(name), long_b.name);
  EXPECT_EQ(size, long_b.name.size() + 1) << "the characters copied, with the terminator";

  winapi_testing::set_printers({shared_a, long_b}, u"not installed");
  size = 64;
  ASSERT_TRUE(GetDefaultPrinterW(name, &size));
  EXPECT_EQ(std::u16string(name), shared_a.name) << "the first printer when the default named is not installed";

  winapi_testing::set_printers({}, u"");
  size = 64;
  EXPECT_FALSE(GetDefaultPrinterW(name, &size));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
}

TEST(VirtualPrinters, PrintDialogAnswers) {
  winapi_test::printers_guard guard;
  winapi_testing::set_printers({shared_a, long_b}, shared_a.name);
  // Not a real window; the value is only compared with the owner the dialog records.
  HWND owner = reinterpret_cast<HWND>(uintptr_t(0x1234));
  struct dialog_case {
    const char* name;
    DWORD flags;
    // An empty answer is a cancel, and a name is the user's choice.
    const char16_t* answer;  // null: none scripted
    bool passes_blocks;
    BOOL result;
    DWORD error;
    std::u16string printer;
    bool shown;
  } cases[] = {
      {"the default without a dialog", PD_RETURNDEFAULT | PD_RETURNIC, nullptr, false, TRUE, 0, shared_a.name, false},
      {"the dialog unanswered takes the default", PD_PRINTSETUP | PD_RETURNIC, nullptr, false, TRUE, 0, shared_a.name, true},
      {"the printer the user chose", PD_PRINTSETUP | PD_RETURNIC, long_b.name.c_str(), true, TRUE, 0, long_b.name, true},
      {"a cancel", PD_PRINTSETUP, u"", false, FALSE, 0, u"", true},
      {"a printer not installed", PD_PRINTSETUP, u"gone", false, FALSE, PDERR_PRINTERNOTFOUND, u"", true},
      {"the default with blocks passed in", PD_RETURNDEFAULT, nullptr, true, FALSE, PDERR_RETDEFFAILURE, u"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the dialogs recorded by the row before, so the count below is 0 or 1. It also puts
    // the one default printer back, so the list is set after it.
    winapi_testing::reset_printers();
    winapi_testing::set_printers({shared_a, long_b}, shared_a.name);
    if (c.answer) winapi_testing::script_print_dialog_answer(c.answer);
    PRINTDLGW pd{};
    pd.lStructSize = sizeof(pd);
    pd.hwndOwner = owner;
    pd.Flags = c.flags;
    // The blocks are smaller than a device mode, so the size check below shows that the answer
    // doesn't keep the 16 bytes passed in.
    if (c.passes_blocks) pd.hDevMode = GlobalAlloc(GMEM_MOVEABLE, 16), pd.hDevNames = GlobalAlloc(GMEM_MOVEABLE, 16);
    ASSERT_EQ(PrintDlgW(&pd), c.result);
    EXPECT_EQ(CommDlgExtendedError(), c.error);
    EXPECT_EQ(winapi_testing::print_dialogs().size(), c.shown ? 1u : 0u);
    if (c.shown) EXPECT_EQ(winapi_testing::print_dialogs()[0].owner, owner);
    // After a failure the blocks passed in are still the caller's to free, and there is no answer
    // to read.
    if (!c.result) {
      if (c.passes_blocks) GlobalFree(pd.hDevMode), GlobalFree(pd.hDevNames);
      continue;
    }
    auto* mode = static_cast<const DEVMODEW*>(GlobalLock(pd.hDevMode));
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(std::u16string(mode->dmDeviceName), c.printer.substr(0, 31));
    EXPECT_EQ(GlobalSize(pd.hDevMode), sizeof(DEVMODEW));
    GlobalUnlock(pd.hDevMode);
    auto* names = static_cast<const DEVNAMES*>(GlobalLock(pd.hDevNames));
    ASSERT_NE(names, nullptr);
    // The offsets count characters from the start of the structure, not bytes. The name found
    // there is whole, unlike the one cut to 31 characters in the device mode.
    const auto* chars = reinterpret_cast<const char16_t*>(names);
    EXPECT_EQ(std::u16string(chars + names->wDeviceOffset), c.printer);
    EXPECT_EQ(std::u16string(chars + names->wDriverOffset), u"winspool");
    EXPECT_EQ(names->wDefault, c.printer == shared_a.name ? DN_DEFAULTPRN : 0);
    GlobalUnlock(pd.hDevNames);
    // Each row that succeeds asks for an information context, which the caller deletes along with
    // freeing both blocks.
    ASSERT_NE(pd.hDC, nullptr);
    EXPECT_EQ(GetDeviceCaps(pd.hDC, LOGPIXELSX), 300);
    EXPECT_TRUE(DeleteDC(pd.hDC));
    EXPECT_EQ(GlobalFree(pd.hDevMode), nullptr);
    EXPECT_EQ(GlobalFree(pd.hDevNames), nullptr);
  }
  // A wrong structure size is refused with its own error, while a default asked for with no
  // printers installed gives another.
  PRINTDLGW small{};
  small.lStructSize = 100;
  EXPECT_FALSE(PrintDlgW(&small));
  EXPECT_EQ(CommDlgExtendedError(), DWORD(CDERR_STRUCTSIZE));
  winapi_testing::set_printers({}, u"");
  PRINTDLGW none{};
  none.lStructSize = sizeof(none);
  none.Flags = PD_RETURNDEFAULT;
  EXPECT_FALSE(PrintDlgW(&none));
  EXPECT_EQ(CommDlgExtendedError(), DWORD(PDERR_NODEFAULTPRN));
}

}  // namespace
