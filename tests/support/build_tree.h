// Paths of files that the build unpacks into the build tree for the tests, known to this
// library only, like the source tree's.
#pragma once

#include <string>

// The path of a file of the CSS tokenizer's conformance corpus, e.g. "index.cjs".
std::string css_tokenizer_corpus_path(const std::string& relative);

// The colour-layer test font the build makes: U+E000 a red layer and one in the text colour,
// U+E001 a blue layer, "A" a plain block (platform/windows/fixtures/make_colr_font.py).
std::string colr_test_font_path();

// A media fixture the build makes (winapi/dshow/fixtures/make_media.sh), e.g. "h264.mp4".
std::string media_fixture_path(const std::string& name);

// A sound fixture the build makes (xdomjs/modules/fixtures/make_sounds.sh), e.g. "tone.wav".
std::string sound_fixture_path(const std::string& name);

// The packager velko-pack, which the build puts beside the runner.
std::string velko_pack_path();
