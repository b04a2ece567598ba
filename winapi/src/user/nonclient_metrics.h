// The non-client metrics SystemParametersInfoW answers: the sizes of a Windows 10 machine
// scaled to a resolution, and four fonts (caption, small caption, menu, status and message)
// that are 9 points of fontconfig's sans family. Made once per resolution; tests may set
// others.
#pragma once

#include "winuser.h"

namespace winapi::user {

// The metrics at the dots per inch (0 or less: 96), with cbSize 504.
NONCLIENTMETRICSW nonclient_metrics(int dpi);
// Tests only: the metrics every resolution answers from now on; null returns to the made ones.
void set_nonclient_metrics(const NONCLIENTMETRICSW* metrics);

}  // namespace winapi::user
