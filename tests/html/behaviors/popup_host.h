// A view whose popups need no native window and are placed in the view's own coordinates, so
// that the view's hit test reaches them: the control tests open and click popups through it.
#pragma once

#include "html/layout/layout_fixture.h"
#include "html/view/popup.h"

namespace controls_test {

class test_popup : public html::popup {};

class popup_host : public layout_test::text_view {
public:
  gool::point get_client_origin() override { return {0, 0}; }
  bool is_point_in_window(gool::point) override { return true; }
  tool::handle<html::popup> create_popup_window(html::element* p, html::element* anchor, html::popup_place_function place,
                                                html::popup_placement& r) override {
    tool::handle<html::popup> w(new test_popup());
    adopt_popup(w.ptr(), p, anchor, place, r);
    return w;
  }
};

}  // namespace controls_test
