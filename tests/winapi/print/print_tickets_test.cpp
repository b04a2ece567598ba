/*
 * Tests two layers that work together: streams over global memory, and print tickets written into
 * such streams from a printer's device mode. The stream test covers the two kinds of ownership, a
 * block the stream allocates and may grow, and a caller's block of fixed size that the caller
 * frees. The ticket tests open a provider for a printer, convert a DEVMODEW through it, read the
 * XML back with stream_text and close the provider. Refused calls must leave the stream empty.
 */
#include <gtest/gtest.h>

#include <string>

#include "objbase.h"
#include "prntvpt.h"
#include "wincodec.h"
#include "winapi/print/printers_guard.h"
#include "windows.h"

namespace {

// What the stream holds from its start.
std::string stream_text(IStream* stream) {
  // Seeks to the start first, since a write leaves the position behind its last byte. A full chunk
  // may have more after it, so reading goes on until a short one: 5006 bytes take 78 full chunks
  // and one of 14. A length that divides by 64 costs one more read, of nothing.
  LARGE_INTEGER start{};
  EXPECT_EQ(stream->Seek(start, STREAM_SEEK_SET, nullptr), S_OK);
  std::string text;
  char chunk[64];
  ULONG read = 0;
  do {
    stream->Read(chunk, sizeof(chunk), &read);
    text.append(chunk, read);
  } while (read == sizeof(chunk));
  return text;
}

TEST(GlobalMemoryStreams, GrowOwnBlocksAndKeepCallersBlocks) {
  IStream* grown = nullptr;
  ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &grown), S_OK);
  std::string long_text(5000, 'x');
  ULONG written = 0;
  EXPECT_EQ(grown->Write("start ", 6, &written), S_OK);
  EXPECT_EQ(grown->Write(long_text.data(), ULONG(long_text.size()), &written), S_OK);
  EXPECT_EQ(written, long_text.size());
  EXPECT_EQ(stream_text(grown), "start " + long_text) << "written across the block's growth";
  ULARGE_INTEGER at{};
  LARGE_INTEGER back{};
  // The text is 6 + 5000 = 5006 bytes long, so four back from the end is 5002.
  back.QuadPart = -4;
  EXPECT_EQ(grown->Seek(back, STREAM_SEEK_END, &at), S_OK);
  EXPECT_EQ(at.QuadPart, 5002u);
  back.QuadPart = -1;
  EXPECT_EQ(grown->Seek(back, STREAM_SEEK_SET, nullptr), E_INVALIDARG);
  grown->Release();

  // A movable block is reached through its handle, so each access to the bytes is wrapped in
  // GlobalLock and GlobalUnlock.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 4);
  std::memcpy(GlobalLock(block), "abcd", 4);
  GlobalUnlock(block);
  IStream* kept = nullptr;
  // FALSE leaves the block to the caller: releasing the stream must not free it, and the test does
  // so itself at the end.
  ASSERT_EQ(CreateStreamOnHGlobal(block, FALSE, &kept), S_OK);
  EXPECT_EQ(stream_text(kept), "abcd") << "a caller's block reads whole";
  LARGE_INTEGER start{};
  EXPECT_EQ(kept->Seek(start, STREAM_SEEK_SET, nullptr), S_OK);
  EXPECT_EQ(kept->Write("XY", 2, nullptr), S_OK);
  EXPECT_EQ(kept->Seek(start, STREAM_SEEK_END, nullptr), S_OK);
  // The variable still holds 5000 from the earlier write, so the zero checked next shows that the
  // failing call sets the count.
  EXPECT_EQ(kept->Write("Z", 1, &written), STG_E_MEDIUMFULL) << "a caller's block is never moved";
  EXPECT_EQ(written, 0u);
  kept->Release();
  EXPECT_EQ(std::string(static_cast<const char*>(GlobalLock(block)), 4), "XYcd");
  GlobalUnlock(block);
  EXPECT_EQ(GlobalFree(block), nullptr) << "the caller's block outlives the stream";

  IStream* none = nullptr;
  // A made-up handle that GlobalAlloc never returned.
  EXPECT_EQ(CreateStreamOnHGlobal(reinterpret_cast<HGLOBAL>(uintptr_t(0x7777)), FALSE, &none), E_INVALIDARG);
  EXPECT_EQ(none, nullptr);
}

TEST(PrintTickets, ConvertedFromThePrintersDeviceMode) {
  winapi_test::printers_guard guard;
  // Only the second printer states a resolution; the first one's ticket is expected to say 300.
  winapi_testing::set_printers({{u"Office", u"", u"", u""}, {u"Fine", u"", u"", u"", 600, 600}}, u"Office");
  // The fields mask says which of the numbers count, so the zeros in the first rows mean "not set"
  // and not a paper or quality of zero. Sizes in the ticket are in microns: A4 is 210000 by
  // 297000, and letter's 8.5 inches times 25400 make 215900.
  struct ticket_case {
    const char* name;
    const char16_t* printer;
    DWORD fields;
    short orientation, paper, quality;
    std::vector<std::string> holds;
  } cases[] = {
      {"the printer's own settings", u"Office", 0, 0, 0, 0,
       {"psk:ISOA4", "<psf:Value>210000</psf:Value>", "<psf:Value>297000</psf:Value>", "psk:Portrait",
        "psk:ResolutionX\"><psf:Value>300<"}},
      {"another printer's resolution", u"Fine", 0, 0, 0, 0, {"psk:ResolutionY\"><psf:Value>600<"}},
      {"landscape letter from the device mode", u"Office", DM_ORIENTATION | DM_PAPERSIZE, DMORIENT_LANDSCAPE,
       DMPAPER_LETTER, 0, {"psk:NorthAmericaLetter", "<psf:Value>215900</psf:Value>", "psk:Landscape"}},
      {"a resolution from the device mode", u"Office", DM_PRINTQUALITY, 0, 0, 150, {"psk:ResolutionX\"><psf:Value>150<"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HPTPROVIDER provider = nullptr;
    ASSERT_EQ(PTOpenProvider(c.printer, 1, &provider), S_OK);
    DEVMODEW mode{};
    mode.dmSize = sizeof(mode);
    mode.dmFields = c.fields, mode.dmOrientation = c.orientation, mode.dmPaperSize = c.paper;
    mode.dmPrintQuality = c.quality;
    IStream* ticket = nullptr;
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &ticket), S_OK);
    ASSERT_EQ(PTConvertDevModeToPrintTicket(provider, sizeof(mode), &mode, kPTJobScope, ticket), S_OK);
    std::string text = stream_text(ticket);
    // Searching backwards from position 0 can match only there, so this asks whether the text
    // begins with the XML declaration.
    EXPECT_EQ(text.rfind("<?xml", 0), 0u) << text;
    for (const std::string& piece : c.holds) EXPECT_NE(text.find(piece), std::string::npos) << piece << " in " << text;
    ticket->Release();
    EXPECT_EQ(PTCloseProvider(provider), S_OK);
    EXPECT_EQ(PTCloseProvider(provider), E_INVALIDARG) << "closed once";
  }
}

// All conversions aim at one stream, so the last check covers every one of them that was given it.
TEST(PrintTickets, RefusedProvidersAndDeviceModes) {
  winapi_test::printers_guard guard;
  HPTPROVIDER provider = nullptr;
  EXPECT_EQ(PTOpenProvider(u"not installed", 1, &provider), E_INVALIDARG);
  EXPECT_EQ(PTOpenProvider(u"PDF", 2, &provider), E_INVALIDARG);
  ASSERT_EQ(PTOpenProvider(u"PDF", 1, &provider), S_OK);
  IStream* ticket = nullptr;
  ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &ticket), S_OK);
  DEVMODEW mode{};
  mode.dmSize = sizeof(mode);
  EXPECT_EQ(PTConvertDevModeToPrintTicket(provider, sizeof(mode), &mode, EPrintTicketScope(7), ticket), E_INVALIDARG);
  // 20 bytes are fewer than the mode's own dmSize claims.
  EXPECT_EQ(PTConvertDevModeToPrintTicket(provider, 20, &mode, kPTJobScope, ticket), E_INVALIDARG) << "cut short";
  // The width itself is still zero from the initializer; naming it in the mask turns it from
  // ignored into invalid.
  mode.dmFields = DM_PAPERWIDTH;
  EXPECT_EQ(PTConvertDevModeToPrintTicket(provider, sizeof(mode), &mode, kPTJobScope, ticket), E_INVALIDARG)
      << "a zero paper width";
  EXPECT_EQ(PTConvertDevModeToPrintTicket(provider, sizeof(mode), &mode, kPTJobScope, nullptr), E_POINTER);
  EXPECT_EQ(PTCloseProvider(provider), S_OK);
  // Makes the mode valid again, so the closed provider is the only cause left for the refusal.
  mode.dmFields = 0;
  EXPECT_EQ(PTConvertDevModeToPrintTicket(provider, sizeof(mode), &mode, kPTJobScope, ticket), E_INVALIDARG)
      << "a closed provider";
  EXPECT_EQ(stream_text(ticket), "") << "nothing written on a failure";
  ticket->Release();
}

}  // namespace
