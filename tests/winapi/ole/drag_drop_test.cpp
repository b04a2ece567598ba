// OLE drag and drop: drop targets registered per window, the drag loop over injected input
// (enter, over, drop at the release, Escape cancelling, a target that refuses, targets of
// another thread), media released, the shell's format enumerator (also by ordinal 74), and
// other programs' drags of the testing API.
#include <gtest/gtest.h>
#include <uv.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

#include "winapi/ole/recording_drop_target.h"
#include "winapi_testing.h"
#include "windows.h"

namespace {

using logging_target = ole_test::recording_drop_target;

// Goes on while the left button is held, cancels on Escape.
class button_source final : public IDropSource {
public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  // The source lives on the test's stack, so the counts are constant and a Release never deletes
  // it.
  ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escape, DWORD keys) override {
    // Escape is tested before the button, so a cancel wins even when the button is already up.
    if (escape) return DRAGDROP_S_CANCEL;
    return keys & MK_LBUTTON ? S_OK : DRAGDROP_S_DROP;
  }
  HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD effect) override {
    // One digit is added for each call, so "01" reads as no effect followed by copy.
    feedback += std::to_string(effect);
    return DRAGDROP_S_USEDEFAULTCURSORS;
  }
  std::string feedback;
};

// Registering the class again on later calls fails, which is harmless: the result is ignored and
// CreateWindowExW finds the class by its name. A popup has no parent, so the rectangle is in
// screen coordinates, the same ones the injected mouse points use.
HWND plain_window(RECT r) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = u"DragDropTestWindow";
  RegisterClassExW(&wc);
  HWND h = CreateWindowExW(0, u"DragDropTestWindow", u"", WS_POPUP | WS_VISIBLE, r.left, r.top, r.right - r.left,
                           r.bottom - r.top, nullptr, nullptr, nullptr, nullptr);
  return h;
}

// Empties the queue of the calling thread only, so it has to run on the thread that owns the
// windows.
void dispatch_messages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

// The bytes include the terminator, which readers of CF_UNICODETEXT rely on to find the end: u"x"
// gives 4 bytes. The caller releases the returned object.
IDataObject* text_data(const std::u16string& text) {
  std::vector<uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.c_str()),
                             reinterpret_cast<const uint8_t*>(text.c_str() + text.size() + 1));
  return winapi_testing::offered_data({{CF_UNICODETEXT, bytes}});
}

// The window's registration for the lifetime of the object.
struct registration {
  // Declare it after its target: destruction runs in reverse, so the window lets go of the target
  // while the target still exists.
  registration(HWND hwnd, IDropTarget* t) : hwnd(hwnd) { EXPECT_EQ(RegisterDragDrop(hwnd, t), S_OK); }
  ~registration() { RevokeDragDrop(hwnd); }
  HWND hwnd;
};

class OleDragDrop : public ::testing::Test {
protected:
  void SetUp() override {
    winapi_testing::reset_input();
    // The windows lie apart, at x 0 to 100 and 200 to 300, so a point tells clearly which one it
    // is over.
    source_window = plain_window({0, 0, 100, 100});
    target_window = plain_window({200, 0, 300, 100});
    dispatch_messages();
  }
  void TearDown() override {
    DestroyWindow(source_window);
    DestroyWindow(target_window);
    // Input state is shared between tests, so a button or key left down here would leak into the
    // next one.
    winapi_testing::reset_input();
    dispatch_messages();
  }
  // The user presses over the source, moves along the points and releases at the last.
  void press_and_move(std::initializer_list<POINT> path, bool release = true) {
    // Only the press is dispatched here. The moves and the release stay queued for the loop inside
    // DoDragDrop, which would otherwise have nothing to end it. With release false the caller must
    // queue another ending, such as Escape. The path must not be empty, as its last point is read
    // for the release.
    winapi_testing::mouse_button(VK_LBUTTON, true, {50, 50});
    dispatch_messages();
    SetCapture(source_window);
    for (POINT p : path) winapi_testing::mouse_move(p);
    if (release) winapi_testing::mouse_button(VK_LBUTTON, false, *(path.end() - 1));
  }
  HWND source_window = nullptr, target_window = nullptr;
};

TEST_F(OleDragDrop, RegistrationIsOncePerWindow) {
  logging_target t(DROPEFFECT_COPY);
  EXPECT_EQ(RegisterDragDrop(nullptr, &t), DRAGDROP_E_INVALIDHWND);
  EXPECT_EQ(RegisterDragDrop(target_window, nullptr), E_INVALIDARG);
  EXPECT_EQ(RegisterDragDrop(target_window, &t), S_OK);
  // One reference is the test's own and one the registration's. The refused second registration
  // adds none, as the count of 1 after the revoke shows.
  EXPECT_EQ(t.count, 2u) << "held while registered";
  EXPECT_EQ(RegisterDragDrop(target_window, &t), DRAGDROP_E_ALREADYREGISTERED);
  EXPECT_EQ(RevokeDragDrop(target_window), S_OK);
  EXPECT_EQ(t.count, 1u);
  EXPECT_EQ(RevokeDragDrop(target_window), DRAGDROP_E_NOTREGISTERED);
}

TEST_F(OleDragDrop, TheReleaseOverATargetDrops) {
  logging_target t(DROPEFFECT_COPY | DROPEFFECT_MOVE);
  registration registered(target_window, &t);
  press_and_move({{60, 50}, {250, 50}, {260, 50}});
  IDataObject* data = text_data(u"dragged");
  button_source source;
  DWORD effect = 0;
  // The target would take copy or move (3), but the source allows only copy (1), and 3 & 1 leaves
  // 1.
  EXPECT_EQ(DoDragDrop(data, &source, DROPEFFECT_COPY, &effect), DRAGDROP_S_DROP);
  EXPECT_EQ(effect, DWORD(DROPEFFECT_COPY)) << "the target's answer within what the source allows";
  // The moves waiting in the queue come as one, at the last point.
  EXPECT_EQ(t.log, "enter(1) drop(1)");
  EXPECT_EQ(t.text, u"dragged");
  EXPECT_EQ(source.feedback, "01") << "no target under the press";
  EXPECT_EQ(GetCapture(), nullptr) << "the loop gives the capture back";
  data->Release();
}

TEST_F(OleDragDrop, EscapeCancelsAndTheTargetHearsALeave) {
  logging_target t(DROPEFFECT_MOVE);
  registration registered(target_window, &t);
  // The button stays down, so only the Escape queued next can end the drag.
  press_and_move({{250, 50}}, false);
  winapi_testing::key(VK_ESCAPE, true);
  IDataObject* data = text_data(u"x");
  button_source source;
  // Starts at a value no outcome here gives, so the 0 below proves that the call wrote it.
  DWORD effect = 7;
  EXPECT_EQ(DoDragDrop(data, &source, DROPEFFECT_MOVE, &effect), DRAGDROP_S_CANCEL);
  EXPECT_EQ(effect, 0u);
  EXPECT_EQ(t.log, "enter(2) leave");
  data->Release();
}

TEST_F(OleDragDrop, ARefusingTargetGetsNoDrop) {
  logging_target t(DROPEFFECT_NONE);
  registration registered(target_window, &t);
  press_and_move({{250, 50}});
  IDataObject* data = text_data(u"x");
  button_source source;
  DWORD effect = 7;
  // The result still says drop, because the source answers the release that way. Only the effect
  // of 0 tells that nothing was taken: the target's answer is 1 & 0, so the release reaches it as
  // a leave.
  EXPECT_EQ(DoDragDrop(data, &source, DROPEFFECT_COPY, &effect), DRAGDROP_S_DROP);
  EXPECT_EQ(effect, 0u);
  EXPECT_EQ(t.log, "enter(1) leave");
  EXPECT_EQ(DoDragDrop(nullptr, &source, DROPEFFECT_COPY, &effect), E_INVALIDARG);
  data->Release();
}

TEST_F(OleDragDrop, ATargetOfAnotherThreadIsCalledOnItsThread) {
  logging_target t(DROPEFFECT_COPY);
  std::atomic<bool> ready{false}, stop{false};
  DWORD target_thread = 0;
  HWND other = nullptr;
  // The window is created and registered on this thread, which makes it the one that must receive
  // the target's calls. The lambda captures the test's locals by reference, so the thread has to
  // be joined before they go out of scope.
  std::thread owner([&] {
    other = plain_window({400, 0, 500, 100});
    RegisterDragDrop(other, &t);
    target_thread = GetCurrentThreadId();
    // Set last: the handle and thread id are plain variables, and the test may read them only once
    // it has seen this atomic turn true.
    ready = true;
    // Messages must keep being dispatched for the whole drag, since the calls to the target arrive
    // through this thread.
    while (!stop) {
      MSG msg;
      while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Revoked on the registering thread and while the window still exists.
    RevokeDragDrop(other);
    DestroyWindow(other);
  });
  while (!ready) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  press_and_move({{450, 50}});
  IDataObject* data = text_data(u"x");
  button_source source;
  DWORD effect = 0;
  EXPECT_EQ(DoDragDrop(data, &source, DROPEFFECT_COPY, &effect), DRAGDROP_S_DROP);
  EXPECT_EQ(effect, DWORD(DROPEFFECT_COPY));
  EXPECT_EQ(t.thread, target_thread);
  // Comes before the join, which would otherwise wait forever on the loop above.
  stop = true;
  owner.join();
  data->Release();
}

TEST_F(OleDragDrop, OtherProgramsDragsReachTheTargets) {
  logging_target t(DROPEFFECT_COPY | DROPEFFECT_MOVE);
  registration registered(target_window, &t);
  std::u16string text = u"outside";
  std::vector<uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.c_str()),
                             reinterpret_cast<const uint8_t*>(text.c_str() + text.size() + 1));
  std::vector<DWORD> effects = winapi_testing::drag_from_outside({{CF_UNICODETEXT, bytes}}, {{50, 50}, {250, 50}, {260, 60}},
                                                                 DROPEFFECT_COPY | DROPEFFECT_MOVE, MK_CONTROL, true);
  // One effect for each point and one for the drop: (50, 50) has no target and gives 0, then the
  // enter, the over and the drop each give 3 & 3 = 3.
  EXPECT_EQ(effects, (std::vector<DWORD>{0, 3, 3, 3}));
  EXPECT_EQ(t.log, "enter(3,ctrl) over(3,ctrl) drop(3,ctrl)");
  EXPECT_EQ(t.text, u"outside");
  t.log.clear();
  // The last argument leaves out the drop, so the drag ends in a leave.
  winapi_testing::drag_from_outside({{CF_UNICODETEXT, bytes}}, {{250, 50}}, DROPEFFECT_COPY, 0, false);
  EXPECT_EQ(t.log, "enter(1) leave");
}

void* bind_ordinal(const char* library, uintptr_t ordinal) {
  uv_lib_t lib;
  if (uv_dlopen(library, &lib) != 0) return nullptr;
  void* address = nullptr;
  // An export can be looked up by ordinal by passing the number where the name pointer would go,
  // so this pointer must not be read as a string.
  if (uv_dlsym(&lib, reinterpret_cast<const char*>(ordinal), &address) != 0) address = nullptr;
  // The address is used after this close, so it holds only while something else keeps the library
  // loaded.
  uv_dlclose(&lib);
  return address;
}

TEST(FormatEnumerator, EnumeratesACopyAndClones) {
  using create_function = HRESULT (*)(UINT, const FORMATETC*, IEnumFORMATETC**);
  auto create = reinterpret_cast<create_function>(bind_ordinal("shell32.dll", 74));
  ASSERT_EQ(create, &SHCreateStdEnumFmtEtc);
  FORMATETC formats[3] = {{CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL},
                          {CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL},
                          {CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL}};
  IEnumFORMATETC* e = nullptr;
  ASSERT_EQ(create(3, formats, &e), S_OK);
  // Changes the caller's array after the creation, so that an enumerator still pointing into it
  // would give 99 below.
  formats[0].cfFormat = 99;
  FORMATETC got[2];
  ULONG n = 0;
  EXPECT_EQ(e->Next(2, got, &n), S_OK);
  EXPECT_EQ(n, 2u);
  EXPECT_EQ(got[0].cfFormat, CF_TEXT) << "a copy of the formats";
  IEnumFORMATETC* clone = nullptr;
  // Cloned at position 2, so both enumerators still have the third format to give, each moving on
  // its own.
  ASSERT_EQ(e->Clone(&clone), S_OK);
  // Two are asked for and one is left, so the call delivers that one, says so in n and returns
  // S_FALSE.
  EXPECT_EQ(e->Next(2, got, &n), S_FALSE);
  EXPECT_EQ(n, 1u);
  EXPECT_EQ(got[0].cfFormat, CF_HDROP);
  // The count may be null because just one element is asked for.
  EXPECT_EQ(clone->Next(1, got, nullptr), S_OK);
  EXPECT_EQ(got[0].cfFormat, CF_HDROP) << "the clone goes on from where it was made";
  EXPECT_EQ(e->Skip(5), S_FALSE);
  EXPECT_EQ(e->Reset(), S_OK);
  EXPECT_EQ(e->Next(1, got, nullptr), S_OK);
  EXPECT_EQ(got[0].cfFormat, CF_TEXT);
  clone->Release();
  e->Release();
}

}  // namespace
