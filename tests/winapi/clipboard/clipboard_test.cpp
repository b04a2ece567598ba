// The clipboard and the global memory it holds: blocks checked by handle, one thread opening at
// a time, ownership and the sequence number, formats listed in order with the made ones after
// the set ones, text and DIB formats made from one another, and registered names; dropped-file
// lists read within their block; DIBs of the usual depths drawn by StretchDIBits.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "windows.h"

namespace {

// Copies size bytes into a new movable block and returns it unlocked. The handle is the caller's
// until a SetClipboardData that succeeds takes it over.
HGLOBAL block_of(const void* bytes, size_t size) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, size);
  std::memcpy(GlobalLock(h), bytes, size);
  GlobalUnlock(h);
  return h;
}

// Copies the whole block by its GlobalSize, so bytes after a text's closing zero come along;
// callers that want the text build a string from the data pointer.
std::vector<uint8_t> bytes_of(HANDLE h) {
  auto* p = static_cast<uint8_t*>(GlobalLock(h));
  std::vector<uint8_t> out(p, p + GlobalSize(h));
  GlobalUnlock(h);
  return out;
}

// The header of a top-down 32-bit DIB of the size.
BITMAPINFO top_down_32(LONG width, LONG height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  // A negative height marks the rows as stored top first, so pixel 0 is the top left one.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  return info;
}

// Opens the clipboard empty for one test and leaves it empty and closed.
class ClipboardFixture : public ::testing::Test {
protected:
  // Test bodies start with the clipboard already open on their thread, with no window given and
  // nothing in it.
  void SetUp() override {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
  }
  void TearDown() override {
    // A test may have closed the clipboard, so it is opened again; where it is still open, a
    // second open on the same thread succeeds.
    OpenClipboard(nullptr);
    EmptyClipboard();
    CloseClipboard();
  }
};

TEST(GlobalMemory, HandlesAreCheckedAndFixedBlocksAreTheirAddress) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 10);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(GlobalSize(h), 10u);
  auto* p = static_cast<uint8_t*>(GlobalLock(h));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p[9], 0) << "blocks start zeroed";
  EXPECT_NE(static_cast<void*>(p), h);
  EXPECT_EQ(GlobalLock(h), p);
  // Two locks are held here. The first unlock leaves one and returns TRUE; the second reaches zero
  // and returns FALSE, which is told from a failure by a last error of ERROR_SUCCESS. The 5 set in
  // between shows that the call writes that code itself.
  EXPECT_TRUE(GlobalUnlock(h)) << "still locked once";
  SetLastError(5);
  EXPECT_FALSE(GlobalUnlock(h));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_SUCCESS));
  EXPECT_EQ(GlobalFree(h), nullptr);
  EXPECT_EQ(GlobalLock(h), nullptr) << "a freed handle";
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
  EXPECT_EQ(GlobalSize(h), 0u);
  // GlobalFree returns null when it succeeds and the handle itself when it fails.
  EXPECT_EQ(GlobalFree(h), h);
  // GPTR asks for a fixed, zeroed block, whose handle is the pointer itself.
  HGLOBAL fixed = GlobalAlloc(GPTR, 4);
  EXPECT_EQ(GlobalLock(fixed), fixed);
  EXPECT_EQ(GlobalFree(fixed), nullptr);
  // 2^40 bytes is one tebibyte, which must be refused with an error code.
  EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, SIZE_T(1) << 40), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_NOT_ENOUGH_MEMORY));
}

TEST_F(ClipboardFixture, OneThreadOpensItAndOnlyItWrites) {
  EXPECT_TRUE(OpenClipboard(nullptr)) << "again on the same thread";
  // Both start as true, so the false values checked below must come from the thread.
  bool other_opened = true, other_set = true;
  DWORD other_error = 0;
  std::thread([&] {
    other_opened = OpenClipboard(nullptr);
    other_error = GetLastError();
    other_set = SetClipboardData(CF_TEXT, block_of("x", 2)) != nullptr;
  }).join();
  EXPECT_FALSE(other_opened);
  EXPECT_EQ(other_error, DWORD(ERROR_ACCESS_DENIED));
  EXPECT_FALSE(other_set);
  // The clipboard was opened twice on this thread, in SetUp and above, yet one close frees it:
  // opens do not add up, and the next close fails.
  EXPECT_TRUE(CloseClipboard());
  EXPECT_FALSE(CloseClipboard());
  EXPECT_EQ(GetLastError(), DWORD(ERROR_CLIPBOARD_NOT_OPEN));
  EXPECT_EQ(SetClipboardData(CF_TEXT, block_of("x", 2)), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_CLIPBOARD_NOT_OPEN));
  EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
  std::thread([&] {
    other_opened = OpenClipboard(nullptr);
    // Closed on the thread that opened it, since TearDown could not open it from the test's thread
    // otherwise.
    if (other_opened) CloseClipboard();
  }).join();
  EXPECT_TRUE(other_opened) << "free again once closed";
}

TEST_F(ClipboardFixture, EmptyingTakesOwnershipAndChangesRaiseTheSequence) {
  // SetUp opened the clipboard without a window; it is opened again with one so that emptying has
  // an owner to record.
  CloseClipboard();
  HWND owner = CreateWindowExW(0, u"STATIC", u"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(OpenClipboard(owner));
  EXPECT_EQ(GetOpenClipboardWindow(), owner);
  DWORD before = GetClipboardSequenceNumber();
  EXPECT_TRUE(EmptyClipboard());
  EXPECT_EQ(GetClipboardOwner(), owner);
  EXPECT_GT(GetClipboardSequenceNumber(), before);
  // Read again, so the next comparison measures the set alone and not the emptying before it.
  before = GetClipboardSequenceNumber();
  SetClipboardData(CF_TEXT, block_of("a", 2));
  EXPECT_GT(GetClipboardSequenceNumber(), before);
  CloseClipboard();
  EXPECT_EQ(GetOpenClipboardWindow(), nullptr);
  DestroyWindow(owner);
}

TEST_F(ClipboardFixture, MadeFormatsFollowTheSetOnes) {
  UINT html = RegisterClipboardFormatW(u"HTML Format");
  EXPECT_EQ(RegisterClipboardFormatW(u"html format"), html) << "names ignore letter case";
  // Registered names get numbers from 0xC000 up, above the predefined formats.
  EXPECT_GE(html, 0xC000u);
  EXPECT_EQ(RegisterWindowMessageW(u"HTML Format"), html) << "one atom table with window messages";
  // Eight characters and the closing zero make 9 bytes.
  SetClipboardData(html, block_of("<b>x</b>", 9));
  const char16_t wide[] = u"h\u00e9llo";
  // sizeof counts bytes with the closing zero: six units, 12 bytes.
  SetClipboardData(CF_UNICODETEXT, block_of(wide, sizeof wide));
  std::vector<UINT> listed;
  // 0 asks for the first format, and each format found asks for the one after it. The walk ends
  // with 0, where ERROR_SUCCESS as the last error means the end of the list and not a failure.
  for (UINT f = EnumClipboardFormats(0); f; f = EnumClipboardFormats(f)) listed.push_back(f);
  // Two formats were set, html and then Unicode text; CF_TEXT and CF_OEMTEXT are made from the
  // Unicode text and come after both, which gives the count of 4 below.
  EXPECT_EQ(listed, (std::vector<UINT>{html, CF_UNICODETEXT, CF_TEXT, CF_OEMTEXT}));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_SUCCESS));
  EXPECT_EQ(CountClipboardFormats(), 4);
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIB));
  std::vector<uint8_t> ansi = bytes_of(GetClipboardData(CF_TEXT));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(ansi.data())), "h\xC3\xA9llo") << "the ANSI code page is UTF-8";
  // Asking twice must give the same handle, so the conversion is kept and not repeated.
  EXPECT_EQ(GetClipboardData(CF_TEXT), GetClipboardData(CF_TEXT)) << "made once";
  // Setting a format again drops what was made from the old one.
  SetClipboardData(CF_TEXT, block_of("new\0junk", 9));
  // CF_UNICODETEXT was set by the program, not made, so setting CF_TEXT leaves it as it was.
  std::vector<uint8_t> unicode = bytes_of(GetClipboardData(CF_UNICODETEXT));
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(unicode.data())), u"h\u00e9llo") << "the set one stays";
  EmptyClipboard();
  // With the clipboard emptied first, the Unicode text has to be made from these 9 bytes: "new", a
  // zero, "junk" and the literal's own zero.
  SetClipboardData(CF_TEXT, block_of("new\0junk", 9));
  unicode = bytes_of(GetClipboardData(CF_UNICODETEXT));
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(unicode.data())), u"new") << "text ends at its zero";
  // Text that fills its block without a zero ends with the block.
  EmptyClipboard();
  SetClipboardData(CF_TEXT, block_of("abc", 3));
  unicode = bytes_of(GetClipboardData(CF_UNICODETEXT));
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(unicode.data())), u"abc");
}

TEST_F(ClipboardFixture, DibsAndBitmapsAreMadeFromOneAnother) {
  // A bottom-up 24-bit DIB of 2 x 2: rows padded to 8 bytes, the bottom row first.
  BITMAPINFOHEADER h{};
  h.biSize = sizeof h;
  h.biWidth = 2;
  h.biHeight = 2;
  h.biPlanes = 1;
  h.biBitCount = 24;
  // A 24-bit pixel is stored as blue, green, red. The first row is thus red and green with two
  // bytes of padding (2 x 3 = 6, rounded up to 8), and the top row is blue and white.
  const uint8_t rows[16] = {0, 0, 255, 0, 255, 0, 0, 0, /* top: */ 255, 0, 0, 255, 255, 255, 0, 0};
  std::vector<uint8_t> dib(sizeof h + sizeof rows);
  std::memcpy(dib.data(), &h, sizeof h);
  std::memcpy(dib.data() + sizeof h, rows, sizeof rows);
  SetClipboardData(CF_DIB, block_of(dib.data(), dib.size()));
  auto bitmap = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
  ASSERT_NE(bitmap, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  // Asks for the pixels as 32-bit rows from the top, so the order of the result does not depend on
  // how the DIB was stored.
  BITMAPINFO info = top_down_32(2, 2);
  uint32_t pixels[4] = {};
  EXPECT_EQ(GetDIBits(dc, bitmap, 0, 2, pixels, &info, DIB_RGB_COLORS), 2);
  // Read as a number, a pixel is 0xAARRGGBB. The source has no alpha, and the made bitmap comes
  // out opaque.
  EXPECT_EQ(pixels[0], 0xFF0000FFu) << "top left blue";
  EXPECT_EQ(pixels[1], 0xFFFFFFFFu);
  EXPECT_EQ(pixels[2], 0xFFFF0000u) << "bottom left red";
  EXPECT_EQ(pixels[3], 0xFF00FF00u);
  DeleteDC(dc);
  EmptyClipboard();
  // The bitmap takes the first two pixels read above, blue and white, as one row of two.
  SetClipboardData(CF_BITMAP, CreateBitmap(2, 1, 1, 32, pixels));
  std::vector<uint8_t> made = bytes_of(GetClipboardData(CF_DIB));
  // A header and two pixels of 4 bytes, with no palette or masks between them.
  ASSERT_EQ(made.size(), sizeof(BITMAPINFOHEADER) + 8);
  BITMAPINFOHEADER mh;
  std::memcpy(&mh, made.data(), sizeof mh);
  // A DIB made from a bitmap is top-down, so its height of 1 is stored as -1.
  EXPECT_EQ(mh.biHeight, -1);
  EXPECT_EQ(mh.biBitCount, 32);
  EXPECT_EQ(std::memcmp(made.data() + sizeof mh, pixels, 8), 0);
  // A DIB whose rows do not fit its block makes no bitmap.
  EmptyClipboard();
  // The full block is 40 + 16 = 56 bytes. Dropping the last one cuts a padding byte and no pixel,
  // and that is already enough to refuse.
  SetClipboardData(CF_DIB, block_of(dib.data(), dib.size() - 1));
  EXPECT_EQ(GetClipboardData(CF_BITMAP), nullptr);
}

// Builds a dropped-files block with the names directly after the header. offset is only written to
// the header and does not move the names, so a case can point it past the block's end.
std::vector<uint8_t> drop_files(const std::u16string& names, DWORD offset = sizeof(DROPFILES), BOOL wide = TRUE) {
  DROPFILES d{};
  d.pFiles = offset;
  d.fWide = wide;
  std::vector<uint8_t> out(sizeof d + names.size() * 2);
  std::memcpy(out.data(), &d, sizeof d);
  std::memcpy(out.data() + sizeof d, names.data(), names.size() * 2);
  return out;
}

TEST(DragQueryFile, NamesAreReadWithinTheirBlock) {
  // 300 characters exceed MAX_PATH, which is 260.
  std::u16string long_name(300, u'x');
  struct query_case {
    const char* name;
    std::vector<uint8_t> block;
    std::vector<std::u16string> expected;
  };
  // The ANSI block is built by hand, because drop_files stores two bytes per character. The zeroed
  // header leaves fWide false.
  std::vector<uint8_t> ansi(sizeof(DROPFILES));
  DROPFILES header{};
  header.pFiles = sizeof header;
  std::memcpy(ansi.data(), &header, sizeof header);
  for (char c : std::string("/a/\xC3\xA9.txt")) ansi.push_back(uint8_t(c));
  // One zero ends the name and the second ends the list.
  ansi.insert(ansi.end(), {0, 0});
  const query_case cases[] = {
      {"two names", drop_files(std::u16string(u"/a/b.txt\0/c d\0\0", 16)), {u"/a/b.txt", u"/c d"}},
      {"a name longer than MAX_PATH", drop_files(long_name + std::u16string(u"\0\0", 2)), {long_name}},
      {"the last name without its zero", drop_files(std::u16string(u"/a\0/b", 5)), {u"/a"}},
      {"the offset past the block", drop_files(std::u16string(u"/a\0\0", 4), 4000), {}},
      {"a block shorter than its header", std::vector<uint8_t>(7, 1), {}},
      {"ANSI names", ansi, {u"/a/\u00e9.txt"}},
  };
  for (const query_case& c : cases) {
    HDROP drop = static_cast<HDROP>(block_of(c.block.data(), c.block.size()));
    // The index 0xFFFFFFFF asks for the number of names instead of a name.
    ASSERT_EQ(DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0), c.expected.size()) << c.name;
    for (UINT i = 0; i < c.expected.size(); ++i) {
      // Without a buffer the call returns the name's length, not counting the closing zero; the
      // buffer below therefore has one unit more.
      UINT length = DragQueryFileW(drop, i, nullptr, 0);
      std::u16string got(length + 1, u'?');
      EXPECT_EQ(DragQueryFileW(drop, i, got.data(), length + 1), length) << c.name;
      got.resize(length);
      EXPECT_EQ(got, c.expected[i]) << c.name;
    }
    // The index one past the last name gives 0, as it does for the blocks that hold no names at
    // all.
    EXPECT_EQ(DragQueryFileW(drop, UINT(c.expected.size()), nullptr, 0), 0u) << c.name;
    GlobalFree(drop);
  }
  // 32 is the whole block: a header of 20 bytes and six units of 2 bytes.
  HDROP drop = static_cast<HDROP>(block_of(drop_files(std::u16string(u"/abc\0\0", 6)).data(), 32));
  char16_t small[3];
  // Three units hold two characters and the closing zero, so "/abc" is cut to "/a" and the result
  // counts the 2 characters copied.
  EXPECT_EQ(DragQueryFileW(drop, 0, small, 3), 2u);
  EXPECT_EQ(std::u16string(small), u"/a");
  GlobalFree(drop);
  EXPECT_EQ(DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0), 0u) << "a freed block";
}

TEST(StretchDibBits, DibsOfEachDepthDrawIntoASection) {
  BITMAPINFO target = top_down_32(2, 2);
  void* bits = nullptr;
  HBITMAP section = CreateDIBSection(nullptr, &target, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, section);
  // The section's pixels are plain memory, so what is drawn through dc can be read here directly.
  auto* out = static_cast<uint32_t*>(bits);
  // An 8-bit bottom-up DIB with a palette of two colours.
  struct {
    BITMAPINFOHEADER h;
    RGBQUAD palette[2];
  } eight{};
  eight.h.biSize = sizeof(BITMAPINFOHEADER);
  eight.h.biWidth = 2;
  eight.h.biHeight = 2;
  eight.h.biPlanes = 1;
  eight.h.biBitCount = 8;
  // Two palette entries follow the header; a count of 0 would mean the full 256 for 8 bits.
  eight.h.biClrUsed = 2;
  // RGBQUAD lists blue, green, red, so index 1 is red; index 0 stays zeroed, which is black.
  eight.palette[1] = {0, 0, 255, 0};
  // Rows are padded to 4 bytes. The bottom row comes first and holds 1, 0 (red, black); the top
  // row holds 0, 1 (black, red).
  const uint8_t rows[8] = {1, 0, 0, 0, 0, 1, 0, 0};
  // The result is the number of source rows used, 2 here and 1 for the single pixel below.
  EXPECT_EQ(StretchDIBits(dc, 0, 0, 2, 2, 0, 0, 2, 2, rows, reinterpret_cast<BITMAPINFO*>(&eight), DIB_RGB_COLORS, SRCCOPY), 2);
  EXPECT_EQ(out[0], 0xFF000000u) << "top row is the last stored";
  EXPECT_EQ(out[1], 0xFFFF0000u);
  EXPECT_EQ(out[2], 0xFFFF0000u);
  EXPECT_EQ(out[3], 0xFF000000u);
  // One pixel stretched over the whole section: the bottom left one, rows counting up.
  EXPECT_EQ(StretchDIBits(dc, 0, 0, 2, 2, 0, 0, 1, 1, rows, reinterpret_cast<BITMAPINFO*>(&eight), DIB_RGB_COLORS, SRCCOPY), 1);
  // The bottom left pixel has index 1, red. A source row counted from the top would have picked
  // index 0 and drawn black.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(out[i], 0xFFFF0000u);
  // Each case spoils one thing in the header. INT32_MIN has no positive 32-bit counterpart, so its
  // row count cannot be had by changing the sign; 16385 is one more than 2^14.
  struct bad_case {
    const char* name;
    LONG width, height;
    WORD bit_count;
  } bad[] = {{"no width", 0, 2, 8}, {"INT_MIN height", 2, INT32_MIN, 8}, {"too wide", 16385, 1, 8}, {"bit count 7", 2, 2, 7}};
  for (const bad_case& c : bad) {
    eight.h.biWidth = c.width;
    eight.h.biHeight = c.height;
    eight.h.biBitCount = c.bit_count;
    EXPECT_EQ(StretchDIBits(dc, 0, 0, 2, 2, 0, 0, 2, 2, rows, reinterpret_cast<BITMAPINFO*>(&eight), DIB_RGB_COLORS, SRCCOPY), 0) << c.name;
  }
  // The DC goes first, since a bitmap still selected into a DC cannot be deleted.
  DeleteDC(dc);
  DeleteObject(section);
}

}  // namespace
