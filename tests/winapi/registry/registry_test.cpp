// The in-process registry: the desktop window manager's colours of a Windows 10 user, read
// the way the accent-colour resolver reads them, and the answers for what is not there.
#include <gtest/gtest.h>

#include "winapi_testing.h"
#include "windows.h"

namespace {

// The path is relative to HKEY_CURRENT_USER and does not name the root.
const char16_t dwm_key[] = u"Software\\Microsoft\\Windows\\DWM";

// The registry is shared by the whole process, so each test puts it back; otherwise a value set or
// deleted in one would show in the next.
struct Registry : ::testing::Test {
  void TearDown() override { winapi_testing::reset_registry(); }
};

// Gives the query's own status, or -1 when the value is there but is not a four-byte REG_DWORD. No
// ERROR_ code is -1, so a wrong type fails every comparison in these tests.
LSTATUS read_dword(HKEY key, const char16_t* name, DWORD& value) {
  DWORD type = 0, size = sizeof value;
  LSTATUS status = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size);
  if (status == ERROR_SUCCESS && (type != REG_DWORD || size != sizeof value)) return -1;  // not a DWORD
  return status;
}

TEST_F(Registry, HoldsWindows10sDefaultAccentColours) {
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, dwm_key, 0, KEY_READ | KEY_WOW64_64KEY, &key), ERROR_SUCCESS);
  DWORD accent = 0, colorization = 0;
  ASSERT_EQ(read_dword(key, u"AccentColor", accent), ERROR_SUCCESS);
  // From the lowest byte: red 00, green 78, blue D7, alpha FF.
  EXPECT_EQ(accent, 0xFFD77800u) << "#0078D7 as 0xAABBGGRR";
  ASSERT_EQ(read_dword(key, u"colorizationcolor", colorization), ERROR_SUCCESS) << "names ignore case";
  // The mask drops the top byte, so the alpha of this value is left open.
  EXPECT_EQ(colorization & 0xFFFFFFu, 0x0078D7u) << "#0078D7 as 0xAARRGGBB";

  DWORD type = 0, size = 0;
  // Without a buffer the call only reports type and size, and succeeds although the size passed in
  // is 0.
  EXPECT_EQ(RegQueryValueExW(key, u"AccentColor", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 4u);
  EXPECT_EQ(type, DWORD(REG_DWORD));
  BYTE small[2];
  size = sizeof small;
  // Two bytes cannot hold the value; the size still comes back as the four that are needed.
  EXPECT_EQ(RegQueryValueExW(key, u"AccentColor", nullptr, nullptr, small, &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 4u);
  EXPECT_EQ(read_dword(key, u"NoSuchValue", accent), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  // The first close ended the handle, so closing it again and reading through it both fail.
  EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
  EXPECT_EQ(read_dword(key, u"AccentColor", accent), ERROR_INVALID_HANDLE);
}

TEST_F(Registry, KeysOpenRelativeToOpenKeysAndOnlyForReading) {
  // "missing" starts as something other than null, so the check below shows that a failed open
  // clears it.
  HKEY software = nullptr, dwm = nullptr, missing = reinterpret_cast<HKEY>(1);
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"SOFTWARE", 0, KEY_READ, &software), ERROR_SUCCESS);
  // The path continues from the open key, again in another letter case.
  ASSERT_EQ(RegOpenKeyExW(software, u"microsoft\\windows\\dwm", 0, KEY_READ, &dwm), ERROR_SUCCESS);
  DWORD accent = 0;
  EXPECT_EQ(read_dword(dwm, u"AccentColor", accent), ERROR_SUCCESS);
  EXPECT_EQ(RegOpenKeyExW(software, u"Nowhere", 0, KEY_READ, &missing), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(missing, nullptr);
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, dwm_key, 0, 0x0002 /* KEY_SET_VALUE */, &missing), ERROR_ACCESS_DENIED);
  RegCloseKey(dwm);
  RegCloseKey(software);
}

TEST_F(Registry, TestsSetTheirOwnValues) {
  // The accent resolver's edge case: bytes D7 78 00 FF from the lowest.
  winapi_testing::set_registry_dword(dwm_key, u"AccentColor", 0xFF0078D7);
  winapi_testing::set_registry_dword(u"Software\\Velko\\Test", u"Answer", 42);
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, dwm_key, 0, KEY_READ, &key), ERROR_SUCCESS);
  DWORD value = 0;
  ASSERT_EQ(read_dword(key, u"AccentColor", value), ERROR_SUCCESS);
  EXPECT_EQ(value, 0xFF0078D7u);
  winapi_testing::delete_registry_value(dwm_key, u"AccentColor");
  // The key was opened before the deletion and still sees it.
  EXPECT_EQ(read_dword(key, u"AccentColor", value), ERROR_FILE_NOT_FOUND) << "an open key reads the values as they are";
  RegCloseKey(key);
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Velko\\Test", 0, KEY_READ, &key), ERROR_SUCCESS);
  EXPECT_EQ(read_dword(key, u"Answer", value), ERROR_SUCCESS);
  EXPECT_EQ(value, 42u);
  RegCloseKey(key);
  winapi_testing::reset_registry();
  // The reset removes the keys that a test's values brought with them, not just the values.
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Velko", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
}

}  // namespace
