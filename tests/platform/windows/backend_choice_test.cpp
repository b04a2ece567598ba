// Which application the process gets: the switches of the command line over the layer that
// the reported version chooses, creation from many threads, and factories and a GDI+ start-up
// that fail.
#include <thread>
#include <vector>

#include "platform/windows/application_fixture.h"
#include "platform/windows/d2d/application.h"
#include "platform/windows/d2d/recording_image.h"

namespace mswin::testing {
namespace {

// Each test starts from the fixture's reset state, then sets the reported version, command line or
// failing creations it needs, and only afterwards asks for the application, since the choice is
// made when the instance is created. The table-driven test checks both results of that choice, the
// layer and the type name of the object made. The other tests follow the instance through failure,
// release and simultaneous first calls. Settings are shared by the whole process, so each loop
// pass resets them before applying its own.
struct version {
  DWORD major, minor, build;
  WORD service_pack;
};

// The two Windows 7 entries differ in build and service pack, and the table expects different
// layers for them: software Direct3D for 7600 without a pack, plain Direct2D for 7601 with pack 1.
constexpr version windows_11{10, 0, 22631, 0};
constexpr version windows_7{6, 1, 7600, 0};
constexpr version windows_7_sp1{6, 1, 7601, 1};
constexpr version vista{6, 0, 6002, 2};

struct choice_case {
  const char* name;
  version system;
  const char16_t* command_line;
  // Kept apart from the type name because several layers share one application: skia_layer stays
  // the chosen layer while a gdi.application serves it.
  int layer;             // after the switches
  const char* app_type;
};

// With Vista, for example, the version alone gives gdi_plus_layer, and adding trovex-gfx=d2d turns
// the same version into d2d_layer with a d2d.application.
const choice_case choice_cases[] = {
    {"Windows 11 default", windows_11, u"velko.exe", d2d_layer, "d2d.application"},
    {"gdi switch on Windows 11", windows_11, u"velko.exe trovex-gfx=gdi", gdi_plus_layer, "gdi.application"},
    {"gdi switch with blanks", windows_11, u"velko.exe \"  trovex-gfx=gdi\t \"", gdi_plus_layer, "gdi.application"},
    {"capitals change nothing", windows_11, u"velko.exe TROVEX-GFX=GDI", d2d_layer, "d2d.application"},
    {"skia is served by GDI+", windows_11, u"velko.exe trovex-gfx=skia", skia_layer, "gdi.application"},
    {"skia-opengl is served by GDI+", windows_11, u"velko.exe trovex-gfx=skia-opengl", skia_opengl_layer, "gdi.application"},
    {"the later switch decides (gdi)", windows_11, u"velko.exe trovex-gfx=d2d trovex-gfx=gdi", gdi_plus_layer, "gdi.application"},
    {"the later switch decides (d2d)", windows_11, u"velko.exe trovex-gfx=gdi trovex-gfx=d2d", d2d_layer,
     "d2d.application"},
    {"warp switch", windows_11, u"velko.exe trovex-gfx=d2d-warp", d2d_warp_layer, "d2d.application"},
    {"Windows 7 without service pack", windows_7, u"velko.exe", d2d_warp_layer, "d2d.application"},
    {"Windows 7 SP1", windows_7_sp1, u"velko.exe", d2d_layer, "d2d.application"},
    {"Vista", vista, u"velko.exe", gdi_plus_layer, "gdi.application"},
    {"d2d switch on Vista", vista, u"velko.exe trovex-gfx=d2d", d2d_layer, "d2d.application"},
};

class BackendChoice : public ApplicationFixture {};

// The name is copied by its length, so it needs no terminator. The pointer is dereferenced, so
// callers check it for null first.
std::string type_name(application* app) { return std::string(app->get_type_name().start, app->get_type_name().length); }

TEST_F(BackendChoice, SwitchesAndVersionsChooseTheApplication) {
  for (const choice_case& c : choice_cases) {
    SCOPED_TRACE(c.name);
    reset();
    winapi_testing::set_version(c.system.major, c.system.minor, c.system.build, c.system.service_pack);
    // The fixture's reset chose a layer before this case's version was set, so the default has to
    // be worked out again here.
    choose_default_layer();
    winapi_testing::set_command_line(c.command_line);
    application* app = application::instance();
    EXPECT_EQ(graphics_layer(), c.layer);
    // A null here ends the whole test, not just this case, before type_name could dereference it.
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(type_name(app), c.app_type);
  }
}

TEST_F(BackendChoice, GdiPlusThatCannotStartLeavesNoApplication) {
  for (const char16_t* command_line : {u"velko.exe trovex-gfx=gdi", u"velko.exe trovex-gfx=skia"}) {
    reset();
    // This must come after the reset, which turns the failures off again.
    winapi_testing::fail_graphics_creation(winapi_testing::graphics_creation::gdiplus_startup, true);
    winapi_testing::set_command_line(command_line);
    EXPECT_EQ(application::instance(), nullptr);
    // Nothing could start, so every call answers null again.
    EXPECT_EQ(application::instance(), nullptr);
  }
  // There is no reset here: the last command line still asks for skia, so success shows that an
  // earlier failure is not remembered.
  winapi_testing::fail_graphics_creation(winapi_testing::graphics_creation::gdiplus_startup, false);
  EXPECT_NE(application::instance(), nullptr);
}

TEST_F(BackendChoice, GdiPlusApplicationAnswersAsItsBackEnd) {
  winapi_testing::set_command_line(u"velko.exe trovex-gfx=gdi");
  application* app = application::instance();
  ASSERT_NE(app, nullptr);
  EXPECT_EQ(app->backend_kind(), 1);
  EXPECT_TRUE(app->is_initialized());
  EXPECT_FALSE(app->has_gpu_device());
  EXPECT_TRUE(app->is_render_ready());
  tool::handle<d2d::recording_image> recording(new d2d::recording_image({10, 10}));
  EXPECT_EQ(app->create_command_list_graphics(nullptr, recording.ptr(), 0), nullptr) << "GDI+ does not record";
}

TEST_F(BackendChoice, ThemesSwitchClearsTheFlag) {
  winapi_testing::set_command_line(u"velko.exe ux-theming");
  // The switches are parsed directly, without making an application; the fixture's set-up left the
  // flag true.
  application::parse_switches();
  EXPECT_FALSE(uses_platform_themes());
}

TEST_F(BackendChoice, EightThreadsMakeOneApplication) {
  std::vector<application*> seen(8, nullptr);
  std::vector<std::thread> threads;
  // Each thread writes only its own slot of a vector that never grows, so no lock is needed, and
  // the joins come before the reads.
  for (size_t i = 0; i < seen.size(); ++i) threads.emplace_back([&seen, i] { seen[i] = application::instance(); });
  for (std::thread& t : threads) t.join();
  ASSERT_NE(seen[0], nullptr);
  for (application* app : seen) EXPECT_EQ(app, seen[0]);
  // Eight calls leave the count at one, so instance() hands out a pointer without adding a
  // reference for the caller.
  EXPECT_EQ(seen[0]->get_ref_count(), 1);
  // The graphics interface reaches the same object.
  EXPECT_EQ(gool::application::current(), seen[0]);
}

TEST_F(BackendChoice, FailingCreationsLeaveNoDirect2DApplication) {
  for (auto which : {winapi_testing::graphics_creation::direct2d_factory,
                     winapi_testing::graphics_creation::directwrite_factory,
                     winapi_testing::graphics_creation::system_font_collection}) {
    reset();
    winapi_testing::fail_graphics_creation(which, true);
    EXPECT_EQ(d2d::application::create(), nullptr);
    // The process falls back on GDI+.
    application* fallback = application::instance();
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(type_name(fallback), "gdi.application");
    // Without this release the next instance() would return the GDI+ fallback again, even with the
    // failure lifted.
    application::release_instance();
    winapi_testing::fail_graphics_creation(which, false);
    application* app = application::instance();
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(type_name(app), "d2d.application");
  }
}

TEST_F(BackendChoice, ReleasedApplicationIsMadeAgain) {
  application* first = application::instance();
  ASSERT_NE(first, nullptr);
  application::release_instance();
  // Comparing this pointer with the first would prove nothing, as a new object can take the
  // address of a released one.
  application* second = application::instance();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(application::instance(), second);
}

}  // namespace
}  // namespace mswin::testing
