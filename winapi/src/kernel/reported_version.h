// The Windows version the layer reports: 10.0 build 19045 unless tests set another.
#pragma once

#include "windef.h"

namespace winapi {

struct reported_version {
  DWORD major = 10;
  DWORD minor = 0;
  DWORD build = 19045;
  WORD service_pack_major = 0;
  WORD service_pack_minor = 0;
};

reported_version current_version();
void set_reported_version(const reported_version& version);

}  // namespace winapi
