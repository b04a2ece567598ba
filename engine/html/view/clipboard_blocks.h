// The global memory blocks of the clipboard and of drag and drop. Blocks from other programs are
// read within their size (GlobalSize) only, and DIB headers are checked before any pixel is
// read; blocks written here are moveable, and owned by the caller until handed over.
#pragma once

#include <windows.h>

#include "gool/bitmap.h"
#include "tool/containers/array.h"
#include "tool/text/string.h"

namespace html::clipboard {

// The largest side of a picture taken from a block.
inline constexpr int max_picture_side = 16384;
// Offset of the first file name in a FILEGROUPDESCRIPTORW (after the count and the
// descriptor's fields before its name), and the size of one holding a single descriptor.
inline constexpr size_t descriptor_name_offset = 76;
inline constexpr size_t file_group_descriptor_size = 596;
inline constexpr size_t descriptor_name_chars = 260;

// Text up to its first zero, at most the block; false when the block cannot be locked.
bool read_wide_block(HGLOBAL block, tool::ustring& out);
bool read_narrow_block(HGLOBAL block, tool::array<uint8_t>& out);
bool read_bytes_block(HGLOBAL block, tool::array<uint8_t>& out);
// The paths of a CF_HDROP block, each as long as it is.
tool::array<tool::ustring> read_file_list(HGLOBAL drop);
// The first file name of a FILEGROUPDESCRIPTORW block; empty when there is none.
tool::ustring read_descriptor_name(HGLOBAL block);
// A packed DIB (CF_DIB) as a bitmap: a 32-bit one copied (bottom-up rows flipped), any other
// drawn through StretchDIBits. Null for a header it refuses: sizes, planes, bit counts and
// palettes that do not fit the block, heights of INT_MIN, sides above max_picture_side.
tool::handle<gool::bitmap> read_dib(HGLOBAL block);

HGLOBAL bytes_block(tool::bytes bytes);
// The text and a zero.
HGLOBAL wide_text_block(tool::wchars text);
// The text in the system's ANSI code page and a zero.
HGLOBAL ansi_text_block(tool::wchars text);
// A DROPFILES list of wide paths; "file:" URLs become paths (escapes decoded), with
// backslashes.
HGLOBAL file_list_block(tool::slice<tool::ustring> paths);
// A FILEGROUPDESCRIPTORW of one descriptor with the name (cut to fit).
HGLOBAL file_descriptor_block(tool::wchars name);
// A packed top-down 32-bit DIB of the bitmap, in straight colour; null for an empty bitmap or
// one over max_picture_side.
HGLOBAL bitmap_to_dib(gool::bitmap& bitmap);

}  // namespace html::clipboard
