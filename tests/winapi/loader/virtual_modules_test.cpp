/*
 * Checks which functions the layer's system libraries export when they are opened through libuv's
 * uv_dlopen and uv_dlsym. Each lookup goes through one helper that opens the library, finds the
 * function, closes the library and gives back only the address, with null for a failure in either
 * step and the reason in an optional string. The tests compare these addresses with the linked
 * functions, hide and restore one export, and confirm that real shared objects still load by the
 * same route.
 */
#include <gtest/gtest.h>
#include <uv.h>

#include <string>

#include "winapi_testing.h"
#include "windows.h"

namespace {

// Looks a function up the way lazily bound functions are bound.
void* bind(const char* library, const char* function, std::string* error = nullptr) {
  uv_lib_t lib;
  if (uv_dlopen(library, &lib) != 0) {
    // The error text belongs to lib and uv_dlclose frees it, so it is copied before the close,
    // which libuv wants even after a failed open.
    if (error) *error = uv_dlerror(&lib);
    uv_dlclose(&lib);
    return nullptr;
  }
  void* address = nullptr;
  if (uv_dlsym(&lib, function, &address) != 0) {
    if (error) *error = uv_dlerror(&lib);
    address = nullptr;
  }
  uv_dlclose(&lib);
  return address;
}

}  // namespace

TEST(VirtualModules, ExportTheLayersFunctions) {
  EXPECT_EQ(bind("kernel32.dll", "LocaleNameToLCID"), reinterpret_cast<void*>(&LocaleNameToLCID));
  EXPECT_EQ(bind("KERNEL32.DLL", "GetComputerNameExW"), reinterpret_cast<void*>(&GetComputerNameExW));
  EXPECT_EQ(bind("Kernel32", "GetFinalPathNameByHandleW"), reinterpret_cast<void*>(&GetFinalPathNameByHandleW));
  EXPECT_EQ(bind("shell32.dll", "SHGetKnownFolderPath"), reinterpret_cast<void*>(&SHGetKnownFolderPath));
  EXPECT_EQ(bind("kernel32.dll", reinterpret_cast<const char*>(1)), reinterpret_cast<void*>(&LocaleNameToLCID))
      << "ordinal 1";
  EXPECT_EQ(bind("user32.dll", "AdjustWindowRectExForDpi"), reinterpret_cast<void*>(&AdjustWindowRectExForDpi));
  EXPECT_EQ(bind("user32.dll", "GetSystemMetricsForDpi"), reinterpret_cast<void*>(&GetSystemMetricsForDpi));
}

TEST(VirtualModules, ExportTheGraphicsEntryPoints) {
  struct {
    const char* library;
    const char* function;
  } exported[] = {{"d2d1.dll", "D2D1CreateFactory"},          {"d2d1.dll", "D2D1MakeRotateMatrix"},
                  {"d2d1.dll", "D2D1MakeSkewMatrix"},         {"d2d1.dll", "D2D1InvertMatrix"},
                  {"dwrite.dll", "DWriteCreateFactory"},      {"d3d11.dll", "D3D11CreateDevice"},
                  {"dcomp.dll", "DCompositionCreateDevice2"}, {"kernel32.dll", "GetUserDefaultLocaleName"}};
  for (const auto& e : exported) EXPECT_NE(bind(e.library, e.function), nullptr) << e.library << " " << e.function;
  // Null alone cannot tell a missing library from a missing function, but d3d11.dll is known to
  // load from the table above, so there it shows that one library's exports do not leak into
  // another's.
  for (const char* missing : {"d3d11.dll", "prntvpt.dll", "uxtheme.dll", "wtsapi32.dll"})
    EXPECT_EQ(bind(missing, "DCompositionCreateDevice2"), nullptr) << missing;
}

TEST(VirtualModules, OtherFunctionsAreMissing) {
  std::string error;
  EXPECT_EQ(bind("user32.dll", "EnableMouseInPointer", &error), nullptr);
  EXPECT_NE(error.find("EnableMouseInPointer"), std::string::npos) << error;
  EXPECT_EQ(bind("kernel32.dll", "SetThreadDescription"), nullptr);
  EXPECT_EQ(bind("kernel32.dll", reinterpret_cast<const char*>(99)), nullptr);
  EXPECT_EQ(bind("nosuch-library.dll", "Anything", &error), nullptr);
  EXPECT_FALSE(error.empty());
}

TEST(VirtualModules, TestsCanHideAFunction) {
  // The function stays hidden until unhide_export, so leaving that call out would make later
  // lookups of it in this process fail. The name's case differs from the lookup's on purpose of
  // matching: both must mean the same library.
  winapi_testing::hide_export("Kernel32.dll", "LocaleNameToLCID");
  EXPECT_EQ(bind("kernel32.dll", "LocaleNameToLCID"), nullptr);
  EXPECT_NE(bind("kernel32.dll", "GetComputerNameExW"), nullptr);
  winapi_testing::unhide_export("kernel32.dll", "LocaleNameToLCID");
  EXPECT_NE(bind("kernel32.dll", "LocaleNameToLCID"), nullptr);
}

TEST(VirtualModules, RealLibrariesStillLoad) {
  void* cosine = bind("libm.so.6", "cos");
  ASSERT_NE(cosine, nullptr);
  // The address is called after bind has closed its handle, so this depends on something else
  // keeping the math library mapped.
  EXPECT_DOUBLE_EQ(reinterpret_cast<double (*)(double)>(cosine)(0.0), 1.0);
  std::string error;
  EXPECT_EQ(bind("libm.so.6", "no_such_function_here", &error), nullptr);
  EXPECT_FALSE(error.empty());
}
