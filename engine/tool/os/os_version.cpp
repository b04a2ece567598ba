// The Windows version code, asked of the system level by level, newest first.
#include "tool/os/os_version.h"

#include <sysinfoapi.h>

#include <atomic>

namespace tool {

namespace {

// Turns the system's answers to "at least this version?" into one code, and the code into a name.
// get_os_version answers from an atomic cache; when that holds 0 it runs detect_os_version, which
// tries versions from the newest down and tells releases of 10.0 apart by build number. Relaxed
// ordering is enough because the code is the only value shared: threads that race on first use
// each detect and store it themselves.
struct version_name {
  int code;
  const char* name;
};

constexpr version_name version_names[] = {
    {0x112, "Windows-2000"}, {0x113, "Windows-XP"},   {0x114, "Windows-2003"},  {0x120, "Windows-Vista"},
    {0x130, "Windows-7"},    {0x131, "Windows-7.1"},  {0x140, "Windows-8"},     {0x141, "Windows-8.1"},
    {0x150, "Windows-10"},   {0x151, "Windows-10.1"}, {0x152, "Windows-10.2"},  {0x153, "Windows-11"},
    {0x154, "Windows-11.1"},
};

// Only the build number is compared, so the caller must have settled the major version first.
bool build_at_least(unsigned build) {
  OSVERSIONINFOEXW wanted = {};
  wanted.dwOSVersionInfoSize = sizeof wanted;
  wanted.dwBuildNumber = build;
  ULONGLONG mask = VerSetConditionMask(0, VER_BUILDNUMBER, VER_GREATER_EQUAL);
  return VerifyVersionInfoW(&wanted, VER_BUILDNUMBER, mask) != FALSE;
}

// Releases of 10.0 told apart by their first build.
constexpr struct {
  unsigned build;
  int code;
} windows_10_builds[] = {{22621, 0x154}, {22000, 0x153}, {18362, 0x152}, {17134, 0x151}};

// The code of get_os_version; 0 until first asked.
std::atomic<int> cached_version{0};

}  // namespace

bool os_version_at_least(unsigned major, unsigned minor, unsigned service_pack_major) {
  OSVERSIONINFOEXW wanted = {};
  wanted.dwOSVersionInfoSize = sizeof wanted;
  wanted.dwMajorVersion = major;
  wanted.dwMinorVersion = minor;
  wanted.wServicePackMajor = WORD(service_pack_major);
  // Each call adds the condition of one field to the mask. The fields are weighed in order, major
  // first, so 10.0 counts as at least 6.3 although its minor number is lower.
  ULONGLONG mask = VerSetConditionMask(0, VER_MAJORVERSION, VER_GREATER_EQUAL);
  mask = VerSetConditionMask(mask, VER_MINORVERSION, VER_GREATER_EQUAL);
  mask = VerSetConditionMask(mask, VER_SERVICEPACKMAJOR, VER_GREATER_EQUAL);
  return VerifyVersionInfoW(&wanted, VER_MAJORVERSION | VER_MINORVERSION | VER_SERVICEPACKMAJOR, mask) != FALSE;
}

int detect_os_version() {
  if (os_version_at_least(10, 0, 0)) {
    // The first match wins, so the table must run from the highest build down. Build 19045 misses
    // 22621 and 22000, meets 18362 and gives 0x152.
    for (auto& b : windows_10_builds)
      if (build_at_least(b.build)) return b.code;
    return 0x150;
  }
  if (os_version_at_least(6, 3, 0)) return 0x141;
  if (os_version_at_least(6, 2, 0)) return 0x140;
  // The service pack is tested before plain 6.1, which a system with it would also meet.
  if (os_version_at_least(6, 1, 1)) return 0x131;
  if (os_version_at_least(6, 1, 0)) return 0x130;
  if (os_version_at_least(6, 0, 0)) return 0x120;
  if (os_version_at_least(5, 1, 0)) return 0x113;
  return 0x112;
}

int get_os_version() {
  int code = cached_version.load(std::memory_order_relaxed);
  // No detected code is 0, so 0 can stand for "not asked yet".
  if (!code) {
    code = detect_os_version();
    cached_version.store(code, std::memory_order_relaxed);
  }
  return code;
}

void forget_os_version() { cached_version.store(0, std::memory_order_relaxed); }

const char* os_version_name(int code) {
  for (auto& v : version_names)
    if (v.code == code) return v.name;
  return "Unknown";
}

const char* get_os_name() { return os_version_name(get_os_version()); }

}  // namespace tool
