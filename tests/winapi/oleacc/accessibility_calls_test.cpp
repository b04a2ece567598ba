// Accessibility calls of the layer: an object crosses as a cookie taken once, and only from a
// thread with OLE initialised; windows without an answer of their own get the standard window
// and client objects, the desktop's client object lists the top-level windows; safe arrays
// and variants own what they hold; NotifyWinEvent and UI Automation events are recorded.
#include <oleacc.h>
#include <uiautomation.h>

#include "ole.h"
#include "winapi/test_text.h"
#include "winapi/user/window_fixture.h"
#include "winapi_testing.h"
#include "winerror.h"

namespace {

using window_test::make_window;

// Names the object itself rather than one of its children, as the IAccessible getters expect.
VARIANT self_id() {
  VARIANT v;
  v.vt = VT_I4;
  v.lVal = CHILDID_SELF;
  return v;
}

struct AccessibilityCalls : window_test::WindowTest {};

TEST_F(AccessibilityCalls, ObjectsCrossAsCookiesTakenOnce) {
  IAccessible* desktop = nullptr;
  ASSERT_EQ(AccessibleObjectFromWindow(GetDesktopWindow(), DWORD(OBJID_CLIENT), IID_IAccessible, reinterpret_cast<void**>(&desktop)), S_OK);
  // The LRESULT carries either a positive cookie or a negative HRESULT, so its sign tells success
  // from failure.
  EXPECT_EQ(LresultFromObject(IID_IAccessible, 0, desktop), LRESULT(CO_E_NOTINITIALIZED)) << "OLE not initialised here";
  ASSERT_EQ(OleInitialize(nullptr), S_OK);
  LRESULT cookie = LresultFromObject(IID_IAccessible, 0, desktop);
  EXPECT_GT(cookie, 0);
  IAccessible* taken = nullptr;
  // Taking the object uses up the cookie and hands over a reference of its own. It is released
  // separately from the one desktop holds, and the second attempt with the same cookie is refused.
  EXPECT_EQ(ObjectFromLresult(cookie, IID_IAccessible, 0, reinterpret_cast<void**>(&taken)), S_OK);
  EXPECT_EQ(taken, desktop);
  taken->Release();
  EXPECT_EQ(ObjectFromLresult(cookie, IID_IAccessible, 0, reinterpret_cast<void**>(&taken)), E_INVALIDARG) << "once";
  OleUninitialize();
  desktop->Release();
}

TEST_F(AccessibilityCalls, StandardObjectsOfWindowsAndTheDesktop) {
  HWND w = make_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  SetWindowTextW(w, u"Plain");
  IAccessible* client = nullptr;
  ASSERT_EQ(AccessibleObjectFromWindow(w, DWORD(OBJID_CLIENT), IID_IAccessible, reinterpret_cast<void**>(&client)), S_OK);
  VARIANT role;
  client->get_accRole(self_id(), &role);
  EXPECT_EQ(role.lVal, ROLE_SYSTEM_CLIENT);
  BSTR name = nullptr;
  EXPECT_EQ(client->get_accName(self_id(), &name), S_OK);
  EXPECT_EQ(winapi_test::narrow(name), "Plain");
  SysFreeString(name);
  IDispatch* up = nullptr;
  // The parent of the client object is the window object. It comes as an IDispatch and has to be
  // queried for IAccessible, which adds a second reference, so up and frame are each released.
  ASSERT_EQ(client->get_accParent(&up), S_OK);
  IAccessible* frame = nullptr;
  up->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&frame));
  up->Release();
  frame->get_accRole(self_id(), &role);
  EXPECT_EQ(role.lVal, ROLE_SYSTEM_WINDOW);
  IAccessible* desktop = nullptr;
  AccessibleObjectFromWindow(GetDesktopWindow(), DWORD(OBJID_CLIENT), IID_IAccessible, reinterpret_cast<void**>(&desktop));
  LONG count = 0;
  desktop->get_accChildCount(&count);
  // At least one rather than exactly one, as other top-level windows may be open.
  EXPECT_GE(count, 1) << "the top-level window";
  frame->Release();
  client->Release();
  desktop->Release();
  DestroyWindow(w);
}

TEST_F(AccessibilityCalls, SafeArraysAndVariants) {
  // Lower bound 0 and two elements make 0 and 1 the valid indexes, so 2 is refused below.
  SAFEARRAY* ids = SafeArrayCreateVector(VT_I4, 0, 2);
  LONG i = 1, value = 42, back = 0;
  EXPECT_EQ(SafeArrayPutElement(ids, &i, &value), S_OK);
  EXPECT_EQ(SafeArrayGetElement(ids, &i, &back), S_OK);
  EXPECT_EQ(back, 42);
  LONG outside = 2;
  EXPECT_EQ(SafeArrayPutElement(ids, &outside, &value), DISP_E_BADINDEX);
  // Both start at a value that is neither bound, so a call that wrote nothing would be noticed.
  LONG low = -1, high = -1;
  SafeArrayGetLBound(ids, 1, &low);
  SafeArrayGetUBound(ids, 1, &high);
  EXPECT_EQ(low, 0);
  EXPECT_EQ(high, 1);
  VARIANT holder;
  VariantInit(&holder);
  // Setting the type and pointer by hand passes ownership to the variant. VariantClear then
  // destroys the array, so ids must not be used or destroyed afterwards.
  holder.vt = VT_ARRAY | VT_I4;
  holder.parray = ids;
  EXPECT_EQ(VariantClear(&holder), S_OK) << "the array goes with the variant";
  SAFEARRAY* texts = SafeArrayCreateVector(VT_BSTR, 0, 1);
  LONG first = 0;
  // For VT_BSTR the pointer itself is passed, not its address as with VT_I4 above. The array
  // stores a copy, so a literal will do.
  SafeArrayPutElement(texts, &first, const_cast<char16_t*>(u"name"));
  BSTR copy = nullptr;
  // Hands out a fresh copy, which the caller frees apart from the array.
  SafeArrayGetElement(texts, &first, &copy);
  EXPECT_EQ(winapi_test::narrow(copy), "name");
  SysFreeString(copy);
  SafeArrayDestroy(texts);
}

TEST_F(AccessibilityCalls, EventsAreRecorded) {
  HWND w = make_window(WS_OVERLAPPEDWINDOW);
  // Records pile up across calls, so they are cleared to make the count of 1 below mean this event
  // alone.
  winapi_testing::clear_win_events();
  NotifyWinEvent(EVENT_OBJECT_FOCUS, w, OBJID_CLIENT, -1234);
  std::vector<winapi_testing::win_event_record> events = winapi_testing::win_events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].child_id, -1234);
  EXPECT_FALSE(UiaClientsAreListening());
  winapi_testing::set_uia_clients_listening(true);
  EXPECT_TRUE(UiaClientsAreListening());
  // The switch outlasts the test, so it is turned off again.
  winapi_testing::set_uia_clients_listening(false);
  // The event record carries the window's text as its name, hence the text is set before the event
  // is raised.
  SetWindowTextW(w, u"Host");
  IRawElementProviderSimple* host = nullptr;
  ASSERT_EQ(UiaHostProviderFromHwnd(w, &host), S_OK);
  winapi_testing::clear_uia_events();
  UiaRaiseAutomationEvent(host, UIA_FocusChangedEventId);
  std::vector<winapi_testing::uia_event_record> raised = winapi_testing::uia_events();
  ASSERT_EQ(raised.size(), 1u);
  EXPECT_EQ(raised[0].name, u"Host");
  host->Release();
  // A null provider gives 0, the answer for no object.
  EXPECT_EQ(UiaReturnRawElementProvider(w, 0, OBJID_CLIENT, nullptr), 0);
  DestroyWindow(w);
}

}  // namespace
