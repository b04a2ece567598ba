// Shaping a run a word at a time: a page repeats its words far more than its runs, so each
// distinct word (and each run of spaces) is shaped once per face, script, language and features
// on a thread and its glyphs are reused wherever it comes again. Only runs whose result cannot
// differ take this way: horizontal, left to right, in a script shaped glyph by glyph (Latin,
// Greek, Cyrillic, Common), with features over the whole run, in a face whose space glyph takes
// part in no substitution or positioning (nothing reaches across a space), or is only kerned and
// not with the characters beside the run's spaces. A new word whose characters only kerning
// touches, none kerned with its neighbour, is put together from them.
#pragma once

struct hb_buffer_t;

namespace winapi::dwrite {

struct shaping_request;

// Fills the empty buffer with the run's glyphs and positions, logical order, as shaping it
// whole would; false, the buffer left empty, where the run may not be shaped word by word (see
// above) or a space of the run kerns with its neighbour.
bool shape_by_words(const shaping_request& request, hb_buffer_t* out);

// The thread's count of words shaped (not taken from its store), and emptying its store.
unsigned shaped_word_count();
void forget_shaped_words();

}  // namespace winapi::dwrite
