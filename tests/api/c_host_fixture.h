// A window of its own whose host callback is the C host's, for the tests that drive the C host.
#pragma once

#include "api_fixture.h"
#include "c_host_events.h"

namespace api_test {

class CHostFixture : public ApiFixture {
protected:
  void SetUp() override {
    ApiFixture::SetUp();
    c_host_reset(&host);
    open_hosted_window();
  }
  // A new window (replacing the fixture's) with the C host installed; its handle.
  HWND open_hosted_window() {
    hwnd = open_window();
    EXPECT_NE(hwnd, nullptr);
    api->set_host_callback(hwnd, c_host_callback, &host);
    return hwnd;
  }
  // The element of that id in the window's document, or null.
  html::element* element(const char* id) {
    return window->get_document()->find_by_id(
        tool::ustring::construct_utf8(tool::bytes(reinterpret_cast<const uint8_t*>(id), strlen(id))));
  }
  c_host host;
  HWND hwnd = nullptr;
};

}  // namespace api_test
