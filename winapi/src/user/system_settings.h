// The settings tests change: answers of GetSystemMetrics replacing the layer's own, the BOOL
// and flag parameters of SystemParametersInfoW, and whether desktop composition is on.
#pragma once

#include <optional>

#include "winuser.h"

namespace winapi::user {

std::optional<int> metric_override(int index);
void set_metric_override(int index, int value);
// The parameter's value: screen reader off, animations on, high contrast's flags 0 unless set.
DWORD system_parameter(UINT action);
void set_system_parameter(UINT action, DWORD value);
bool composition_active();
void set_composition_active(bool on);
// Back to the layer's own answers.
void reset_system_settings();

}  // namespace winapi::user
