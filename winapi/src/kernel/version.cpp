// VerifyVersionInfoW against the reported version. Major version, minor version and service
// pack are compared as one ordered key, each level deciding only when the levels above it are
// equal (so 10.0 is "at least 6.1 SP1"); build, platform and product type are compared alone.
#include <mutex>

#include "base/last_error.h"
#include "kernel/reported_version.h"
#include "sysinfoapi.h"
#include "winerror.h"

namespace winapi {
namespace {

std::mutex version_lock;
reported_version version;

}  // namespace

reported_version current_version() {
  std::lock_guard<std::mutex> guard(version_lock);
  return version;
}

void set_reported_version(const reported_version& v) {
  std::lock_guard<std::mutex> guard(version_lock);
  version = v;
}

}  // namespace winapi

namespace {

constexpr DWORD known_types = VER_MINORVERSION | VER_MAJORVERSION | VER_BUILDNUMBER |
                              VER_PLATFORMID | VER_SERVICEPACKMINOR | VER_SERVICEPACKMAJOR |
                              VER_SUITENAME | VER_PRODUCT_TYPE;

// Three bits of condition per type, in the order of the type bits.
int condition_shift(DWORD type_bit) { return 3 * __builtin_ctz(type_bit); }

BYTE condition_of(ULONGLONG mask, DWORD type_bit) { return BYTE((mask >> condition_shift(type_bit)) & 7); }

// Whether `actual` relates to `wanted` as the condition asks, given the comparison result.
bool condition_holds(BYTE condition, int compared) {
  switch (condition) {
    case VER_EQUAL: return compared == 0;
    case VER_GREATER: return compared > 0;
    case VER_GREATER_EQUAL: return compared >= 0;
    case VER_LESS: return compared < 0;
    case VER_LESS_EQUAL: return compared <= 0;
    default: return false;
  }
}

int compare(DWORD actual, DWORD wanted) { return actual < wanted ? -1 : actual > wanted ? 1 : 0; }

bool hierarchical_match(const winapi::reported_version& v, const OSVERSIONINFOEXW& wanted,
                        DWORD types, ULONGLONG mask) {
  struct level {
    DWORD type;
    DWORD actual;
    DWORD wanted;
  } levels[] = {{VER_MAJORVERSION, v.major, wanted.dwMajorVersion},
                {VER_MINORVERSION, v.minor, wanted.dwMinorVersion},
                {VER_SERVICEPACKMAJOR, v.service_pack_major, wanted.wServicePackMajor},
                {VER_SERVICEPACKMINOR, v.service_pack_minor, wanted.wServicePackMinor}};
  BYTE last_condition = 0;
  for (const level& l : levels) {
    if (!(types & l.type)) continue;
    last_condition = condition_of(mask, l.type);
    int compared = compare(l.actual, l.wanted);
    if (compared != 0) return condition_holds(last_condition, compared);
  }
  return last_condition == 0 || condition_holds(last_condition, 0);
}

bool flat_match(const winapi::reported_version& v, const OSVERSIONINFOEXW& wanted, DWORD types,
                ULONGLONG mask) {
  if ((types & VER_BUILDNUMBER) && !condition_holds(condition_of(mask, VER_BUILDNUMBER), compare(v.build, wanted.dwBuildNumber)))
    return false;
  if ((types & VER_PLATFORMID) &&
      !condition_holds(condition_of(mask, VER_PLATFORMID), compare(VER_PLATFORM_WIN32_NT, wanted.dwPlatformId)))
    return false;
  if ((types & VER_PRODUCT_TYPE) &&
      !condition_holds(condition_of(mask, VER_PRODUCT_TYPE), compare(VER_NT_WORKSTATION, wanted.wProductType)))
    return false;
  // A plain workstation has no product suites, so asking for any suite fails.
  return !(types & VER_SUITENAME) || wanted.wSuiteMask == 0;
}

}  // namespace

ULONGLONG VerSetConditionMask(ULONGLONG condition_mask, DWORD type_mask, BYTE condition) {
  for (DWORD bit = 1; bit <= VER_PRODUCT_TYPE; bit <<= 1) {
    if (!(type_mask & bit)) continue;
    int shift = condition_shift(bit);
    condition_mask = (condition_mask & ~(ULONGLONG(7) << shift)) | (ULONGLONG(condition & 7) << shift);
  }
  return condition_mask;
}

BOOL VerifyVersionInfoW(LPOSVERSIONINFOEXW version, DWORD type_mask, ULONGLONG condition_mask) {
  if (!version || type_mask == 0 || (type_mask & ~known_types) || condition_mask == 0)
    return winapi::fail(ERROR_BAD_ARGUMENTS, FALSE);
  winapi::reported_version v = winapi::current_version();
  if (hierarchical_match(v, *version, type_mask, condition_mask) &&
      flat_match(v, *version, type_mask, condition_mask))
    return TRUE;
  return winapi::fail(ERROR_OLD_WIN_VERSION, FALSE);
}
