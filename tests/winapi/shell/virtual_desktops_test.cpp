// The shell's virtual-desktop services: made only as a local server, the manager's answers as
// desktops switch and windows move, notifications to registered receivers, and the service
// taken away. GUIDs in their braced registry form.
#include <gtest/gtest.h>

#include "ole.h"
#include "winapi/user/window_fixture.h"
#include "shobjidl.h"
#include "winapi_testing.h"

using namespace window_test;

namespace {

// Counts desktop switches and the references held on it. It lives on the test's stack, so Release
// never deletes it, and it has to be unregistered before the test returns.
class counting_receiver final : public IVirtualDesktopNotification {
public:
  // Answers to any interface id with itself, and adds the reference that COM expects with a
  // pointer handed out.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override {
    *out = this;
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
  ULONG STDMETHODCALLTYPE Release() override { return --references; }
  HRESULT STDMETHODCALLTYPE VirtualDesktopCreated(IUnknown*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE VirtualDesktopDestroyBegin(IUnknown*, IUnknown*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE VirtualDesktopDestroyFailed(IUnknown*, IUnknown*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE VirtualDesktopDestroyed(IUnknown*, IUnknown*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE ViewVirtualDesktopChanged(IUnknown*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE CurrentVirtualDesktopChanged(IUnknown*, IUnknown*) override {
    ++switches;
    return S_OK;
  }
  // The initial one stands for the test's own hold, so a return to 1 means that the service holds
  // none.
  ULONG references = 1;
  int switches = 0;
};

class VirtualDesktops : public WindowTest {
protected:
  // The current desktop and the presence of the service outlast a test, so both are reset here,
  // which also happens when an assertion ended the test early.
  void TearDown() override {
    winapi_testing::switch_virtual_desktop(0);
    winapi_testing::remove_virtual_desktop_service(false);
    WindowTest::TearDown();
  }
  // The caller owns the reference returned and has to release it.
  template <class I>
  static I* service(IServiceProvider* shell, REFGUID id, REFIID iid) {
    void* out = nullptr;
    // An ASSERT would not compile in a function that returns a value, so the caller checks the
    // pointers.
    EXPECT_EQ(shell->QueryService(id, iid, &out), S_OK);
    return static_cast<I*>(out);
  }
};

TEST_F(VirtualDesktops, ManagerAndNotificationsFollowTheDesktops) {
  IServiceProvider* shell = nullptr;
  // The in-process context has to fail for the same class that the local server context then
  // delivers.
  EXPECT_EQ(CoCreateInstance(CLSID_ImmersiveShell, nullptr, CLSCTX_INPROC_SERVER, IID_IServiceProvider,
                             reinterpret_cast<void**>(&shell)),
            REGDB_E_CLASSNOTREG)
      << "served by the shell's process only";
  ASSERT_EQ(CoCreateInstance(CLSID_ImmersiveShell, nullptr, CLSCTX_LOCAL_SERVER, IID_IServiceProvider,
                             reinterpret_cast<void**>(&shell)),
            S_OK);
  auto* manager = service<IVirtualDesktopManager>(shell, IID_IVirtualDesktopManager, IID_IVirtualDesktopManager);
  // The notification service has a service id apart from its interface id, whereas the manager
  // uses one id for both.
  auto* notifications = service<IVirtualDesktopNotificationService>(shell, SID_VirtualDesktopNotificationService,
                                                                     IID_IVirtualDesktopNotificationService);
  ASSERT_TRUE(manager && notifications);
  counting_receiver receiver;
  DWORD cookie = 0;
  ASSERT_EQ(notifications->Register(&receiver, &cookie), S_OK);
  EXPECT_EQ(winapi_testing::virtual_desktop_receiver_count(), 1);

  HWND a = make_window(WS_OVERLAPPEDWINDOW);
  HWND b = make_window(WS_OVERLAPPEDWINDOW);
  winapi_testing::move_window_to_virtual_desktop(b, 1);
  // Window a stays on desktop 0 and b on desktop 1. The third row switches to the desktop already
  // shown, and the count stays at 1: without a change there is no notification.
  struct {
    int current;
    BOOL a_on, b_on;
    int switches;
  } steps[] = {{0, TRUE, FALSE, 0}, {1, FALSE, TRUE, 1}, {1, FALSE, TRUE, 1}, {0, TRUE, FALSE, 2}};
  for (const auto& s : steps) {
    winapi_testing::switch_virtual_desktop(s.current);
    // Neither TRUE nor FALSE, so a call that succeeds without writing its answer fails the
    // comparison.
    BOOL on = -1;
    EXPECT_EQ(manager->IsWindowOnCurrentVirtualDesktop(a, &on), S_OK);
    EXPECT_EQ(on, s.a_on) << s.current;
    EXPECT_EQ(manager->IsWindowOnCurrentVirtualDesktop(b, &on), S_OK);
    EXPECT_EQ(on, s.b_on) << s.current;
    EXPECT_EQ(receiver.switches, s.switches) << s.current;
  }
  GUID ga{}, gb{};
  EXPECT_EQ(manager->GetWindowDesktopId(a, &ga), S_OK);
  EXPECT_EQ(manager->GetWindowDesktopId(b, &gb), S_OK);
  EXPECT_FALSE(IsEqualGUID(ga, gb));
  // The last step left desktop 0 in front, so sending a to b's desktop takes it off the current
  // one.
  EXPECT_EQ(manager->MoveWindowToDesktop(a, gb), S_OK);
  // Starts as the opposite of the expected answer, so the call has to write it.
  BOOL on = TRUE;
  manager->IsWindowOnCurrentVirtualDesktop(a, &on);
  EXPECT_FALSE(on);
  EXPECT_NE(manager->IsWindowOnCurrentVirtualDesktop(reinterpret_cast<HWND>(0x7777), &on), S_OK);

  EXPECT_EQ(notifications->Unregister(cookie), S_OK);
  EXPECT_EQ(receiver.references, 1u) << "the service let the receiver go";
  // A cookie is good for one removal.
  EXPECT_NE(notifications->Unregister(cookie), S_OK);
  manager->Release();
  notifications->Release();
  shell->Release();

  // The pointers obtained earlier are released before the service goes; TearDown brings it back
  // for later tests.
  winapi_testing::remove_virtual_desktop_service(true);
  EXPECT_EQ(CoCreateInstance(CLSID_ImmersiveShell, nullptr, CLSCTX_LOCAL_SERVER, IID_IServiceProvider,
                             reinterpret_cast<void**>(&shell)),
            REGDB_E_CLASSNOTREG);
  DestroyWindow(a);
  DestroyWindow(b);
}

TEST_F(VirtualDesktops, GuidsInTheirRegistryForm) {
  LPWSTR text = nullptr;
  // The function formats any GUID, so an interface id serves as well as a class id.
  ASSERT_EQ(StringFromCLSID(IID_IVirtualDesktopNotification, &text), S_OK);
  EXPECT_EQ(std::u16string(text), u"{C179334C-4295-40D3-BEA1-C654D965605A}");
  // The string was allocated for the caller, who frees it.
  CoTaskMemFree(text);
}

}  // namespace
