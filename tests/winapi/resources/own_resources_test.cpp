// The running program's own resources, as a test program has them: an empty table, and handles
// that are not the program's.
#include <gtest/gtest.h>

#include <windows.h>

namespace {

TEST(OwnResources, EmptyTableAndForeignHandles) {
  struct find_case {
    const char* name;
    HMODULE module;
    LPCWSTR type;
    LPCWSTR resource;
    DWORD error;
  };
  // An empty name is refused as a name although the table has no types either, so that check comes
  // before the search. A null module and the program's own handle give the same answer.
  const find_case cases[] = {
      {"the program, no table", nullptr, RT_HTML, u"MAIN", ERROR_RESOURCE_TYPE_NOT_FOUND},
      {"the program by its handle", GetModuleHandleW(nullptr), RT_VERSION, MAKEINTRESOURCEW(1),
       ERROR_RESOURCE_TYPE_NOT_FOUND},
      {"no type", nullptr, nullptr, u"MAIN", ERROR_RESOURCE_TYPE_NOT_FOUND},
      {"empty name", nullptr, RT_HTML, u"", ERROR_RESOURCE_NAME_NOT_FOUND},
      {"another module", reinterpret_cast<HMODULE>(0x1000), RT_HTML, u"MAIN", ERROR_RESOURCE_DATA_NOT_FOUND},
  };
  for (const find_case& c : cases) {
    // Cleared so that each row's error is its own.
    SetLastError(0);
    EXPECT_EQ(FindResourceW(c.module, c.resource, c.type), nullptr) << c.name;
    EXPECT_EQ(GetLastError(), c.error) << c.name;
  }
  // A handle that FindResourceW never gave out: loading it yields null and its size is 0. The
  // error checked is the one left after the size call.
  HRSRC made_up = reinterpret_cast<HRSRC>(0x1000);
  EXPECT_EQ(LoadResource(nullptr, made_up), nullptr);
  EXPECT_EQ(SizeofResource(nullptr, made_up), 0u);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_RESOURCE_DATA_NOT_FOUND));
}

}  // namespace
