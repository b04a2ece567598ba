// Whether a compiled @media condition holds for a document shown in a view, re-evaluated
// only when the document's media variables changed since it was last asked.
#pragma once

namespace tool::eval {
class conduit;
}

namespace html {

class document;
class view;

bool media_condition_holds(view* v, document* d, tool::eval::conduit* condition);

}  // namespace html
