// The store of the settings tests change, under one lock.
#include "user/system_settings.h"

#include <map>
#include <mutex>

namespace winapi::user {
namespace {

// The lock guards the other fields. A key missing from either map means that nothing was set, so
// resetting is just clearing.
struct settings {
  std::mutex lock;
  std::map<int, int> metrics;
  std::map<UINT, DWORD> parameters;
  bool composition = true;
};

settings& store() {
  // Built on the first call, which C++ makes thread-safe, so it is ready even for a caller running
  // during static initialisation.
  static settings s;
  return s;
}

DWORD default_parameter(UINT action) {
  switch (action) {
    case SPI_GETMENUANIMATION:
    case SPI_GETCOMBOBOXANIMATION:
    case SPI_GETTOOLTIPANIMATION: return TRUE;
    default: return 0;
  }
}

}  // namespace

// The optional keeps an override of 0 or -1 apart from no override. The value is copied out while
// the lock is held.
std::optional<int> metric_override(int index) {
  settings& s = store();
  std::lock_guard<std::mutex> guard(s.lock);
  auto it = s.metrics.find(index);
  return it == s.metrics.end() ? std::nullopt : std::optional<int>(it->second);
}

void set_metric_override(int index, int value) {
  settings& s = store();
  std::lock_guard<std::mutex> guard(s.lock);
  s.metrics[index] = value;
}

DWORD system_parameter(UINT action) {
  settings& s = store();
  std::lock_guard<std::mutex> guard(s.lock);
  auto it = s.parameters.find(action);
  // A parameter set to 0 is found here and so beats a default of TRUE.
  return it == s.parameters.end() ? default_parameter(action) : it->second;
}

void set_system_parameter(UINT action, DWORD value) {
  settings& s = store();
  std::lock_guard<std::mutex> guard(s.lock);
  s.parameters[action] = value;
}

bool composition_active() {
  settings& s = store();
  std::lock_guard<std::mutex> guard(s.lock);
  return s.composition;
}

void set_composition_active(bool on) {
  settings& s = store();
  std::lock_guard<std::mutex> guard(s.lock);
  s.composition = on;
}

// Metrics given to set_nonclient_metrics are held elsewhere and stay in force.
void reset_system_settings() {
  settings& s = store();
  std::lock_guard<std::mutex> guard(s.lock);
  s.metrics.clear();
  s.parameters.clear();
  s.composition = true;
}

}  // namespace winapi::user
