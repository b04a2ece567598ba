// Pointer contacts and DirectManipulation: contacts reach the window they went down on as
// pointer messages (a touchpad's start as a hit test), with their type; viewports fed through
// ProcessInput pan by one contact and pinch by two, telling their handlers of the status, the
// content and the interaction; a synced transform starts the next gesture from it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "directmanipulation.h"
#include "winapi/user/window_fixture.h"
#include "winapi_testing.h"

using namespace window_test;

namespace {

// Adds nothing to WindowTest; the separate name only groups the contact test under its own suite.
class PointerContacts : public WindowTest {};

TEST_F(PointerContacts, ReachTheirWindowWithTheirType) {
  HWND hwnd = make_window(WS_POPUP | WS_VISIBLE, {100, 100, 300, 200});
  pump();
  // Creating and showing the window logs messages too; dropping them leaves only what the contacts
  // cause.
  clear_log();
  winapi_testing::touch(7, {150, 150}, winapi_testing::contact::down);
  // Goes down while contact 7 is still held, so it is not the primary one. It stays down until
  // after the checks below.
  winapi_testing::touch(8, {160, 150}, winapi_testing::contact::down);
  POINTER_INPUT_TYPE type = 0;
  EXPECT_TRUE(GetPointerType(7, &type));
  EXPECT_EQ(type, DWORD(PT_TOUCH));
  winapi_testing::touch(7, {400, 400}, winapi_testing::contact::moves);
  winapi_testing::touch(7, {400, 400}, winapi_testing::contact::up);
  pump();
  std::vector<recorded> got;
  // The update, down and up messages have consecutive values in that order, so one range picks out
  // the three kinds. What remains is the down of 7, the down of 8, then the update and the up of
  // 7.
  for (const recorded& r : log())
    if (r.hwnd == hwnd && r.message >= WM_POINTERUPDATE && r.message <= WM_POINTERUP) got.push_back(r);
  // An assertion that ends the test, because the checks below index up to got[3].
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0].message, UINT(WM_POINTERDOWN));
  EXPECT_EQ(GET_POINTERID_WPARAM(got[0].wparam), 7);
  EXPECT_TRUE(IS_POINTER_INCONTACT_WPARAM(got[0].wparam));
  EXPECT_TRUE(IS_POINTER_FLAG_SET_WPARAM(got[0].wparam, POINTER_MESSAGE_FLAG_PRIMARY));
  EXPECT_FALSE(IS_POINTER_FLAG_SET_WPARAM(got[1].wparam, POINTER_MESSAGE_FLAG_PRIMARY)) << "the second contact";
  EXPECT_EQ(got[2].message, UINT(WM_POINTERUPDATE)) << "outside the window, still its contact";
  EXPECT_EQ(got[2].lparam, MAKELPARAM(400, 400)) << "screen coordinates";
  EXPECT_EQ(got[3].message, UINT(WM_POINTERUP));
  EXPECT_FALSE(IS_POINTER_INCONTACT_WPARAM(got[3].wparam));
  EXPECT_FALSE(GetPointerType(7, &type)) << "gone with its up";
  // Id 1 answers as the mouse although no contact with that id was put down.
  EXPECT_TRUE(GetPointerType(1, &type));
  EXPECT_EQ(type, DWORD(PT_MOUSE));
  // Lifts the contact left from the first half. Its up message may still arrive with the next
  // pump, which does no harm: only the hit test is looked for there.
  winapi_testing::touch(8, {160, 150}, winapi_testing::contact::up);
  clear_log();
  winapi_testing::touch(9, {150, 150}, winapi_testing::contact::down, PT_TOUCHPAD);
  winapi_testing::touch(9, {150, 150}, winapi_testing::contact::up, PT_TOUCHPAD);
  pump();
  EXPECT_NE(last_of(hwnd, DM_POINTERHITTEST), nullptr) << "a touchpad contact starts with a hit test";
  DestroyWindow(hwnd);
}

// Logs "status(current<-previous)", "content(m11,dx,dy)" and "begin"/"end".
class manipulation_log final : public IDirectManipulationViewportEventHandler, public IDirectManipulationInteractionEventHandler {
public:
  // Both bases derive from IUnknown and sit at different addresses, so each id needs its own cast.
  // IUnknown is answered through the viewport handler every time, which keeps one identity for the
  // object. No reference is counted here.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
    if (IsEqualIID(id, IID_IDirectManipulationInteractionEventHandler)) {
      *out = static_cast<IDirectManipulationInteractionEventHandler*>(this);
    } else if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDirectManipulationViewportEventHandler)) {
      *out = static_cast<IDirectManipulationViewportEventHandler*>(this);
    } else {
      *out = nullptr;
      return E_NOINTERFACE;
    }
    return S_OK;
  }
  // The fixture holds the log as a plain member, so the count is fixed and Release never deletes.
  ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE OnViewportStatusChanged(IDirectManipulationViewport*, DIRECTMANIPULATION_STATUS current,
                                                    DIRECTMANIPULATION_STATUS previous) override {
    // Statuses are written as their enum numbers, the new one first.
    note("status(" + std::to_string(current) + "<-" + std::to_string(previous) + ")");
    return S_OK;
  }
  // Leaves no entry, so the expected texts need not say how often the viewport reports an update.
  HRESULT STDMETHODCALLTYPE OnViewportUpdated(IDirectManipulationViewport*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnContentUpdated(IDirectManipulationViewport*, IDirectManipulationContent* c) override {
    // Six floats of a 2D affine matrix: slot 0 is the horizontal scale, slots 4 and 5 the offsets.
    // Two decimals hide float noise in the scale, and %g writes a whole offset as plain 10.
    float m[6];
    c->GetContentTransform(m, 6);
    char text[64];
    snprintf(text, sizeof text, "content(%.2f,%g,%g)", m[0], m[4], m[5]);
    note(text);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE OnInteraction(IDirectManipulationViewport2*, DIRECTMANIPULATION_INTERACTION_TYPE i) override {
    // Another kind of interaction is logged as "other", so it would break the exact comparisons
    // instead of passing unseen.
    note(i == DIRECTMANIPULATION_INTERACTION_BEGIN ? "begin" : i == DIRECTMANIPULATION_INTERACTION_END ? "end" : "other");
    return S_OK;
  }
  // The separator goes in only between entries, so a log that was just cleared starts without a
  // space.
  void note(const std::string& s) {
    if (!text.empty()) text += ' ';
    text += s;
  }
  std::string text;
};

// SetUp activates a manager on a fresh window. A test then opens its one viewport, puts contacts
// down, claims them with SetContact and calls feed, while the handler writes what it is told into
// log. Tests compare that text whole or by its end, so the order of the callbacks counts too.
class Manipulation : public WindowTest {
protected:
  void SetUp() override {
    WindowTest::SetUp();
    hwnd = make_window(WS_POPUP | WS_VISIBLE, {100, 100, 400, 300});
    ASSERT_EQ(CoCreateInstance(CLSID_DirectManipulationManager, nullptr, CLSCTX_INPROC_SERVER, IID_IDirectManipulationManager,
                               reinterpret_cast<void**>(&manager)),
              S_OK);
    ASSERT_EQ(manager->Activate(hwnd), S_OK);
  }
  void TearDown() override {
    // The manager keeps its viewports until their window is gone: the handler goes first.
    if (viewport) viewport->Abandon();
    // The fixture's own reference is still held after Abandon. Both pointers stay null when
    // setting up failed early, hence the checks.
    if (viewport) viewport->Release();
    if (manager) manager->Release();
    DestroyWindow(hwnd);
    WindowTest::TearDown();
  }
  // Takes the configuration as raw flag bits, because each test combines its own. It fills the
  // viewport member that TearDown abandons and releases, so a test calls it once.
  void open_viewport(DWORD configuration) {
    ASSERT_EQ(manager->CreateViewport(nullptr, hwnd, IID_IDirectManipulationViewport, reinterpret_cast<void**>(&viewport)), S_OK);
    DWORD cookie = 0;
    viewport->AddEventHandler(hwnd, &log, &cookie);
    viewport->ActivateConfiguration(DIRECTMANIPULATION_CONFIGURATION(configuration));
    viewport->SetViewportOptions(DIRECTMANIPULATION_VIEWPORT_OPTIONS(0x14));
    viewport->Enable();
    // Enabling may already have reported a status; clearing here makes the expected texts begin
    // with the first gesture.
    log.text.clear();
  }
  // The window's pointer messages handed to the manager.
  void feed() {
    // pump returns the messages it took, and those in the pointer range go on in their order, the
    // hit test included. Whether the manager handled one is not looked at.
    for (const MSG& m : pump())
      if (m.message >= WM_POINTERUPDATE && m.message <= DM_POINTERHITTEST) {
        BOOL handled = FALSE;
        manager->ProcessInput(&m, &handled);
      }
  }
  HWND hwnd = nullptr;
  IDirectManipulationManager* manager = nullptr;
  IDirectManipulationViewport* viewport = nullptr;
  manipulation_log log;
};

TEST_F(Manipulation, OneContactPansAndTheEndIsTold) {
  open_viewport(0x307);
  winapi_testing::touch(20, {150, 150}, winapi_testing::contact::down);
  feed();
  // The contact must be down by now: an id without a contact gets E_INVALIDARG, as the end of this
  // test shows.
  ASSERT_EQ(viewport->SetContact(20), S_OK);
  winapi_testing::touch(20, {160, 170}, winapi_testing::contact::moves);
  feed();
  winapi_testing::touch(20, {160, 170}, winapi_testing::contact::up);
  feed();
  // The move from (150,150) to (160,170) gives the offsets 10 and 20 at scale 1. The status change
  // comes before "begin" at the start and before "end" at the finish.
  EXPECT_EQ(log.text, "status(3<-1) begin content(1.00,10,20) status(5<-3) end");
  // Synced back to the identity, the next pan starts from 0.
  IDirectManipulationContent* content = nullptr;
  ASSERT_EQ(viewport->GetPrimaryContent(IID_IDirectManipulationContent, reinterpret_cast<void**>(&content)), S_OK);
  const float identity[6] = {1, 0, 0, 1, 0, 0};
  content->SyncContentTransform(identity, 6);
  content->Release();
  // Cleared after the sync, so an update that the sync itself might report stays out of the second
  // text.
  log.text.clear();
  winapi_testing::touch(21, {150, 150}, winapi_testing::contact::down);
  // Here the contact is claimed before its down message is fed, and down, move and up then go
  // through one feed. The log has the same shape as for the pan fed step by step.
  viewport->SetContact(21);
  winapi_testing::touch(21, {145, 150}, winapi_testing::contact::moves);
  winapi_testing::touch(21, {145, 150}, winapi_testing::contact::up);
  feed();
  // The previous status is now 5, where the first pan ended, and no longer 1. The offset is 145 -
  // 150 = -5.
  EXPECT_EQ(log.text, "status(3<-5) begin content(1.00,-5,0) status(5<-3) end");
  EXPECT_EQ(viewport->SetContact(99), E_INVALIDARG) << "no such contact";
}

TEST_F(Manipulation, TwoContactsPinch) {
  open_viewport(0x11);
  winapi_testing::touch(30, {150, 200}, winapi_testing::contact::down);
  winapi_testing::touch(31, {250, 200}, winapi_testing::contact::down);
  feed();
  viewport->SetContact(30);
  viewport->SetContact(31);
  winapi_testing::touch(31, {270, 200}, winapi_testing::contact::moves);
  feed();
  winapi_testing::touch(31, {300, 200}, winapi_testing::contact::moves);
  feed();
  // The contacts start 100 apart and move to 120, then 150, giving the scales 1.20 and 1.50
  // against the start rather than against the last step. Their midpoint moves from 200 to 210 and
  // 225, yet under this configuration the offsets stay 0.
  EXPECT_EQ(log.text, "status(3<-1) begin content(1.20,0,0) content(1.50,0,0)");
  winapi_testing::touch(30, {150, 200}, winapi_testing::contact::up);
  winapi_testing::touch(31, {300, 200}, winapi_testing::contact::up);
  feed();
  // The expected ending is 16 characters long. Only the tail is compared, so content updates
  // before it are allowed.
  EXPECT_EQ(log.text.substr(log.text.size() - 16), "status(5<-3) end");
}

}  // namespace
