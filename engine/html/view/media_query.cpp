#include "html/view/media_query.h"

#include "html/dom/document.h"
#include "html/view/view.h"
#include "tool/containers/array.h"
#include "tool/eval/compiler.h"
#include "tool/eval/conduit.h"
#include "tool/eval/errors.h"
#include "tool/eval/machine.h"
#include "tool/eval/operators.h"

namespace html {

namespace {

// The truth of one query's own program; a program that fails holds nothing. A feature the
// environment does not know is the common failure (a sheet's queries for other media), so it
// is answered without an exception.
bool run_query(tool::eval::conduit* query, media_eval_env* env) {
  try {
    tool::eval::vm::machine m(query, env, nullptr);
    tool::value result;
    return m.try_run(result) && tool::eval::is_true(result);
  } catch (const tool::eval::eval_runtime_error&) {
    return false;
  }
}

}  // namespace

media_eval_env::media_eval_env(view* v, document* d) : view_(v), document_(d) {}

bool media_eval_env::get_variable(tool::wchars name, tool::value& out) {
  if (name == tool::wchars(u"all")) {
    out = tool::value::make_bool(true);
    return true;
  }
  return document_ && document_->resolve_variable(name, out);
}

bool eval_media_query(view* v, document* d, tool::eval::conduit* query, bool& result) {
  result = false;
  if (!d) return false;
  int32_t uid = d->uid();
  int32_t version = d->media_version();
  if (query->cached_result_for(uid, version, result)) return false;
  tool::handle<media_eval_env> env(new media_eval_env(v, d));
  // Along the chain while each query holds and has no result for this document and version;
  // then, from the end back, each caches its own truth and the rest of the chain's.
  struct step {
    tool::eval::conduit* query;
    bool holds;
  };
  tool::array<step> chain;
  bool rest = true;
  for (tool::eval::conduit* q = query; q; q = q->next.ptr()) {
    bool cached = false;
    if (q->cached_result_for(uid, version, cached)) {
      rest = cached;
      break;
    }
    chain.push(step{q, run_query(q, env.ptr())});
    if (!chain.last().holds) break;
  }
  for (size_t i = chain.length(); i-- > 0;) {
    rest = chain[i].holds && rest;
    chain[i].query->cache_result(uid, version, rest);
  }
  result = rest;
  return true;
}

bool media_text_holds(view* v, document* d, tool::wchars media, tool::chars source, int line) {
  if (media.empty()) return true;
  tool::handle<tool::eval::conduit> condition(new tool::eval::conduit());
  tool::eval::compiler compiler(*condition, source, line, nullptr);
  tool::wchars rest = media;
  compiler.compile_expression_list(rest);
  if (compiler.error() || !rest.empty()) return true;
  if (!v) return true;
  bool holds = false;
  eval_media_query(v, d, condition.ptr(), holds);
  return holds;
}

}  // namespace html
