// The window's media variables: size, screen, devices and system settings as the layer reports
// them, following their table; settings changed between two readings; a zero-height work area.
#include "platform/windows/system_appearance.h"
#include "window_fixture.h"

namespace mswin::testing {
namespace {

// The tests change the substitute layer's settings and read the variables back as text through
// var(), which refreshes the table on each call, so several readings in one test can see different
// settings. Because those settings belong to the layer and not to the window, TearDown has to undo
// them or the next test would start from them.
class WindowMediaVars : public WindowFixture {
protected:
  // The layer's settings go back before the base fixture's own teardown. The pair -1, -1 differs
  // from the 0, 0 that tests pass for a screen without a physical size.
  void TearDown() override {
    winapi_testing::reset_system_settings();
    winapi_testing::set_screen_millimetres(-1, -1);
    winapi_testing::reset_monitors();
    winapi_testing::reset_registry();
    WindowFixture::TearDown();
  }
  // The variable as text: lengths in px, numbers, booleans and strings; "-" when not set.
  static std::string var(html::view* v, const char16_t* name) {
    // Filling the table again before the lookup is what lets a setting changed since the last call
    // show; without it the answer could come from an earlier reading.
    v->init_media_vars();
    html::media_var_table& t = v->get_media_vars();
    tool::ustring key(name);
    // A variable that was never set must stay distinguishable from one that is false or empty, so
    // it gets a text of its own.
    if (!t.exists(key)) return "-";
    tool::value value = t.get(key);
    tool::ustring text = value.to_string();
    std::string out;
    // Each UTF-16 unit is cut down to one char, which is right for ASCII text alone; the values
    // compared here are ASCII.
    for (char16_t c : text.to_slice()) out += char(c);
    return out;
  }
};

TEST_F(WindowMediaVars, TheDefaultMachine) {
  auto w = make_frame(300, 200);
  ShowWindow(w->get_hwnd(), SW_SHOW);
  RECT work{};
  // The expected device-width is computed from the work area the layer reports, so it follows the
  // layer's default monitor instead of repeating its size here.
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  struct {
    const char16_t* name;
    // A std::string and not a literal, because one of the rows is built at run time. Other rows
    // follow from the frame: 300 / 200 gives the ratio 1.5, and width above height makes it
    // landscape.
    std::string expected;
  } cases[] = {
      {u"width", "300px"},
      {u"height", "200px"},
      {u"aspect-ratio", "1.5"},
      {u"min-width", "0px"},
      {u"monitors", "1"},
      {u"device-width", std::to_string(work.right - work.left) + "px"},
      {u"orientation-landscape", "true"},
      {u"orientation-portrait", "false"},
      {u"color", "32"},
      {u"color-index", "-1"},
      {u"resolution", "96"},
      {u"physical-resolution", "1"},
      {u"min-resolution", "96"},
      {u"max-resolution", "96"},
      {u"resolution-dpcm", "37"},
      {u"high-contrast", "false"},
      {u"has-mouse", "true"},
      {u"has-mouse-wheel", "true"},
      {u"has-horizontal-mouse-wheel", "false"},
      {u"has-touch-screen", "false"},
      {u"screen-reader", "false"},
      {u"menu-animation-supported", "true"},
      {u"composition-supported", "true"},
      {u"screen", "true"},
  };
  for (const auto& c : cases) {
    std::string name;
    // The name is narrowed for the failure message, since a narrow stream does not print char16_t
    // text as characters.
    for (const char16_t* p = c.name; *p; ++p) name += char(*p);
    EXPECT_EQ(var(w.ptr(), c.name), c.expected) << name;
  }
}

TEST_F(WindowMediaVars, SettingsChangeWhatTheNextReadingSays) {
  auto w = make_frame(300, 200);
  ShowWindow(w->get_hwnd(), SW_SHOW);
  // 0x41 sets bits 0x01 and 0x40, which in the Windows digitizer flags mean integrated touch and
  // multiple input. The pen bits 0x04 and 0x08 stay clear, hence has-pen-screen is expected to be
  // false.
  winapi_testing::set_system_metric(SM_DIGITIZER, 0x41);
  winapi_testing::set_system_metric(SM_MOUSEWHEELPRESENT, 0);
  // This one flag is expected to turn on two variables, high-contrast and contrast-screen.
  winapi_testing::set_system_parameter(SPI_GETHIGHCONTRAST, HCF_HIGHCONTRASTON);
  winapi_testing::set_system_parameter(SPI_GETSCREENREADER, TRUE);
  winapi_testing::set_system_parameter(SPI_GETTOOLTIPANIMATION, FALSE);
  winapi_testing::set_composition_active(false);
  winapi_testing::set_screen_millimetres(0, 0);
  struct {
    const char16_t* name;
    const char* expected;
  } cases[] = {
      {u"has-touch-screen", "true"},
      {u"has-multi-touch", "true"},
      {u"has-pen-screen", "false"},
      {u"has-mouse-wheel", "false"},
      {u"high-contrast", "true"},
      {u"contrast-screen", "true"},
      {u"screen-reader", "true"},
      {u"tooltip-animation-supported", "false"},
      {u"composition-supported", "false"},
      {u"resolution-dpcm", "37"},  // no physical size: 96 * 100 / 254
  };
  // The label is the character code at index 4, so a name added to the table needs at least four
  // characters for the index to stay inside the literal.
  for (const auto& c : cases) EXPECT_EQ(var(w.ptr(), c.name), c.expected) << int(c.name[4]);
}

// The reported system (Windows 10) takes the registry's appearance settings.
TEST_F(WindowMediaVars, AppearanceFollowsTheRegistry) {
  auto w = make_frame(300, 200);
  // AppsUseLightTheme at 0 asks for dark applications. It contradicts the light window colour on
  // purpose, so that the reading shows which source wins.
  winapi_testing::set_registry_dword(u"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                                     u"AppsUseLightTheme", 0);
  winapi_testing::set_registry_dword(u"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                                     u"EnableTransparency", 1);
  winapi_testing::set_registry_dword(u"Software\\Microsoft\\Windows\\DWM", u"ColorPrevalence", 1);
  EXPECT_EQ(var(w.ptr(), u"ui-ambience"), "dark") << "the registry wins over the light window colour";
  EXPECT_EQ(var(w.ptr(), u"ui-blurbehind"), "true");
  EXPECT_EQ(var(w.ptr(), u"ui-accented-window-decoration"), "true");
  // Only this value goes; EnableTransparency and ColorPrevalence stay, so the change of
  // ui-ambience comes from the missing value and not from an empty registry.
  winapi_testing::delete_registry_value(u"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                                        u"AppsUseLightTheme");
  EXPECT_EQ(var(w.ptr(), u"ui-ambience"), "light") << "from the window colour without the value";
}

// The appearance by the system's version, with the user's settings present and absent.
TEST_F(WindowMediaVars, TheAppearanceByTheSystemVersion) {
  const char16_t* personalize = u"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
  struct {
    const char* name;
    int version;
    // With settings on Windows 10 and 11, composition is passed as false and blur is still
    // expected to be true, so the registry decides there. Without settings, composition is true
    // and blur follows it.
    bool settings, composition;
    // For accented, "-" means the variable is not set at all, as on Windows 7 and 8.1, while
    // "false" means it is set and off, as on Windows 10 without settings.
    std::string blur, ambience, accented;
  } cases[] = {
      {"Windows 7 ignores the settings", 0x130, true, true, "false", "light", "-"},
      {"Windows 8.1 ignores them too", 0x141, true, true, "false", "light", "-"},
      {"Windows 7 without settings", 0x130, false, true, "false", "light", "-"},
      {"Windows 10 follows the settings", 0x150, true, false, "true", "dark", "true"},
      {"Windows 11 follows the settings", 0x154, true, false, "true", "dark", "true"},
      {"Windows 10 without settings: composition, window colour", 0x150, false, true, "true", "light", "false"},
  };
  for (const auto& c : cases) {
    // Values written for one case would otherwise still be there for the next: the last row,
    // without settings, follows one that writes all three.
    winapi_testing::reset_registry();
    if (c.settings) {
      winapi_testing::set_registry_dword(personalize, u"AppsUseLightTheme", 0);
      winapi_testing::set_registry_dword(personalize, u"EnableTransparency", 1);
      winapi_testing::set_registry_dword(u"Software\\Microsoft\\Windows\\DWM", u"ColorPrevalence", 1);
    }
    // A fresh table for each case keeps a variable set for one version from hiding that another
    // version leaves it out.
    html::media_var_table t;
    // The version is passed in directly, so systems other than the one the layer reports can be
    // checked without a window.
    set_system_appearance(t, c.composition, c.version);
    auto read = [&t](const char16_t* name) {
      tool::ustring key(name);
      if (!t.exists(key)) return std::string("-");
      tool::ustring text = t.get(key).to_string();
      std::string out;
      for (char16_t ch : text.to_slice()) out += char(ch);
      return out;
    };
    EXPECT_EQ(read(u"ui-blurbehind"), c.blur) << c.name;
    EXPECT_EQ(read(u"ui-ambience"), c.ambience) << c.name;
    EXPECT_EQ(read(u"ui-accented-window-decoration"), c.accented) << c.name;
  }
}

// A window moved onto a monitor of another density reports it; absurd densities stay sane.
TEST_F(WindowMediaVars, TheResolutionFollowsTheMonitor) {
  // Without a physical size, dots per centimetre come from the density in whole numbers: 144 * 100
  // / 254 gives 56, and 10000 * 100 / 254 gives 3937. A density of 0 is replaced by 96, which
  // gives 37.
  winapi_testing::set_screen_millimetres(0, 0);
  struct {
    UINT dpi;
    const char* resolution;
    const char* dpcm;
  } cases[] = {
      {144, "144", "56"},
      {10000, "10000", "3937"},
      {0, "96", "37"},  // a monitor that reports nothing counts as unknown
  };
  for (const auto& c : cases) {
    // The monitor added below has the same rectangle in each pass, so the one from the pass before
    // has to go first.
    winapi_testing::reset_monitors();
    winapi_testing::add_monitor({-2560, -1440, 0, 0}, {-2560, -1440, 0, -40}, c.dpi);
    auto w = make_frame(300, 200);
    // The point lies inside the added monitor, which spans -2560 to 0 across and -1440 to 0 down.
    // The two zeros for the size are ignored because of SWP_NOSIZE.
    SetWindowPos(w->get_hwnd(), nullptr, -1500, -1000, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    advance(50);
    EXPECT_EQ(var(w.ptr(), u"resolution"), c.resolution) << c.dpi;
    EXPECT_EQ(var(w.ptr(), u"min-resolution"), c.resolution) << c.dpi;
    EXPECT_EQ(var(w.ptr(), u"max-resolution"), c.resolution) << c.dpi;
    EXPECT_EQ(var(w.ptr(), u"resolution-dpcm"), c.dpcm) << c.dpi;
    // The window goes before the next pass resets the monitors, so it never stands on one that is
    // being taken away.
    DestroyWindow(w->get_hwnd());
  }
}

TEST_F(WindowMediaVars, AZeroHeightWorkAreaHasRatioOne) {
  auto w = make_frame(300, 200);
  // A height of 0 leaves 1920 / 0 without a quotient; the ratio is expected to fall back to 1.0
  // while device-height still reports the true 0.
  winapi_testing::set_primary_work_area({0, 0, 1920, 0});
  EXPECT_EQ(var(w.ptr(), u"device-height"), "0px");
  EXPECT_EQ(var(w.ptr(), u"device-aspect-ratio"), "1.0");
}

}  // namespace
}  // namespace mswin::testing
