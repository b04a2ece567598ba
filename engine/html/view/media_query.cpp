#include "html/view/media_query.h"

#include "html/dom/document.h"
#include "html/view/view.h"
#include "tool/containers/array.h"
#include "tool/eval/conduit.h"
#include "tool/eval/errors.h"
#include "tool/eval/machine.h"
#include "tool/eval/operators.h"

namespace html {

namespace {

// The truth of one query's own program; a program that fails holds nothing.
bool run_query(tool::eval::conduit* query, media_eval_env* env) {
  try {
    tool::eval::vm::machine m(query, env, nullptr);
    return tool::eval::is_true(m.run());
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

bool eval_media_query(view* v, document* d, tool::eval::conduit* query) {
  if (!d) return false;
  int32_t version = d->media_version();
  if (query->media_version == version) return false;
  tool::handle<media_eval_env> env(new media_eval_env(v, d));
  // Along the chain while each query holds; a query already current for this version holds
  // its own chain's answer. Then each takes the answer of the rest of the chain.
  tool::array<tool::eval::conduit*> chain;
  for (tool::eval::conduit* q = query; q; q = q->next.ptr()) {
    bool current = q->media_version == version;
    if (!current) {
      q->media_version = version;
      q->cached_result = run_query(q, env.ptr());
    }
    chain.push(q);
    if (current || !q->cached_result) break;
  }
  for (size_t i = chain.length() - 1; i-- > 0;)
    chain[i]->cached_result = chain[i]->cached_result && chain[i + 1]->cached_result;
  return true;
}

}  // namespace html
