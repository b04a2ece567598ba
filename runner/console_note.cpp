#include "runner/console_note.h"

#include "tool/debug_output.h"

namespace trovex {
namespace {

// Past the sources the sink names, so that the line carries no source prefix.
constexpr unsigned runner_source = 4;

}  // namespace

void console_note(note_kind kind, tool::wchars text) { tool::debug_output_text(runner_source, unsigned(kind), text); }

}  // namespace trovex
