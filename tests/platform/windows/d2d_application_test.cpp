// The Direct2D application: its identity, factories and lazily made devices.
#include "html/css/master_style_sheet.h"
#include "html/css/style_bag.h"
#include "html/dom/document.h"
#include "html/style/style.h"
#include "platform/windows/application_fixture.h"
#include "platform/windows/d2d/application.h"

namespace mswin::testing {
namespace {

class Direct2DApplication : public ApplicationFixture {
protected:
  d2d::application* app() { return static_cast<d2d::application*>(application::instance()); }
};

TEST_F(Direct2DApplication, IdentityAndFactories) {
  d2d::application* a = app();
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->is_of_type(d2d::application::type_id()));
  EXPECT_TRUE(a->is_of_type(application::type_id()));
  EXPECT_TRUE(a->is_of_type(nullptr));
  static const char other = 0;
  EXPECT_FALSE(a->is_of_type(&other));
  EXPECT_EQ(a->get_type_name(), tool::chars("d2d.application"));
  // The layer offers the colour-glyph factory: the application that draws colour glyphs.
  EXPECT_NE(a->write_factory4(), nullptr);
  EXPECT_NE(a->write_factory(), nullptr);
  EXPECT_NE(a->system_fonts(), nullptr);
  EXPECT_NE(a->factory1(), nullptr);
  EXPECT_TRUE(a->has_gpu_device());
  EXPECT_TRUE(a->is_render_ready());
  EXPECT_TRUE(a->is_initialized());
  EXPECT_EQ(a->get_main_application(), a);
}

// The built-in sheet's parse serves the next application of the process; the fonts its pooled
// styles (its own and its style sets') took from the application that goes are let go of with it.
TEST_F(Direct2DApplication, TheMasterSheetOutlivesTheApplicationButNotItsFonts) {
  application* a = app();
  ASSERT_NE(a, nullptr);
  tool::handle<html::document> master = html::get_master_document();
  html::style_bag* set = master->get_style_bag().find_set("std-button");
  ASSERT_NE(set, nullptr);
  tool::handle<gool::font> font = a->create_font(u"Arial", 12, 400, false);
  ASSERT_TRUE(font);
  html::style plain;
  tool::handle<html::style> pooled = master->get_style_bag().intern_style(plain);
  tool::handle<html::style> pooled_in_set = set->intern_style(plain);
  pooled->font = font.ptr();
  pooled_in_set->font = font.ptr();
  font = nullptr;
  application::release_instance();
  EXPECT_FALSE(pooled->font);
  EXPECT_FALSE(pooled_in_set->font);
  EXPECT_EQ(html::get_master_document().ptr(), master.ptr()) << "parsed once for the process";
}

// A host's extended or replaced master ends with its application: the next one cascades from the
// built-in sheet alone.
TEST_F(Direct2DApplication, AHostsMasterEndsWithItsApplication) {
  const char host[] = "p { color: red }";
  for (bool append : {true, false}) {
    SCOPED_TRACE(append ? "extended" : "replaced");
    ASSERT_NE(app(), nullptr);
    tool::handle<html::document> builtin = html::get_master_document();
    html::load_master_styles(tool::bytes(reinterpret_cast<const uint8_t*>(host), sizeof host - 1), append);
    EXPECT_NE(html::get_master_document().ptr(), builtin.ptr());
    application::release_instance();
    EXPECT_EQ(html::get_master_document().ptr(), builtin.ptr());
  }
}

TEST_F(Direct2DApplication, HardwareDeviceFailureLowersTheLayer) {
  d2d::application* a = app();
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(graphics_layer(), d2d_layer);
  ID3D11Device* device = a->get_d3d_device();
  EXPECT_NE(device, nullptr);  // the software rasterizer's
  EXPECT_EQ(graphics_layer(), d2d_warp_layer);
  EXPECT_EQ(a->get_d3d_device(), device);
  EXPECT_EQ(a->backend_kind(), d2d_warp_layer);
  // The Direct2D device is made over it once.
  ID2D1Device* d2d = a->get_d2d_device();
  EXPECT_NE(d2d, nullptr);
  EXPECT_EQ(a->get_d2d_device(), d2d);
}

TEST_F(Direct2DApplication, NoDeviceAtAllStillLowersTheLayer) {
  winapi_testing::fail_graphics_creation(winapi_testing::graphics_creation::software_direct3d, true);
  d2d::application* a = app();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->get_d3d_device(), nullptr);
  EXPECT_EQ(graphics_layer(), d2d_warp_layer);
  // Not kept: the next request tries again.
  winapi_testing::fail_graphics_creation(winapi_testing::graphics_creation::software_direct3d, false);
  EXPECT_NE(a->get_d3d_device(), nullptr);
}

TEST_F(Direct2DApplication, ImagingFactoryIsMadeOnceAndServesTheImageReader) {
  application* a = app();
  ASSERT_NE(a, nullptr);
  void* factory = a->get_wic_factory();
  ASSERT_NE(factory, nullptr);
  EXPECT_EQ(a->get_wic_factory(), factory);
}

}  // namespace
}  // namespace mswin::testing
