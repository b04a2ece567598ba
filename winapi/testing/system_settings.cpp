// The testing API of the system settings: metrics, parameters and composition.
#include "user/system_settings.h"
#include "winapi_testing.h"

namespace winapi_testing {

void set_system_metric(int index, int value) { winapi::user::set_metric_override(index, value); }
void set_system_parameter(UINT action, DWORD value) { winapi::user::set_system_parameter(action, value); }
void set_composition_active(bool on) { winapi::user::set_composition_active(on); }

void reset_system_settings() { winapi::user::reset_system_settings(); }

}  // namespace winapi_testing
