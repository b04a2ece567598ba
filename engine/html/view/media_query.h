// Evaluating compiled media queries: a query is a program of the expression language, run
// against the media variables of a view and document, and cached in its conduit until the
// document's media version changes.
#pragma once

#include "tool/object.h"
#include "tool/resource.h"
#include "tool/text/slice.h"

namespace tool::eval {
class conduit;
}

namespace html {

class document;
class view;

// What a media query's names mean: "all" is true, any other name is a variable of the document
// (its provider's, then the view's media variables). Calls are not handled (window-level
// behaviors will answer them).
class media_eval_env : public tool::object {
public:
  media_eval_env(view* v, document* d);
  bool get_global(tool::wchars name, tool::value& out) override { return get_variable(name, out); }
  bool get_variable(tool::wchars name, tool::value& out) override;

private:
  tool::handle<view> view_;
  tool::handle<document> document_;
};

// Brings the query's result for the document up to date: it is evaluated, with its chained
// queries (each must hold too), when the document or its media version differs from those of
// the result cached, and the answer is true; otherwise the cached result stands and the answer
// is false. Either way result is the query's truth for the document.
bool eval_media_query(view* v, document* d, tool::eval::conduit* query, bool& result);

// Whether a media condition written in an attribute holds for the document in the view: empty
// text, text that does not compile and a missing view all hold. Source and line name the text
// in compile errors.
bool media_text_holds(view* v, document* d, tool::wchars media, tool::chars source, int line);

}  // namespace html
