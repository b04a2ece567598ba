// libcurl's results as the WinINet errors a caller sees.
#pragma once

#include <curl/curl.h>

#include "windef.h"
#include "wininet/certificate_checks.h"

namespace winapi::wininet {

DWORD wininet_error(CURLcode code, const certificate_check& check);

}  // namespace winapi::wininet
