// FormatMessageW with FORMAT_MESSAGE_FROM_SYSTEM for the error codes the layer sets: Windows's
// English texts ending in CR LF, the inserts kept with FORMAT_MESSAGE_IGNORE_INSERTS, the line
// break dropped under FORMAT_MESSAGE_MAX_WIDTH_MASK, a buffer the call allocates (freed with
// LocalFree), and the failures: an unknown code, a buffer too small, a language the layer has
// no texts for, a source other than the system.
#include <gtest/gtest.h>

#include <string>

#include "windows.h"

namespace {

// Returns the system's text for a code, built from the returned length so that the terminator is
// left out; a failed call returns 0 and so gives an empty string. Inserts are always ignored,
// which keeps the %1 of ERROR_BAD_EXE_FORMAT as it is.
std::u16string system_text(DWORD code, DWORD flags = 0, DWORD language = 0) {
  WCHAR text[512] = {};
  DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | flags, nullptr, code, language,
                           text, 512, nullptr);
  return std::u16string(text, n);
}

TEST(FormatMessage, TheSystemsTextsOfTheLayersCodes) {
  struct text_case {
    DWORD code;
    const char16_t* text;
  };
  const text_case cases[] = {
      {ERROR_SUCCESS, u"The operation completed successfully.\r\n"},
      {ERROR_FILE_NOT_FOUND, u"The system cannot find the file specified.\r\n"},
      {ERROR_PATH_NOT_FOUND, u"The system cannot find the path specified.\r\n"},
      {ERROR_ACCESS_DENIED, u"Access is denied.\r\n"},
      {ERROR_INVALID_HANDLE, u"The handle is invalid.\r\n"},
      {ERROR_NOT_ENOUGH_MEMORY, u"Not enough memory resources are available to process this command.\r\n"},
      {ERROR_INVALID_PARAMETER, u"The parameter is incorrect.\r\n"},
      {ERROR_INSUFFICIENT_BUFFER, u"The data area passed to a system call is too small.\r\n"},
      {ERROR_BAD_EXE_FORMAT, u"%1 is not a valid Win32 application.\r\n"},
      {ERROR_INVALID_WINDOW_HANDLE, u"Invalid window handle.\r\n"},
      {ERROR_TLW_WITH_WSCHILD, u"Cannot create a top-level child window.\r\n"},
      {ERROR_CANNOT_FIND_WND_CLASS, u"Cannot find window class.\r\n"},
      {ERROR_CLASS_DOES_NOT_EXIST, u"Class does not exist.\r\n"},
      {ERROR_CLASS_ALREADY_EXISTS, u"Class already exists.\r\n"},
      {ERROR_HOTKEY_ALREADY_REGISTERED, u"Hot key is already registered.\r\n"},
      {ERROR_TIMEOUT, u"This operation returned because the timeout period expired.\r\n"},
  };
  for (const text_case& c : cases) EXPECT_EQ(system_text(c.code), c.text) << c.code;
  // Naming US English explicitly must give the same text as language 0, which leaves the choice to
  // the system.
  EXPECT_EQ(system_text(ERROR_ACCESS_DENIED, 0, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)), u"Access is denied.\r\n");
  EXPECT_EQ(system_text(ERROR_ACCESS_DENIED, FORMAT_MESSAGE_MAX_WIDTH_MASK), u"Access is denied.")
      << "the line break is dropped";
}

TEST(FormatMessage, AnAllocatedBufferIsFreedWithLocalFree) {
  LPWSTR text = nullptr;
  // With FORMAT_MESSAGE_ALLOCATE_BUFFER the buffer argument is really the address of a pointer
  // that the call fills in, hence the cast. The size then means the least to allocate, so 0 is
  // valid here.
  DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS,
                           nullptr, ERROR_FILE_NOT_FOUND, 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::u16string(text, n), u"The system cannot find the file specified.\r\n");
  // The returned length leaves out the terminator, but the allocated buffer must contain it.
  EXPECT_EQ(text[n], u'\0');
  // LocalFree answers null when it has freed the block.
  EXPECT_EQ(LocalFree(text), nullptr);
}

TEST(FormatMessage, Failures) {
  struct failure_case {
    const char* name;
    DWORD flags;
    DWORD code;
    DWORD language;
    // The size told to the call; the real buffer below always has 512 characters.
    DWORD size;
    DWORD error;
  };
  // Both flags are needed for a plain lookup. The last two cases each leave one out: without the
  // ignore flag, %1 asks for an argument that is not given, and without the system flag there is
  // nowhere to take a text from.
  const DWORD system = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
  // "Access is denied." has 17 characters, and CR LF makes 19. A size of 19 is thus one short of
  // the 20 needed with the terminator.
  const failure_case cases[] = {
      {"an unknown code", system, 0x7FFF0001, 0, 512, ERROR_MR_MID_NOT_FOUND},
      {"a buffer too small", system, ERROR_ACCESS_DENIED, 0, 5, ERROR_INSUFFICIENT_BUFFER},
      {"room for the text but not its terminator", system, ERROR_ACCESS_DENIED, 0, 19, ERROR_INSUFFICIENT_BUFFER},
      {"a language without texts", system, ERROR_ACCESS_DENIED, MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN), 512,
       ERROR_RESOURCE_LANG_NOT_FOUND},
      {"inserts without arguments", FORMAT_MESSAGE_FROM_SYSTEM, ERROR_BAD_EXE_FORMAT, 0, 512, ERROR_INVALID_PARAMETER},
      {"no source", FORMAT_MESSAGE_IGNORE_INSERTS, ERROR_ACCESS_DENIED, 0, 512, ERROR_INVALID_PARAMETER},
  };
  for (const failure_case& c : cases) {
    WCHAR text[512] = {};
    // Reset for each case, so an error left by the one before cannot pass for this one's.
    SetLastError(0);
    EXPECT_EQ(FormatMessageW(c.flags, nullptr, c.code, c.language, text, c.size, nullptr), 0u) << c.name;
    EXPECT_EQ(GetLastError(), c.error) << c.name;
  }
  // Stands outside the table because the loop always passes a buffer; a null one without the
  // allocate flag is an invalid parameter, not a buffer that is too small.
  EXPECT_EQ(FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, ERROR_ACCESS_DENIED, 0,
                           nullptr, 0, nullptr), 0u);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER)) << "no buffer";
}

}  // namespace
