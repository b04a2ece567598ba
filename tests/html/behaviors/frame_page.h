// A page with frames in a view whose host serves pages from a table, counting what it was
// asked; a URL in `held` stays pending until the test completes it.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "html/behaviors/builtin_behaviors.h"
#include "html/behaviors/frame_ctl.h"
#include "html/dom/document.h"
#include "html/layout/layout_fixture.h"
#include "html/markup/request.h"
#include "html/view/view.h"
#include "html/view/view_callback.h"
#include "html/view/request_fixture.h"
#include "support/strings.h"

namespace frame_test {

// Serves pages to a view from a table in memory, so that frames can be loaded and the requests
// they make counted. A frame_page installs the host as the view's window delegate, lays the body
// out at a given URL and runs the view's posted work until it is quiet. The frames' requests then
// arrive at load_request, which logs the URL before it answers. The host is held by reference, so
// it must be filled before the page is built and must outlive it.
class page_host : public html::view_callback {
public:
  bool load_request(html::view*, html::request* r) override {
    std::string url(r->url.c_str());
    asked.push_back(url);
    if (held.count(url)) {
      // The handle in `kept` lets the test append data to the request and finish it long after
      // this call has returned false.
      r->host_delay = 1;
      kept[url] = r;
      return false;
    }
    auto found = pages.find(url);
    // A URL outside the table also gives false, but with no delay set; it still counts as asked.
    if (found == pages.end()) return false;
    r->data.assign(request_test::bytes_of(found->second));
    return true;
  }
  int count(const std::string& url) const {
    int n = 0;
    for (const std::string& a : asked) n += a == url;
    return n;
  }
  std::map<std::string, std::string> pages;
  std::set<std::string> held;
  std::map<std::string, tool::handle<html::request>> kept;
  std::vector<std::string> asked;
};

struct frame_page {
  frame_page(page_host& host, const std::string& url, const std::string& body) {
    html::register_builtin_behaviors();
    view->set_window_delegate(&host);
    view->loader = new request_test::offline_loader();
    page = layout_test::lay_out("<html><body>" + body + "</body></html>", 400, 300, view.ptr(), url);
    view->current_document = page.doc;
    settle();
  }
  ~frame_page() {
    // The view is a member and outlives this body, so it must let go of the host first.
    view->set_window_delegate(nullptr);
    view->current_document.reset();
  }
  void settle() {
    // The bound ends the loop even when a page keeps posting new work.
    for (int i = 0; i < 64 && (!view->posted_events.is_empty() || view->count_pending() || !view->posted_functors.is_empty()); ++i) {
      view->drain_posted(false);
      view->update(false);
    }
    view->update(false);
  }
  html::element* at(const char16_t* id) const { return page.by_id(id); }
  html::document* hosted(const char16_t* id) const { return html::behavior::frame_ctl::hosted_document(at(id)); }
  // The id of the hosted document's first element that has one, "" for none.
  std::string shown(const char16_t* id) const {
    html::document* d = hosted(id);
    if (!d) return "";
    // The marks are tried in this order, not in document order: a page with both "a" and "sec"
    // gives "a". A document with none of them gives "?", unlike an empty frame.
    for (const char16_t* mark : {u"a", u"b", u"c", u"svg", u"sec"})
      if (d->find_by_id_in_subtree(mark, true, true)) return test_support::ascii(tool::wchars(mark));
    return "?";
  }
  html::behavior::frame_ctl* frame(const char16_t* id) const {
    for (html::ctl* b = at(id)->behaviors.ptr(); b; b = b->next.ptr())
      if (auto* f = dynamic_cast<html::behavior::frame_ctl*>(b)) return f;
    return nullptr;
  }

  // Declared before `page`, so it exists when the page is laid out and is destroyed after it.
  tool::handle<html::view> view{new html::view()};
  layout_test::laid_out page;
};

}  // namespace frame_test
