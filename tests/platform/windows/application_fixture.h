// Puts the process's application choice back after each test: the command line, the reported
// version and the layer it chooses, the themes flag, failing creations, and no application.
#pragma once

#include <gtest/gtest.h>

#include "platform/windows/application.h"
#include "platform/windows/backend_choice.h"
#include "tool/os/os_version.h"
#include "winapi_testing.h"

namespace mswin::testing {

class ApplicationFixture : public ::testing::Test {
protected:
  void SetUp() override { reset(); }
  void TearDown() override { reset(); }

  // The application the command line chooses, made afresh.
  static application* start(const char16_t* command_line) {
    reset();
    winapi_testing::set_command_line(command_line);
    return application::instance();
  }

  // The graphics layer the process would start with under the reported version.
  static void choose_default_layer() { set_graphics_layer(default_graphics_layer(tool::detect_os_version())); }

  static void reset() {
    application::release_instance();
    winapi_testing::set_command_line(u"velko.exe");
    winapi_testing::reset_version();
    for (auto which : {winapi_testing::graphics_creation::direct2d_factory,
                       winapi_testing::graphics_creation::directwrite_factory,
                       winapi_testing::graphics_creation::system_font_collection,
                       winapi_testing::graphics_creation::software_direct3d,
                       winapi_testing::graphics_creation::color_glyph_factory,
                       winapi_testing::graphics_creation::gdiplus_startup})
      winapi_testing::fail_graphics_creation(which, false);
    choose_default_layer();
    set_uses_platform_themes(true);
  }
};

}  // namespace mswin::testing
