// A document in a view that serves URLs from a table and records the debug output it receives,
// with the document's script context: what script-context tests run in.
#pragma once

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "html/dom/document.h"
#include "html/markup/request.h"
#include "html/view/debug_sink.h"
#include "html/view/view.h"
#include "xdomjs/runtime/context.h"
#include "xdomjs/runtime/xview.h"

namespace script_test {

struct debug_line {
  int source;
  int severity;
  std::string text;
};

class recording_sink : public html::view_debug_output {
public:
  std::vector<debug_line> lines;
  void output(int source, int severity, tool::wchars text) override;
  // The texts joined, each line as it came.
  std::string all() const;
};

class serving_view : public qjs::xview {
public:
  serving_view();
  std::map<std::string, std::string> sources;
  // URL prefixes served from folders: the rest of the URL is a file path below the folder.
  std::map<std::string, std::string> folders;
  std::vector<std::string> served;
  tool::handle<recording_sink> sink;
  html::document* shown = nullptr;

  html::document* get_document() const override { return shown ? shown : qjs::xview::get_document(); }
  // Counted instead of done: the view has no windows.
  void move_child_windows() override { ++child_window_moves; }
  void start_space_notifications() override { ++space_notification_starts; }
  int child_window_moves = 0;
  int space_notification_starts = 0;
  // The children-changed reports the view received, by element.
  void request_element_refresh(html::element* e, int kind) override { ++refreshes[e]; }
  std::map<const html::element*, int> refreshes;
  bool serve_request(html::request* r) override;
  bool read_source(const std::string& url, std::string& out) const;
};

// A view with a parsed document and its script context; the context is released at the end.
// The document goes into the given view when there is one.
class scripted_page {
public:
  explicit scripted_page(const std::string& markup, const char* url = "http://app/page.htm",
                         serving_view* host = nullptr);
  ~scripted_page();

  // Evaluates a global script named after the page and answers its result as text (the
  // error's text when it threw).
  std::string eval(const char* source);
  // Runs every script element of the document in order, as the ready pass does.
  void run_scripts();

  std::string url;
  tool::handle<serving_view> view;
  tool::handle<html::document> doc;
  qjs::context* ctx = nullptr;
  // Keeps the context past the release of its engine context.
  tool::handle<qjs::context> held;
  JSContext* js() const { return ctx->engine_context(); }
};

// An expression and the text of its result.
struct eval_case {
  const char* source;
  const char* expected;
};
// Evaluates each case on the page, naming the source of a case that fails.
void expect_evals(scripted_page& page, std::initializer_list<eval_case> cases);

}  // namespace script_test
