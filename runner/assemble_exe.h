// The packager: a packaged application is a copy of the runner (the template) with the
// application's archive appended, then its length and the marker of the appended-archive
// trailer; on the way, the copy may get the application's icon and version texts.
#pragma once

#include <cstdint>

#include "tool/text/slice.h"
#include "tool/value/value.h"

namespace trovex {

enum assemble_answer : int32_t {
  assembled = 0,              // written, and the resource step ran with all it was given
  assembled_as_template = 1,  // written, with no resource step asked, or one that was not applied
  input_unreadable = -1,      // the template or the archive could not be opened and mapped
  output_not_created = -2,    // the output could not be created (or is one of the inputs)
  output_short = -3,          // a write to the output fell short; the output is incomplete
};

// Options: an object (a map, or a script object as a script passes it) read by name as
// update_exe_resources does; any other value asks for no resource step.
int32_t assemble_exe(tool::wchars template_path, tool::wchars archive_path, tool::wchars output_path,
                     const tool::value& options);

}  // namespace trovex
