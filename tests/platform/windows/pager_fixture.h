// The pager's test fixture: a window of the current application showing a page with a pager,
// a three-page document and a page template of known geometry beside it, the pager's events as
// they bubble, and a page painted straight from the pager's print view.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "gool/bitmap.h"
#include "html/behaviors/pager_ctl.h"
#include "html/dom/document.h"
#include "html/dom/selector_query.h"
#include "html/markup/attribute_names.h"
#include "html/view/print_view.h"
#include "platform/windows/window_fixture.h"
#include "support/strings.h"
#include "support/temp_folder.h"

namespace mswin::testing {

// A heading that starts a page, a table kept whole and a paragraph of thirty lines: the heading
// at the top makes no empty page before it, the paragraph runs from page 1 onto page 2 by its
// lines, and the table, which would cross the end of page 2, moves whole onto page 3.
inline constexpr const char* pager_three_pages = R"(<html><head><title>Three pages</title><style>
  body { margin: 0; padding: 0; font-size: 0.25in; }
  h1 { margin: 0; height: 0.7in; page-break-before: always; background: #0000FF; }
  td { background: #FF0000; }
  p { margin: 0; line-height: 0.4in; }
  table { page-break-inside: avoid; height: 1.5in; }
</style></head><body>
<h1 id="alpha">Alpha</h1>
<p id="lines">L01<br>L02<br>L03<br>L04<br>L05<br>L06<br>L07<br>L08<br>L09<br>L10<br>L11<br>L12<br>L13<br>L14<br>L15<br>
L16<br>L17<br>L18<br>L19<br>L20<br>L21<br>L22<br>L23<br>L24<br>L25<br>L26<br>L27<br>L28<br>L29<br>L30</p>
<div id="spacer" style="height: 6in"></div>
<table id="cells"><tr><td>Cell</td></tr></table>
<p id="omega">Omega</p>
</body></html>)";

// A template of known geometry: the page frame 10 inches high, the footer below it.
inline constexpr const char* pager_plain_template = R"(<html><head><style>
  body { margin: 0; padding: 0; }
  pageframe { display: block; height: 10in; }
</style></head><body><pageframe></pageframe>
<footer>Page <span id="page-no"></span> of <span id="total-pages"></span></footer></body></html>)";

// The pager's behavior events as they bubble through the document: name and reason.
class pager_events : public html::ctl {
public:
  bool on_event(html::view*, html::element*, html::event& ev) override {
    int code = ev.get_type();
    if (!ev.is_sinking() && (code == 224 || code == 226 || code == 240))
      seen.push_back(test_support::ascii(ev.get_event_name()) + " " + std::to_string(ev.get_reason()));
    return false;
  }
  std::vector<std::string> seen;
};

class Pager : public WindowFixture {
protected:
  void SetUp() override {
    WindowFixture::SetUp();
    write("doc.htm", pager_three_pages);
    write("template.htm", pager_plain_template);
  }

  void write(const std::string& name, const std::string& text) { std::ofstream(folder.path() / name) << text; }
  std::string url(const std::string& name) const { return "file://" + (folder.path() / name).string(); }

  // A window of the current application showing the body; the pager element "p" once set-up
  // and loading have run.
  html::element* open(const std::string& body, bool remote = false) {
    write("page.htm", "<html><body>" + body + "</body></html>");
    gool::rect client{50, 40, 650, 440};
    window = application::instance()->create_frame_window(frame_window_params(client, true));
    windows.push_back(window->get_hwnd());
    window->set_window_rect(client, true);
    ShowWindow(window->get_hwnd(), SW_SHOW);
    EXPECT_TRUE(window->load_url(url("page.htm").c_str()));
    if (remote) window->get_document()->remote_origin = true;
    events = new pager_events();
    window->get_document()->attach_behavior(window.ptr(), events.ptr());
    for (int i = 0; i < 20; ++i) advance(20);
    return window->get_document()->find_by_id(tool::wchars(u"p"));
  }
  html::behavior::pager_ctl* open_three_pages() {
    return pager_of(open("<frame type=pager id=p page-template='template.htm' src='doc.htm'></frame>"));
  }
  static html::behavior::pager_ctl* pager_of(html::element* e) {
    return e ? static_cast<html::behavior::pager_ctl*>(e->find_behavior(tool::chars("pager"))) : nullptr;
  }
  // The text of the template's element after the page was prepared.
  static std::string template_text(html::behavior::pager_ctl* p, const char16_t* selector) {
    html::print_view* pv = p->print_view.ptr();
    html::element* e = html::select_first(pv, pv->get_document(), tool::wchars(selector), false, false);
    return e ? test_support::ascii(e->get_value_text(pv)) : "(none)";
  }
  // The page painted straight from the print view into an image of the size, the paper scaled
  // to it.
  tool::handle<gool::bitmap> page_painted(html::behavior::pager_ctl* p, int page, gool::size size) {
    gool::size paper = p->printer_page();
    gool::application* made = p->print_view->app.ptr();
    tool::handle<gool::bitmap> image = made->create_bitmap(size);
    {
      tool::handle<gool::graphics> g = made->create_bits_graphics(image.ptr(), 0xFFFFFFFF);
      g->scale({float(size.width) / float(paper.width), float(size.height) / float(paper.height)}, {0, 0});
      g->clip_box = {0, 0, paper.width, paper.height};
      p->print_view->graphics = g;
      p->prepare_page(page);
      p->print_view->paint(nullptr, false);
      p->print_view->graphics = nullptr;
    }
    return image;
  }
  static std::string root_attribute(html::behavior::pager_ctl* p, const char* name) {
    tool::ustring value;
    p->print_view->get_document()->attributes.try_get(html::attribute_id_of_cstr(name), value);
    return test_support::ascii(value);
  }

  winapi_test::temp_folder folder;
  tool::handle<mswin::window> window;
  tool::handle<pager_events> events;
};

}  // namespace mswin::testing
