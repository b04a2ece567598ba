// Composition windows of the Direct2D back end and their popups on the null display: which
// systems get them, their per-pixel alpha on the screen, the first frame, the failures of their
// surface, and their backdrop through the desktop window manager.
#include "platform/windows/d2d/direct_popup.h"
#include "platform/windows/d2d/window_direct.h"
#include "window_fixture.h"

namespace mswin::testing {
namespace {

using direct_frame = d2d::direct_frame_window;

// Renders documents into direct_frame windows and their popups and reads the result back as pixels
// of the simulated screen, so that alpha, surface size and recovery are judged by what is visible.
// Most expectations rest on a black desktop: half-transparent red shows as about 128, 0, 0 there.
// The failures, the version and the window manager's state come from winapi_testing. Painting
// happens while messages are pumped or when a test calls the render methods itself, so pixels are
// read only after one of these.
class CompositionWindows : public WindowFixture {
protected:
  void TearDown() override {
    // A failure that a test left armed is cleared first, so the base class's clean-up does not run
    // into it.
    winapi_testing::fail_end_draws(S_OK, 0);
    WindowFixture::TearDown();
  }
  // A shown composition frame whose client area (100 x 60 at 50, 40) shows the document.
  tool::handle<direct_frame> composition_frame(const char* document) {
    auto w = make_frame<direct_frame>(100, 60);
    // A frame without a window is returned as it is, and the tests assert the handle before they
    // go on.
    if (!w->get_hwnd()) return w;
    EXPECT_TRUE(w->load_url(document));
    ShowWindow(w->get_hwnd(), SW_SHOW);
    pump();
    return w;
  }
  static winapi_testing::window_pixels screen() {
    return winapi_testing::screen_image(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY));
  }
};

constexpr const char* half_red = "data:text/html,<html style='margin:0;background:rgba(255,0,0,0.5)'></html>";

// The colour is read as 0xRRGGBB and the top byte is ignored. Each channel may be off by 2, which
// leaves room for rounding when alpha is blended.
void expect_channels(uint32_t shown, int red, int green, int blue, const char* name) {
  EXPECT_NEAR(int(shown >> 16 & 0xFF), red, 2) << name << " " << std::hex << shown;
  EXPECT_NEAR(int(shown >> 8 & 0xFF), green, 2) << name << " " << std::hex << shown;
  EXPECT_NEAR(int(shown & 0xFF), blue, 2) << name << " " << std::hex << shown;
}

// Both conditions count: setting 0 refuses even at version 0x154, and settings 1 and 255 do not
// help below it.
TEST(CompositionWindowChoice, BySettingAndSystem) {
  struct {
    uint64_t setting;
    int version;
    bool chosen;
  } cases[] = {{255, 0x154, true}, {1, 0x154, true}, {0, 0x154, false}, {255, 0x153, false}, {1, 0x152, false}};
  for (const auto& c : cases)
    EXPECT_EQ(d2d::uses_composition_windows(c.setting, c.version), c.chosen) << c.setting << " " << c.version;
}

TEST_F(CompositionWindows, WindowAndPopupPaintWithPerPixelAlpha) {
  auto w = make_frame<direct_frame>(100, 60);
  HWND hwnd = w->get_hwnd();
  ASSERT_TRUE(hwnd);
  WCHAR name[32]{};
  GetClassNameW(hwnd, name, 32);
  EXPECT_EQ(std::u16string(name), u"Z-QUORN-FRAME-DC");
  html::element* p = show_document_popup(
      *w, "data:text/html,<html style='margin:0;background:rgba(255,0,0,0.5)'><body style='margin:0'>"
          "<div id=p style='position:popup;width:80px;height:30px;background:rgb(0,0,255);border-radius:10px'></div>"
          "<div style='height:30px'></div><div id=a style='width:50px;height:10px'></div></body></html>");
  ASSERT_TRUE(p);
  EXPECT_STREQ(w->get_graphics_backend_name(), "direct2d-warp");
  // The point is 90, 50 in the client area. 255 at alpha 0.5 over black gives about 128.
  expect_channels(screen().at(140, 90), 128, 0, 0, "half red over the black desktop");
  // The cast gives null for any other kind of popup, so this also checks that a composition frame
  // makes popups of its own kind.
  auto* popup = dynamic_cast<d2d::direct_popup*>(w->find_popup(p));
  ASSERT_TRUE(popup);
  HWND popup_window = popup->get_hwnd();
  EXPECT_FALSE(GetWindowLongW(popup_window, GWL_EXSTYLE) & WS_EX_LAYERED) << "composition needs no layered window";
  RECT box{};
  GetWindowRect(popup_window, &box);
  auto shown = screen();
  // The middle of the popup is opaque blue, so nothing of the red window may mix into it.
  expect_channels(shown.at((box.left + box.right) / 2, (box.top + box.bottom) / 2), 0, 0, 255, "the popup");
  // The rounded corner leaves the window's half red below it.
  expect_channels(shown.at(box.left, box.top), 128, 0, 0, "the popup's corner");
  EXPECT_TRUE(w->close_popup(p, false));
}

TEST_F(CompositionWindows, TheFirstFrameIsNeverFullyTransparent) {
  // Over the black desktop a faint black frame could not be told from a transparent one, so a
  // white window is put underneath.
  HWND below = make_plain_window(u"CompositionBelow", DefWindowProcW, WS_POPUP | WS_VISIBLE, {0, 0, 400, 300});
  windows.push_back(below);
  std::vector<uint32_t> white(400 * 300, 0xFFFFFFFFu);
  ASSERT_TRUE(winapi_testing::present_frame(below, white, 400, 300));
  auto w = make_frame<direct_frame>(100, 60);
  ASSERT_TRUE(w->load_url("data:text/html,<html style='margin:0;background:transparent'></html>"));
  ShowWindow(w->get_hwnd(), SW_SHOWNOACTIVATE);
  // No messages are pumped after ShowWindow, so the first frame is still to come when the loop
  // renders it.
  ASSERT_EQ(w->first_frame, 255);
  struct {
    const char* name;
    int grey;
  } frames[] = {{"first: black at alpha 0.01", 252}, {"then fully transparent", 255}};
  // Black at alpha 0.01 over white leaves 255 x 0.99, about 252. From the second frame on, the
  // white shows through unchanged at 255.
  for (const auto& f : frames) {
    EXPECT_TRUE(w->render_frame(w->get_document(), false)) << f.name;
    expect_channels(screen().at(100, 60), f.grey, f.grey, f.grey, f.name);
    EXPECT_EQ(w->first_frame, 1) << f.name;
  }
}

// The engine's procedure of a window whose sizes may go past the screen's track sizes.
WNDPROC engine_proc = nullptr;
LRESULT CALLBACK unbounded_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  // The engine's procedure answers first, since it may fill the same structure; the larger track
  // size is written over its answer afterwards.
  LRESULT answer = CallWindowProcW(engine_proc, hwnd, message, wparam, lparam);
  if (message == WM_GETMINMAXINFO) reinterpret_cast<MINMAXINFO*>(lparam)->ptMaxTrackSize = {32767, 32767};
  return answer;
}

TEST_F(CompositionWindows, TheSurfaceOnlyGrows) {
  auto w = composition_frame(half_red);
  ASSERT_TRUE(w->get_hwnd());
  // The call returns the procedure it replaces, which unbounded_proc needs to pass messages on.
  // Without the replacement the system could limit the very wide window asked for at the end.
  engine_proc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(w->get_hwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&unbounded_proc)));
  // Width and height grow separately and each keeps its largest value so far. After 200 x 100, a
  // client of 80 x 50 changes nothing, and one of 300 x 40 gives 300 x 100. The steps therefore
  // depend on their order.
  struct {
    const char* name;
    gool::rect client;
    gool::rect dirty;  // what a resize asks to paint: the surface's whole area
  } steps[] = {
      {"larger", {50, 40, 250, 140}, {0, 0, 200, 100}},
      {"smaller keeps the larger surface", {50, 40, 130, 90}, {0, 0, 200, 100}},
      {"wider only", {50, 40, 350, 80}, {0, 0, 300, 100}},
  };
  for (const auto& s : steps) {
    w->set_window_rect(s.client, true);
    pump();
    d2d::window_graphics* surface = w->get_graphics();
    ASSERT_TRUE(surface) << s.name;
    // Asks again for the size the window already has, so that clip_box shows the area a resize
    // marks for painting.
    surface->resize({s.client.width(), s.client.height()});
    EXPECT_EQ(surface->clip_box, s.dirty) << s.name;
    // The window's far corner is painted on the grown surface.
    expect_channels(screen().at(s.client.right - 2, s.client.bottom - 2), 128, 0, 0, s.name);
  }
  // Beyond the largest surface the one there is stays, and the window goes on painting.
  w->set_window_rect({50, 40, 50 + 20000, 140}, true);
  pump();
  RECT client{};
  GetClientRect(w->get_hwnd(), &client);
  // The test means something only if the window really became this wide, so a size cut by the
  // system stops it here.
  ASSERT_GT(client.right, 16384) << "the system gives the size";
  ASSERT_TRUE(w->get_graphics());
  // The new document is blue, so the pixel read below cannot be left over from the red one.
  ASSERT_TRUE(w->load_url("data:text/html,<html style='margin:0;background:rgb(0,0,255)'></html>"));
  pump();
  // The point is 290, 90 in the client area, still inside the 300 x 100 surface of the last step.
  expect_channels(screen().at(340, 130), 0, 0, 255, "still presented");
}

TEST_F(CompositionWindows, SurfaceFailures) {
  struct {
    const char* name;
    bool no_direct3d;
    HRESULT failure;
    unsigned count;
    bool painted_at_once;
    bool has_surface;
  } cases[] = {
      {"no Direct2D device: no surface, nothing painted", true, S_OK, 0, false, false},
      {"lost target: repainted on a new surface", false, D2DERR_RECREATE_TARGET, 1, true, true},
      {"failure in software: repainted from the next idle pass", false, E_FAIL, 1, false, true},
  };
  for (const auto& c : cases) {
    // Set before the frame is made, so that the first case never gets a surface. The later cases
    // switch the failure off again.
    winapi_testing::fail_graphics_creation(winapi_testing::graphics_creation::software_direct3d, c.no_direct3d);
    auto w = composition_frame(half_red);
    ASSERT_TRUE(w->get_hwnd()) << c.name;
    // Armed only after the frame has painted once. With a count of 1 just the next end of drawing
    // fails, and the attempt after it succeeds.
    winapi_testing::fail_end_draws(c.failure, c.count);
    // Gives up the surface in use, so the next render has to create one and runs into the case's
    // failure.
    w->release_graphics();
    // A lost target is made good within this call, which returns true. After E_FAIL the call
    // returns false, and the picture appears only through the pump() that follows.
    EXPECT_EQ(w->render_to_window({}), c.painted_at_once) << c.name;
    pump();
    EXPECT_EQ(w->get_graphics() != nullptr, c.has_surface) << c.name;
    uint32_t shown = screen().at(100, 60);
    if (c.has_surface)
      expect_channels(shown, 128, 0, 0, c.name);
    else
      expect_channels(shown, 0, 0, 0, c.name);
    winapi_testing::fail_end_draws(S_OK, 0);
    // The window goes before the next case, which reads the same pixel and would otherwise see
    // this one's picture.
    DestroyWindow(w->get_hwnd());
    pump();
  }
}

TEST_F(CompositionWindows, BackdropThroughTheSystem) {
  winapi_testing::set_version(10, 0, 22621);
  auto w = composition_frame("data:text/html,<html style='margin:0;background:transparent'></html>");
  HWND hwnd = w->get_hwnd();
  ASSERT_TRUE(hwnd);
  // The tint of 32 belongs to an active window, so the window is activated before the rows are
  // checked.
  SetActiveWindow(hwnd);
  struct {
    int value;
    DWORD backdrop, dark;
    // In these rows a last hex digit of 2 gives dark mode, and a first of three digits of 2 gives
    // backdrop 4 where 1 or none gives 3. The tint appears only when that first digit is set: 0x12
    // has a backdrop but stays at 0.
    int grey;  // over the black desktop: the faint white of an active window over a material
  } cases[] = {
      {0x101, 3, 0, 32}, {0x202, 4, 1, 32}, {0x12, 3, 1, 0}, {0x211, 4, 0, 32}, {0, 1, 0, 0},
  };
  for (const auto& c : cases) {
    w->set_blur_behind(c.value);
    pump();
    auto state = winapi_testing::dwm_window_state(hwnd);
    EXPECT_EQ(state.backdrop, c.backdrop) << std::hex << c.value;
    EXPECT_EQ(state.dark_mode, c.dark) << std::hex << c.value;
    EXPECT_EQ(state.margins[0], 0) << "no extended frame";
    if (c.value) {
      EXPECT_EQ(w->transparency, 1);
    }
    // Asks for a repaint after the material has changed, so that the pixel below shows the new
    // tint and not the frame before.
    w->update_rect({});
    pump();
    expect_channels(screen().at(100, 60), c.grey, c.grey, c.grey, "tint");
  }
}

TEST_F(CompositionWindows, FrameKindsThatDrawTheirOwnFrameGoWithoutRedirection) {
  auto w = composition_frame(half_red);
  HWND hwnd = w->get_hwnd();
  ASSERT_TRUE(hwnd);
  // Kinds 1, 3 and 4 set the style, 0 and 2 clear it. Kind 0 comes after 1 and again after 4,
  // which shows that the style is also taken off a window that had it.
  struct {
    int kind;
    bool no_redirection;
  } cases[] = {{1, true}, {0, false}, {3, true}, {2, false}, {4, true}, {0, false}};
  for (const auto& c : cases) {
    ASSERT_TRUE(w->enable_window_frame(c.kind)) << c.kind;
    pump();
    EXPECT_EQ((GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_NOREDIRECTIONBITMAP) != 0, c.no_redirection) << c.kind;
    // The client area is asked for in each round because another kind of frame may change its size
    // and place.
    RECT client{};
    GetClientRect(hwnd, &client);
    POINT corner{client.right - 2, client.bottom - 2};
    ClientToScreen(hwnd, &corner);
    expect_channels(screen().at(corner.x, corner.y), 128, 0, 0, "still composed");
  }
}

TEST_F(CompositionWindows, PopupFramesTakeTheOwnersMaterial) {
  auto w = make_frame<direct_frame>(100, 60);
  html::element* p = show_document_popup(*w,
                                         "data:text/html,<html style='margin:0'><body style='margin:0'>"
                                         "<div id=p style='position:popup;width:40px;height:20px;background:white'></div>"
                                         "<div id=a style='width:50px;height:10px'></div></body></html>");
  ASSERT_TRUE(p);
  auto* popup = dynamic_cast<d2d::direct_popup*>(w->find_popup(p));
  ASSERT_TRUE(popup);
  w->set_blur_behind(0x212);
  // The owner has 0x212. The popup keeps its last two digits, 12, while the first becomes 1 for a
  // frame kind and variant that has a frame, and 0 for the others.
  struct {
    uint8_t kind, variant;
    int value;
    DWORD accent;
  } cases[] = {
      {1, 4, 0x112, 4},  // small rounding, from the windows behind
      {2, 1, 0x112, 4},  // rounding
      {2, 0, 0x012, 4},  // no frame of these kinds: the material without a source
      {3, 3, 0x012, 4},
  };
  for (const auto& c : cases) {
    popup->attach_frame(p, c.kind, c.variant);
    EXPECT_EQ(popup->get_blur_behind(), c.value) << int(c.kind) << "," << int(c.variant);
    EXPECT_EQ(winapi_testing::dwm_window_state(popup->get_hwnd()).accent, c.accent);
    EXPECT_EQ(popup->transparency, 1);
  }
  // The owner's material is cleared before the frame is attached again, because attach_frame() is
  // the step that passes it on to the popup.
  w->set_blur_behind(0);
  popup->attach_frame(p, 0, 0);
  EXPECT_EQ(winapi_testing::dwm_window_state(popup->get_hwnd()).accent, 0u) << "no material: no accent";
  EXPECT_TRUE(w->close_popup(p, false));
}

}  // namespace
}  // namespace mswin::testing
