// The window layer's and the Direct2D back end's lazily bound functions: built before the
// entry point in their order, present or missing as the system offers them, bound once.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/windows/d2d/system_functions.h"
#include "platform/windows/system_functions.h"
#include "tool/startup.h"

namespace {

TEST(WindowSystemFunctions, RegistrationsFollowTheStyleTables) {
  size_t count = 0;
  const tool::startup::registration* table = tool::startup::registrations(count);
  std::vector<std::string> names;
  for (size_t i = 0; i < count; ++i) names.push_back(table[i].name);
  // Index of the first registration with that name, or names.size() when there is none, so a
  // missing name compares as later than every registered one.
  auto at = [&](const char* name) { return std::find(names.begin(), names.end(), name) - names.begin(); };
  EXPECT_LT(at("master style document"), at("window layer functions and thread slot"));
  EXPECT_LT(at("window layer functions and thread slot"), at("OS version code and default graphics layer"));
  EXPECT_LT(at("OS version code and default graphics layer"), at("application lock"));
  EXPECT_LT(at("application lock"), at("Direct2D and printing functions"));
  // Closes the chain: this last index lies inside the table and each earlier one is smaller, so
  // all five names are proved present as well as ordered. The cast matches the signed difference
  // that the lambda returns.
  EXPECT_LT(at("Direct2D and printing functions"), std::ptrdiff_t(names.size()));
}

TEST(WindowSystemFunctions, PresentAndMissingAsTheSystemOffersThem) {
  namespace sf = mswin::system_functions;
  // Has to stay the first use of this function in the test, as the count of tries further down
  // relies on it.
  EXPECT_FALSE(sf::enable_mouse_in_pointer().bind());
  EXPECT_TRUE(sf::adjust_window_rect_ex_for_dpi().bind());
  EXPECT_TRUE(sf::get_system_metrics_for_dpi().bind());
  EXPECT_TRUE(sf::dwm_get_colorization_color().bind());
  EXPECT_TRUE(sf::dwm_set_window_attribute().bind());
  EXPECT_FALSE(sf::wts_register_session_notification().bind());
  EXPECT_TRUE(sf::uia_clients_are_listening().bind());
  EXPECT_TRUE(sf::cm_get_device_id().bind());
  EXPECT_TRUE(sf::enum_printers().bind());
  EXPECT_TRUE(sf::get_default_printer().bind());
  EXPECT_EQ(sf::cm_get_device_id().library_name, "SetupAPI.dll");
  // A second test of a missing function answers from the first.
  EXPECT_EQ(sf::enable_mouse_in_pointer().tried, 1);
  EXPECT_FALSE(sf::enable_mouse_in_pointer().bind());
  // TlsSetValue returns zero for an invalid index, so success shows that the slot exists. The call
  // leaves null in the slot for this thread.
  EXPECT_TRUE(TlsSetValue(sf::thread_slot(), nullptr)) << "the window layer's slot is allocated";

  namespace df = d2d::system_functions;
  EXPECT_TRUE(df::d2d1_make_rotate_matrix().bind());
  EXPECT_TRUE(df::d2d1_invert_matrix().bind());
  EXPECT_TRUE(df::get_user_default_locale_name().bind());
  EXPECT_TRUE(df::dcomposition_create_device2().bind());
  EXPECT_TRUE(df::pt_open_provider().bind()) << "the virtual printer's print tickets";
  EXPECT_TRUE(df::pt_convert_dev_mode_to_print_ticket().bind());
  EXPECT_TRUE(df::pt_close_provider().bind());
  EXPECT_EQ(df::pt_close_provider().function_name, "PTCloseProvider");
}

TEST(WindowSystemFunctions, BoundMatrixFunctionsWork) {
  auto& rotate = d2d::system_functions::d2d1_make_rotate_matrix();
  auto& invert = d2d::system_functions::d2d1_invert_matrix();
  // Binding comes before the calls below, and a failed bind ends the test here instead of calling
  // through an unbound function.
  ASSERT_TRUE(rotate.bind() && invert.bind());
  D2D1_MATRIX_3X2_F m{};
  rotate(90.0f, D2D1_POINT_2F{0, 0}, &m);
  // The first row of a rotation matrix is (cos, sin), so 90 degrees about the origin gives _12 =
  // sin 90 = 1, within float rounding.
  EXPECT_NEAR(m._12, 1.0f, 1e-6);
  D2D1_MATRIX_3X2_F singular{};
  // All entries are zero, so the determinant is 0 * 0 - 0 * 0 = 0 and no inverse exists.
  EXPECT_FALSE(invert(&singular));
}

}  // namespace
