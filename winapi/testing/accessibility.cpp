// The testing API of accessibility: recorded events, listening clients and a window's root
// provider as a UI Automation client gets it.
#include "atspi/bridge.h"
#include "com/object_cookies.h"
#include "oleacc/win_events.h"
#include "synchapi.h"
#include "uia/automation_events.h"
#include "winapi_testing.h"

namespace winapi_testing {

std::vector<win_event_record> win_events() {
  std::vector<win_event_record> out;
  for (const auto& e : winapi::oleacc::win_events()) out.push_back({e.event, e.hwnd, e.object_id, e.child_id});
  return out;
}

void clear_win_events() { winapi::oleacc::clear_win_events(); }

void set_uia_clients_listening(bool on) { winapi::uia::set_clients_listening(on); }

bool start_accessibility_bridge() {
  winapi::atspi::allow_bridge(true);
  winapi::atspi::window_shown();
  // The bridge reads the windows' objects as it starts: this thread answers their messages.
  MSG msg;
  for (int i = 0; i < 5000 && !winapi::atspi::bridge_running(); ++i) {
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    Sleep(1);
  }
  return winapi::atspi::bridge_running();
}

std::vector<uia_event_record> uia_events() {
  std::vector<uia_event_record> out;
  for (const auto& e : winapi::uia::raised_events()) out.push_back({e.id, e.name});
  return out;
}

void clear_uia_events() { winapi::uia::clear_raised_events(); }

IRawElementProviderSimple* uia_root_provider(HWND hwnd) {
  LRESULT answer = SendMessageW(hwnd, WM_GETOBJECT, 0, LPARAM(LONG(UiaRootObjectId)));
  IUnknown* kept = answer > 0 ? com::take_for_client(answer) : nullptr;
  if (!kept) return nullptr;
  IRawElementProviderSimple* provider = nullptr;
  kept->QueryInterface(IID_IRawElementProviderSimple, reinterpret_cast<void**>(&provider));
  kept->Release();
  return provider;
}

}  // namespace winapi_testing
