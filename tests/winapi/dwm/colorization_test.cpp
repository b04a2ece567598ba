// "dwmapi.dll" exports DwmGetColorizationColor over the registry's colorization colour, and
// the window attribute and frame functions (their semantics: window_attributes_test.cpp).
#include <gtest/gtest.h>
#include <uv.h>

#include "dwmapi.h"
#include "winapi_testing.h"
#include "windows.h"

namespace {

// Looks a function up by library and export name, giving null when either is not found, so the
// test can compare the export with the linked function and then call through it. The colour is
// read with its default, with a value set, and with the value deleted; the registry is reset last.
void* exported(const char* library, const char* function) {
  uv_lib_t lib;
  void* address = nullptr;
  if (uv_dlopen(library, &lib) == 0 && uv_dlsym(&lib, function, &address) != 0) address = nullptr;
  uv_dlclose(&lib);
  return address;
}

TEST(DwmColorization, TheColourFollowsTheRegistry) {
  auto get = reinterpret_cast<HRESULT (*)(DWORD*, BOOL*)>(exported("dwmapi.dll", "DwmGetColorizationColor"));
  ASSERT_EQ(get, &DwmGetColorizationColor);
  for (const char* present : {"DwmSetWindowAttribute", "DwmGetWindowAttribute", "DwmExtendFrameIntoClientArea"})
    EXPECT_NE(exported("dwmapi.dll", present), nullptr) << present;

  DWORD colour = 0;
  BOOL opaque = TRUE;
  ASSERT_EQ(get(&colour, &opaque), S_OK);
  // The mask drops the top byte, leaving red 0x00, green 0x78 and blue 0xD7.
  EXPECT_EQ(colour & 0xFFFFFFu, 0x0078D7u);
  EXPECT_FALSE(opaque);

  const char16_t key[] = u"Software\\Microsoft\\Windows\\DWM";
  winapi_testing::set_registry_dword(key, u"ColorizationColor", 0x80123456);
  ASSERT_EQ(get(&colour, &opaque), S_OK);
  EXPECT_EQ(colour, 0x80123456u);
  winapi_testing::delete_registry_value(key, u"ColorizationColor");
  // A deleted value makes the call fail; it does not bring back the default colour read above.
  EXPECT_TRUE(FAILED(get(&colour, &opaque)));
  EXPECT_EQ(get(nullptr, &opaque), E_INVALIDARG);
  winapi_testing::reset_registry();
}

}  // namespace
