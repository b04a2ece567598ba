// Documents loaded into a view: the events of a first and a second document, sent and posted
// in order, a close the old document refuses, a view being destroyed, data pushed under a URL,
// a document still waiting for resources, and bytes that are no markup at all.
#include <gtest/gtest.h>

#include <string>

#include "html/behaviors/ctl.h"
#include "html/dom/document.h"
#include "html/markup/istream.h"
#include "html/markup/request.h"
#include "html/view/event_behavior.h"
#include "html/view/view.h"
#include "html/view/window_params.h"
#include "support/strings.h"

namespace {

// Loads markup into a view that logs its events as text, so that a test can compare their order as
// one string. Each document the view creates gets a logger behavior, which writes into the view's
// log; events without a target are logged by the view itself. Events sent during the load are in
// the log when the load call returns, while posted ones arrive in do_idle, so the tests read the
// log before and after that call.
class logging_loader_view;

// Hands the events that reach the document to the view's log.
class document_logger : public html::ctl {
public:
  explicit document_logger(logging_loader_view* v) : owner(v) { subscriptions = 0x100; }
  bool on_event(html::view*, html::element*, html::event& e) override;
  // A plain pointer that keeps no reference, so the view has to outlive any event sent to the
  // logger.
  logging_loader_view* owner;
};

// A plain view that logs the behavior events its documents get, and those without a target
// that it gets itself: "name(reason)".
class logging_loader_view : public html::view {
public:
  void note(html::event& e) {
    if (!log.empty()) log += ' ';
    log += tool::string::construct_from_wide(e.get_event_name().to_slice()).c_str();
    log += "(" + std::to_string(e.get_reason()) + ")";
    // The bit is set on the event itself, and the view reads it as a refusal and keeps its
    // document.
    if (refuse_close && e.get_type() == html::event_behavior::type_document_close_request) e.code |= html::event::code_bit_17;
  }
  bool on_event(html::view*, html::element*, html::event& e) override {
    // Events with a target are left out here, and the sinking pass is skipped so that one event is
    // not noted twice.
    if (!e.target && !e.is_sinking()) note(e);
    return false;
  }
  void on_document_created(html::document* d) override {
    // Set before the base class runs, so the document already counts as waiting when the view
    // starts to handle it.
    if (hold_resources) d->pending_resources = 1;
    // Attached ahead of the base call, so that the logger does not miss events sent from there on.
    d->attach_behavior(this, new document_logger(this));
    html::view::on_document_created(d);
  }
  // Returns the text and leaves the log empty, so successive checks see just what is new.
  std::string take_log() { return std::exchange(log, std::string()); }
  std::string log;
  bool refuse_close = false;
  bool hold_resources = false;
};

// Defined down here because it needs the complete view class.
bool document_logger::on_event(html::view*, html::element*, html::event& e) {
  if (!e.is_sinking()) owner->note(e);
  return false;
}

bool load_markup_bytes(html::view* v, const std::string& markup, const char* url = "file:///a.htm") {
  tool::handle<html::request> r(new html::request(url, html::request::document_data));
  // The length is passed along, so zero bytes inside the markup do not cut it short.
  r->data.assign(tool::bytes(reinterpret_cast<const uint8_t*>(markup.data()), markup.size()));
  return v->load_request(r.ptr());
}

TEST(ViewLoading, FirstAndSecondDocumentEventsArriveInOrder) {
  tool::handle<logging_loader_view> v(new logging_loader_view());
  ASSERT_TRUE(load_markup_bytes(v.ptr(), "<html><p>one</p></html>"));
  html::document* first = v->get_document();
  ASSERT_TRUE(first);
  EXPECT_EQ(v->take_log(), "newdocument(0) parsed(0)");
  v->do_idle();
  EXPECT_EQ(v->take_log(), "ready(0) contentchange(1) complete(1) load(1)");
  EXPECT_TRUE(first->has_state(html::state::ready));

  // This handle keeps the first document alive after the view drops it, so its state can still be
  // checked below.
  tool::handle<html::document> old(first);
  ASSERT_TRUE(load_markup_bytes(v.ptr(), "<p>two</p>", "file:///b.htm"));
  // The old document is asked and closed before the new one is announced.
  EXPECT_EQ(v->take_log(), "closerequest(2) beforeunload(0) close(0) close(0) newdocument(0) parsed(0)");
  EXPECT_NE(v->get_document(), old.ptr());
  EXPECT_EQ(old->get_document_view(), nullptr);
  EXPECT_FALSE(old->has_state(html::state::ready));
  v->do_idle();
  // The reasons differ from those of the first document: ready has 1 instead of 0 and
  // contentchange 3 instead of 1.
  EXPECT_EQ(v->take_log(), "ready(1) contentchange(3) complete(1) load(1)");
  EXPECT_EQ(v->get_document()->get_url().href, tool::string("file:///b.htm"));
  EXPECT_EQ(v->busy_state, 0);
}

TEST(ViewLoading, ARefusedCloseKeepsTheOldDocument) {
  tool::handle<logging_loader_view> v(new logging_loader_view());
  load_markup_bytes(v.ptr(), "<p>one</p>");
  v->do_idle();
  html::document* first = v->get_document();
  v->take_log();
  v->refuse_close = true;
  // The load reports success even though the close was refused, so the result does not tell
  // whether the document changed; the log and the pointer do.
  EXPECT_TRUE(load_markup_bytes(v.ptr(), "<p>two</p>"));
  EXPECT_EQ(v->take_log(), "closerequest(2)");
  EXPECT_EQ(v->get_document(), first);
  // With true the document goes although refuse_close is still set.
  EXPECT_TRUE(v->unload_document(true));
  EXPECT_EQ(v->get_document(), nullptr);
}

TEST(ViewLoading, AViewBeingDestroyedUnloadsButLoadsNothing) {
  tool::handle<logging_loader_view> v(new logging_loader_view());
  load_markup_bytes(v.ptr(), "<p>one</p>");
  v->do_idle();
  v->take_log();
  v->destroying = true;
  load_markup_bytes(v.ptr(), "<p>two</p>");
  EXPECT_EQ(v->get_document(), nullptr);
  // The old document is closed in the usual order, but no newdocument follows.
  EXPECT_EQ(v->take_log(), "closerequest(2) beforeunload(0) close(0) close(0)");
}

TEST(ViewLoading, PushedDataLoadsUnderItsUrl) {
  tool::handle<logging_loader_view> v(new logging_loader_view());
  std::string markup = "<p>pushed</p>";
  html::window_params params;
  params.url = "file:///dir/page.htm";
  // The parameters hold a bare pointer, so markup must stay alive and unchanged until they have
  // been applied.
  params.data = reinterpret_cast<const uint8_t*>(markup.data());
  params.data_length = markup.size();
  params.rtl = 1;
  params.debug = 1;
  v->apply_creation_params(params);
  html::document* d = v->get_document();
  ASSERT_TRUE(d);
  EXPECT_EQ(d->current_request->method, tool::string("-push-"));
  EXPECT_EQ(d->get_url().href, tool::string("file:///dir/page.htm"));
  EXPECT_TRUE(d->has_state(html::state::rtl));
  EXPECT_TRUE(d->debug_mode);
  EXPECT_EQ(d->child_count(), 1);

  tool::handle<logging_loader_view> empty(new logging_loader_view());
  // Parameters with neither a URL nor data give no document, and the call says so.
  EXPECT_FALSE(empty->load_initial_document(html::window_params()));
  EXPECT_EQ(empty->get_document(), nullptr);
}

TEST(ViewLoading, CompletionWaitsForPendingResources) {
  tool::handle<logging_loader_view> v(new logging_loader_view());
  v->hold_resources = true;
  load_markup_bytes(v.ptr(), "<p>one</p>");
  v->do_idle();
  // ready and contentchange do not wait for resources; complete and load are held back.
  EXPECT_EQ(v->take_log(), "newdocument(0) parsed(0) ready(0) contentchange(1)");
  v->on_document_complete(v->get_document());
  v->do_idle();
  EXPECT_EQ(v->take_log(), "complete(1) load(1)");
}

TEST(ViewLoading, LoadUrlTakesWhatIsServedAtOnce) {
  tool::handle<logging_loader_view> v(new logging_loader_view());
  // The data is served during the call, so the document is there without a do_idle.
  EXPECT_TRUE(v->load_url("data:text/html,<p>x</p><p>y</p>"));
  ASSERT_TRUE(v->get_document());
  EXPECT_EQ(v->get_document()->child_count(), 2);
  // Nothing served: no document, and the old one stays.
  html::document* d = v->get_document();
  EXPECT_FALSE(v->load_url("unknown-scheme:nothing"));
  EXPECT_EQ(v->get_document(), d);
}

TEST(ViewLoading, BytesThatAreNoMarkupStillGiveADocument) {
  // The lengths are explicit where the text holds zero bytes, since a string built from a plain
  // literal would end at the first one.
  const std::string inputs[] = {std::string("\xFF\xFE\x00\xD8", 4), std::string("\x00<\x00p\x00>", 6), "\x01\x02\r\r\n<",
                                "</p></html><<<", std::string(1, '\0')};
  for (const std::string& bytes : inputs) {
    tool::handle<logging_loader_view> v(new logging_loader_view());
    EXPECT_TRUE(load_markup_bytes(v.ptr(), bytes));
    EXPECT_TRUE(v->get_document()) << bytes.size();
    v->do_idle();
    // Destroying the view must also let go of a document built from such input.
    v->on_destroy();
    EXPECT_EQ(v->get_document(), nullptr);
  }
}

}  // namespace
