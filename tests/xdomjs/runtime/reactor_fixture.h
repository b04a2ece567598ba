// A document loaded through a script view (laid out, its scripts run, ready) for the reactor's
// tests, with the reactor's calls of support/reactor_calls.h on its global object and two of
// its own (el is an element object or the id of an element):
//   tree(el)                   el's children in the notation of dom_test::describe
//   kids(el)                   an array of el's child nodes' script objects
#pragma once

#include <initializer_list>
#include <map>
#include <string>

#include "xdomjs/script_view_fixture.h"

namespace reactor_test {

class reactor_page {
public:
  explicit reactor_page(const std::string& body, std::map<std::string, std::string> sources = {});
  ~reactor_page();

  // The result's text, or the error's name and message.
  std::string eval(const char* source);
  // Lays the document out and runs what was posted (mounts, re-renders, callbacks) until
  // nothing more is.
  void settle();
  // The children of the element with that id in the notation of dom_test::describe.
  std::string tree(const char* id);
  html::element* at(const char* id);
  html::document* doc() const { return view->get_document(); }
  JSContext* js() const;
  // The debug output's text so far, emptied.
  std::string reported();

  tool::handle<script_test::serving_view> view;
};

// Evaluates each case on the page, naming the source of a case that fails.
void expect_evals(reactor_page& page, std::initializer_list<script_test::eval_case> cases);

}  // namespace reactor_test
