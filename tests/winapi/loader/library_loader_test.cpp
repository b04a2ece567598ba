// Loading libraries by name: system names give the layer's modules, other names load shared
// objects once per load, exports are found by name, and handles the loader never gave out are
// refused rather than passed on.
#include <gtest/gtest.h>

#include <string>

#include "windows.h"

namespace {

// The sample behavior library beside the test program.
std::u16string sample_library() {
  char16_t program[1024];
  DWORD length = GetModuleFileNameW(nullptr, program, 1024);
  // Only the returned length is copied, and the path is cut after its last slash, so /b/tests/run
  // gives /b/tests/sample_behaviors.dll. Without a slash, find_last_of gives npos, npos + 1 wraps
  // to 0 and the bare file name is left.
  std::u16string path(program, length);
  return path.substr(0, path.find_last_of(u'/') + 1) + u"sample_behaviors.dll";
}

// The result points into the library's own data, so it may be read or written only while a load is
// outstanding; it is null when the name is not exported.
int* exported_int(HMODULE library, const char* name) { return reinterpret_cast<int*>(GetProcAddress(library, name)); }

}  // namespace

TEST(LibraryLoader, SystemNamesGiveTheLayersModules) {
  HMODULE kernel = LoadLibraryExW(u"KERNEL32.DLL", nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  ASSERT_NE(kernel, nullptr);
  EXPECT_EQ(kernel, LoadLibraryExW(u"kernel32", nullptr, 0));
  EXPECT_EQ(GetProcAddress(kernel, "LocaleNameToLCID"), reinterpret_cast<FARPROC>(&LocaleNameToLCID));
  // Cleared first, so the code checked below can only come from the failed lookup.
  SetLastError(0);
  EXPECT_EQ(GetProcAddress(kernel, "NoSuchFunction"), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_PROC_NOT_FOUND));
  EXPECT_TRUE(FreeLibrary(kernel));
}

TEST(LibraryLoader, SharedObjectsLoadOnceAndStayUntilEachLoadIsFreed) {
  std::u16string path = sample_library();
  HMODULE first = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  ASSERT_NE(first, nullptr) << "the sample library is built beside the test program";
  HMODULE second = LoadLibraryExW(path.c_str(), nullptr, 0);
  EXPECT_EQ(first, second) << "one library, loaded once";
  // The counter doubles as a marker: a library loaded afresh would start again from its initial
  // value, so reading 41 after one free shows that the same image stayed mapped.
  int* calls = exported_int(first, "sample_init_calls");
  ASSERT_NE(calls, nullptr);
  *calls = 41;
  EXPECT_NE(GetProcAddress(first, "TrovexBehaviorFactoryInit"), nullptr);
  EXPECT_EQ(GetProcAddress(first, "count_calls"), nullptr) << "a function the library keeps to itself";
  // A pointer value of 1 is how an ordinal is passed in place of a name; it must be refused
  // without being read as a string.
  EXPECT_EQ(GetProcAddress(first, reinterpret_cast<LPCSTR>(1)), nullptr) << "no ordinals in a shared object";
  EXPECT_TRUE(FreeLibrary(second));
  EXPECT_EQ(*exported_int(first, "sample_init_calls"), 41) << "still loaded after one of two frees";
  EXPECT_TRUE(FreeLibrary(first));
  SetLastError(0);
  EXPECT_FALSE(FreeLibrary(first)) << "every load freed already";
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
}

TEST(LibraryLoader, BadNamesHandlesAndFlagsFail) {
  struct {
    const char16_t* name;
    DWORD flags;
    DWORD error;
  } loads[] = {
      {nullptr, 0, ERROR_INVALID_PARAMETER},
      {u"", 0, ERROR_INVALID_PARAMETER},
      {u"/no/such/folder/library.dll", 0, ERROR_MOD_NOT_FOUND},
      {u"D:\\library.dll", 0, ERROR_MOD_NOT_FOUND},
      {u"kernel32.dll", 0x100, ERROR_INVALID_PARAMETER},
  };
  for (const auto& c : loads) {
    SetLastError(0);
    EXPECT_EQ(LoadLibraryExW(c.name, nullptr, c.flags), nullptr) << (c.name ? "a name" : "null") << " " << c.flags;
    EXPECT_EQ(GetLastError(), c.error);
  }
  int not_a_library = 0;
  // Not null, and pointing at readable memory, but never returned by the loader, so a null check
  // alone would not refuse it.
  HMODULE stranger = reinterpret_cast<HMODULE>(&not_a_library);
  SetLastError(0);
  EXPECT_EQ(GetProcAddress(stranger, "anything"), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
  EXPECT_EQ(GetProcAddress(nullptr, "anything"), nullptr);
  EXPECT_FALSE(FreeLibrary(stranger));
  EXPECT_FALSE(FreeLibrary(nullptr));
}
