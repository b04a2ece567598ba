// The window's icons on the null display: an image drawn at 48 pixels for the small icon and
// at 256 for the big one, an icon image at its own size for both, read back through the layer;
// replaced icons are destroyed, none takes them away.
#include <vector>

#include "gool/bitmap.h"
#include "window_fixture.h"

namespace mswin::testing {
namespace {

constexpr uint32_t icon_red = 0xFFFF0000u, icon_blue = 0xFF0000FFu;

class WindowIcon : public WindowFixture {
protected:
  // Red on the left half, blue on the right.
  static tool::handle<gool::bitmap> halves(int side) {
    std::vector<gool::argb> words;
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x) words.push_back(x < side / 2 ? icon_red : icon_blue);
    tool::handle<gool::bitmap> b(new gool::bitmap(gool::size{side, side}, true, true));
    EXPECT_TRUE(b->set_pixels({words.data(), words.size()}));
    return b;
  }
  struct icon_picture {
    bool is_icon = false;
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint32_t at(int x, int y) const { return pixels[size_t(y) * width + x]; }
  };
  static icon_picture picture(HWND hwnd, WPARAM kind) {
    icon_picture out;
    HICON icon = reinterpret_cast<HICON>(SendMessageW(hwnd, WM_GETICON, kind, 0));
    ICONINFO info{};
    if (!icon || !GetIconInfo(icon, &info)) return out;
    BITMAP colour{};
    GetObjectW(info.hbmColor, sizeof colour, &colour);
    out.is_icon = info.fIcon != FALSE;
    out.width = colour.bmWidth;
    out.height = colour.bmHeight;
    out.pixels.assign(size_t(out.width) * out.height, 0);
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), out.width, -out.height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    HDC screen = GetDC(nullptr);
    GetDIBits(screen, info.hbmColor, 0, UINT(out.height), out.pixels.data(), &bi, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return out;
  }
};

TEST_F(WindowIcon, SmallAndBigRenderings) {
  auto w = make_frame(200, 100);
  ASSERT_TRUE(w->get_hwnd());
  struct row {
    const char* name;
    int side;
  };
  for (const row& c : {row{"shrunk from 96", 96}, row{"grown from 16", 16}, row{"exactly 48", 48}}) {
    ASSERT_TRUE(w->set_window_icon(halves(c.side).ptr())) << c.name;
    icon_picture small = picture(w->get_hwnd(), ICON_SMALL), big = picture(w->get_hwnd(), ICON_BIG);
    EXPECT_TRUE(small.is_icon && big.is_icon) << c.name;
    ASSERT_EQ(small.width, 48) << c.name;
    ASSERT_EQ(small.height, 48) << c.name;
    ASSERT_EQ(big.width, 256) << c.name;
    ASSERT_EQ(big.height, 256) << c.name;
    // The halves stay halves; only the pixels next to the middle may mix.
    EXPECT_EQ(small.at(0, 0), icon_red) << c.name;
    EXPECT_EQ(small.at(47, 47), icon_blue) << c.name;
    EXPECT_EQ(big.at(100, 10), icon_red) << c.name;
    EXPECT_EQ(big.at(156, 250), icon_blue) << c.name;
    uint32_t middle = big.at(127, 0);
    EXPECT_EQ(middle >> 24, 0xFFu) << c.name;
    EXPECT_EQ((middle >> 8) & 0xFF, 0u) << c.name;
  }
  // Shrinking averages whole source pixels: 96 to 48 keeps the edge sharp.
  ASSERT_TRUE(w->set_window_icon(halves(96).ptr()));
  icon_picture small = picture(w->get_hwnd(), ICON_SMALL);
  EXPECT_EQ(small.at(23, 5), icon_red);
  EXPECT_EQ(small.at(24, 5), icon_blue);
}

TEST_F(WindowIcon, ReplacedIconsAreDestroyedAndNoneTakesThemAway) {
  auto w = make_frame(200, 100);
  ASSERT_TRUE(w->get_hwnd());
  ASSERT_TRUE(w->set_window_icon(halves(32).ptr()));
  HICON first_small = reinterpret_cast<HICON>(SendMessageW(w->get_hwnd(), WM_GETICON, ICON_SMALL, 0));
  HICON first_big = reinterpret_cast<HICON>(SendMessageW(w->get_hwnd(), WM_GETICON, ICON_BIG, 0));
  ASSERT_TRUE(first_small && first_big);
  ASSERT_TRUE(w->set_window_icon(halves(64).ptr()));
  ICONINFO info{};
  EXPECT_FALSE(GetIconInfo(first_small, &info));
  EXPECT_FALSE(GetIconInfo(first_big, &info));
  EXPECT_TRUE(w->set_window_icon(nullptr));
  EXPECT_EQ(SendMessageW(w->get_hwnd(), WM_GETICON, ICON_SMALL, 0), 0);
  EXPECT_EQ(SendMessageW(w->get_hwnd(), WM_GETICON, ICON_BIG, 0), 0);
}

// An icon file's image is one handle at its own size for both kinds; the handle goes once,
// when neither kind holds it any more.
TEST_F(WindowIcon, AnIconImageServesBothKindsAtItsOwnSize) {
  auto w = make_frame(200, 100);
  ASSERT_TRUE(w->get_hwnd());
  tool::handle<gool::bitmap> own = halves(32);
  own->format = gool::format_icon;
  ASSERT_TRUE(w->set_window_icon(own.ptr()));
  HICON small = reinterpret_cast<HICON>(SendMessageW(w->get_hwnd(), WM_GETICON, ICON_SMALL, 0));
  EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(w->get_hwnd(), WM_GETICON, ICON_BIG, 0)), small);
  icon_picture picture_of_own = picture(w->get_hwnd(), ICON_BIG);
  EXPECT_EQ(picture_of_own.width, 32);
  EXPECT_EQ(picture_of_own.height, 32);
  EXPECT_EQ(picture_of_own.at(3, 3), icon_red);
  EXPECT_EQ(picture_of_own.at(28, 28), icon_blue);
  // A plain image replaces it with two renderings; the shared handle outlives the first.
  ASSERT_TRUE(w->set_window_icon(halves(32).ptr()));
  ICONINFO info{};
  EXPECT_FALSE(GetIconInfo(small, &info));
  EXPECT_EQ(picture(w->get_hwnd(), ICON_SMALL).width, 48);
  EXPECT_EQ(picture(w->get_hwnd(), ICON_BIG).width, 256);
  // Shared again, then gone with the window.
  ASSERT_TRUE(w->set_window_icon(own.ptr()));
  small = reinterpret_cast<HICON>(SendMessageW(w->get_hwnd(), WM_GETICON, ICON_SMALL, 0));
  w->destroy_window();
  EXPECT_FALSE(GetIconInfo(small, &info));
}

}  // namespace
}  // namespace mswin::testing
