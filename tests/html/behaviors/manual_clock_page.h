// Pages of the players' tests: the built-in behaviors registered and the manual clock, which
// the view's steps and the players' own threads both read, moved only by the test.
#pragma once

#include "html/behaviors/builtin_behaviors.h"
#include "html/paint/page_paint_fixture.h"
#include "winapi_testing.h"

namespace controls_test {

class ManualClockPage : public mswin::testing::PagePaintFixture {
protected:
  void SetUp() override {
    PagePaintFixture::SetUp();
    html::register_builtin_behaviors();
    winapi_testing::use_manual_clock(true);
    winapi_testing::advance_clock(10000);
  }
  // The page goes before the clock runs again.
  void TearDown() override {
    doc_ = {};
    winapi_testing::use_manual_clock(false);
    PagePaintFixture::TearDown();
  }
};

}  // namespace controls_test
