// The window's side of accessibility: its answer to WM_GETOBJECT, and the events of elements
// that accessibility clients hear (MSAA once the window served its object, UI Automation while
// clients listen).
#include <oleacc.h>
#include <uiautomation.h>

#include "api/engine_options.h"
#include "html/markup/tags.h"
#include "html/view/event_behavior.h"
#include "platform/windows/accessible.h"
#include "platform/windows/system_functions.h"
#include "platform/windows/uia_providers.h"
#include "platform/windows/window.h"

namespace mswin {

namespace {

constexpr uint32_t behavior_popup_ready = 0x8, behavior_popup_dismissed = 0x9, behavior_state_change = 0x5,
                   behavior_focus = 0xA, behavior_collapse = 0x90, behavior_expand = 0x91;

// Either half may be 0, which keeps that interface silent, so one event can reach MSAA, UI
// Automation, both or neither.
struct announcement {
  DWORD msaa = 0;  // 0: none
  EVENTID automation = 0;  // 0: none
};

// Pairs an event with what each interface is told. For the popup events the target's tag decides
// the MSAA half: a ready popup gives EVENT_SYSTEM_MENUPOPUPSTART for a menu element and
// EVENT_OBJECT_SHOW for another, with UIA_MenuOpenedEventId both times. An event without a target
// counts as not a menu.
announcement announcement_of(const html::event& e) {
  bool menu = e.target && e.target->tag_id() == html::tag::id_menu;
  switch (uint32_t(e.get_type())) {
    case html::event_behavior::type_change: return {EVENT_OBJECT_VALUECHANGE, UIA_Text_TextChangedEventId};
    case behavior_state_change: return {EVENT_OBJECT_STATECHANGE, UIA_SelectionInvalidatedEventId};
    case behavior_popup_ready: return {DWORD(menu ? EVENT_SYSTEM_MENUPOPUPSTART : EVENT_OBJECT_SHOW), UIA_MenuOpenedEventId};
    case behavior_popup_dismissed:
      return {DWORD(menu ? EVENT_SYSTEM_MENUPOPUPEND : EVENT_OBJECT_HIDE), UIA_MenuClosedEventId};
    case behavior_focus:
    // The automation half is 0 because on_focus_changed and notify_accessibility raise
    // UIA_FocusChangedEventId themselves.
    case html::event_behavior::type_current_state_change: return {EVENT_OBJECT_FOCUS, 0};
    case html::event_behavior::type_content_change: return {0, UIA_StructureChangedEventId};
    case html::event_behavior::type_live_announcement: return {EVENT_OBJECT_LIVEREGIONCHANGED, UIA_LiveRegionChangedEventId};
    case behavior_collapse:
    case behavior_expand: return {EVENT_OBJECT_STATECHANGE, UIA_LayoutInvalidatedEventId};
    case html::event_behavior::type_document_complete: return {0, UIA_AsyncContentLoadedEventId};
    default: return {};
  }
}

// An entry point that cannot be bound counts as nobody listening, so callers need no test of their
// own.
bool automation_listening() {
  auto& listening = system_functions::uia_clients_are_listening();
  return listening.bind() && listening();
}

// The event on the window's host provider, or on the provider given.
void raise_automation(HWND hwnd, EVENTID id, IRawElementProviderSimple* on = nullptr) {
  auto& raise = system_functions::uia_raise_automation_event();
  if (!raise.bind()) return;
  // A provider passed in stays the caller's to release; the host provider fetched below carries a
  // reference that is released here.
  if (on) {
    raise(on, id);
    return;
  }
  auto& host_of = system_functions::uia_host_provider_from_hwnd();
  IRawElementProviderSimple* host = nullptr;
  if (!host_of.bind() || FAILED(host_of(hwnd, &host)) || !host) return;
  raise(host, id);
  host->Release();
}

}  // namespace

LRESULT window::on_get_object(WPARAM wparam, LPARAM lparam, int* handled) {
  tool::auto_lock guard(lock);
  html::element* root = get_root_element();
  auto& return_provider = system_functions::uia_return_raw_element_provider();
  // Object ids are negative 32-bit numbers, so only the low half of lparam is compared.
  // OBJID_CLIENT is -4; arriving as 0x00000000FFFFFFFC it would read as 4294967292 without the
  // cast.
  if (engine_api::get_engine_option(engine_api::option::automation_root) != 0 && LONG(lparam) == UiaRootObjectId &&
      return_provider.bind()) {
    // Set even when there is no root yet. send_event raises live announcements through UI
    // Automation only once this flag is set.
    uia_root_served = 1;
    if (!root) return 0;
    auto* provider = new html::accessible_root_provider(hwnd, root);
    LRESULT answer = return_provider(hwnd, wparam, lparam, provider);
    // Gives up the reference that came with new; the system holds its own for as long as a client
    // uses the provider.
    static_cast<IRawElementProviderSimple*>(provider)->Release();
    *handled = 1;
    return answer;
  }
  // Set for every request that gets this far, also for ids other than OBJID_CLIENT, which are then
  // left unanswered. From here on the window's events go out through NotifyWinEvent.
  msaa_object_served = 1;
  if (LONG(lparam) != OBJID_CLIENT || !root) return 0;
  auto* object = new html::accessible(root);
  LRESULT answer = LresultFromObject(IID_IAccessible, wparam, object);
  // LresultFromObject needs COM on the calling thread and hands its error code back as the result.
  // COM is then started, the flag records that this window did it, and the call is tried once
  // more.
  if (answer == LRESULT(CO_E_NOTINITIALIZED)) {
    OleInitialize(nullptr);
    ole_initialised_here = 1;
    answer = LresultFromObject(IID_IAccessible, wparam, object);
  }
  object->Release();
  *handled = 1;
  return answer;
}

// Only behavior events with a target are announced, and that happens before the view handles them.
// The view's result is returned unchanged.
bool window::send_event(html::event& e) {
  if (e.target && e.get_group() == html::event_group::behavior) {
    announcement a = announcement_of(e);
    bool live = uint32_t(e.get_type()) == html::event_behavior::type_live_announcement;
    // The element's uid travels as the child id of the event. A live announcement is held back
    // here when the element's aria-live is off.
    if (a.msaa && tri_state_true(msaa_object_served) && (!live || e.target->get_aria_live() != html::element::live_off))
      NotifyWinEvent(a.msaa, hwnd, OBJID_CLIENT, e.target->uid());
    if (a.automation && automation_listening()) {
      if (!live) {
        raise_automation(hwnd, a.automation);
      } else if (tri_state_true(uia_root_served)) {
        // A live announcement is raised on a provider made for the element itself, since the host
        // provider would name only the window. The provider lives just for this call as far as
        // this side is concerned.
        auto* own = new html::accessible_trovex_provider(e.target.ptr(), nullptr);
        raise_automation(hwnd, a.automation, own);
        static_cast<IRawElementProviderSimple*>(own)->Release();
      }
    }
  }
  return qjs::xview::send_event(e);
}

// UI Automation hears of each call, even with no element; MSAA only of a newly focused element,
// because its event has to carry a uid.
void window::on_focus_changed(html::element* e, bool is_new) {
  qjs::xview::on_focus_changed(e, is_new);
  if (automation_listening()) raise_automation(hwnd, UIA_FocusChangedEventId);
  if (tri_state_true(msaa_object_served) && e && is_new) NotifyWinEvent(EVENT_OBJECT_FOCUS, hwnd, OBJID_CLIENT, e->uid());
}

// Announces focus as on_focus_changed does, but without telling the view of a change and without
// asking whether the focus is new.
void window::notify_accessibility(html::element* e) {
  if (automation_listening()) raise_automation(hwnd, UIA_FocusChangedEventId);
  if (tri_state_true(msaa_object_served) && e) NotifyWinEvent(EVENT_OBJECT_FOCUS, hwnd, OBJID_CLIENT, e->uid());
}

}  // namespace mswin
