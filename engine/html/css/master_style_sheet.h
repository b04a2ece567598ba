// The master style sheet: the built-in default styles that every document cascades from, held
// by one process-wide private document. The host may replace it or extend it; users hold the
// bag by a counted handle, so a replaced master lives on until its last user lets go.
#pragma once

#include "tool/resource.h"
#include "tool/text/slice.h"

namespace html {

class document;
class style_bag;

// Parses the built-in "ux-master.css" on first use; an empty bag when the engine carries none.
tool::handle<style_bag> get_master_style_bag();
// The private document that holds the master sheet and its built-in image maps.
tool::handle<document> get_master_document();
// The host's styles (UTF-8): appended to the master's, or in place of them. A new master is
// built beside the current one and then swapped in, so that other threads keep matching
// against the master they hold.
void load_master_styles(tool::bytes utf8, bool append);
// Lets go of the master document, and of what it and the built-in parse hold of the
// application's back end (the fonts of pooled styles, images' renderings); a later request takes
// the built-in sheet again, from the parse the process keeps.
void release_master_document();
// At exit: lets go of the built-in parse too.
void release_builtin_master();

// The built-in sheet read ahead on a worker, outside the locks that requests take, beside the
// program's other start-up work. The thread about to queue the read says so first: from then
// on a request takes the read over while it has not begun and waits for it once it has, and
// that thread's exit waits for it too before the process's objects are torn down (its
// thread-local objects go first). The worker then calls read_master_document_ahead; false, and
// nothing to queue, while the process keeps the built-in parse already.
bool expect_master_document_ahead();
void read_master_document_ahead();

}  // namespace html
