// rlottie, opened by the first animation that loads: a process that shows none never maps it.
// Its C++ members are bound by their symbol names, each taking the object first as members do;
// an animation is unmade by the library's own destructor.
#pragma once

#include <rlottie.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace html::behavior::lottie_library {

struct animation_deleter {
  void operator()(rlottie::Animation* a) const;
};
using animation_ptr = std::unique_ptr<rlottie::Animation, animation_deleter>;

// The size of rlottie's model cache, applied when the library opens (start-up sets 0: the cache
// would keep every model for the process's life).
void set_model_cache_size(size_t size);

// The animation of the JSON, uncached; null when rlottie refuses it or cannot be opened.
animation_ptr load_from_data(const std::string& json, const std::string& key);
double frame_rate(const rlottie::Animation& a);
size_t total_frame(const rlottie::Animation& a);
void size(const rlottie::Animation& a, size_t& width, size_t& height);
size_t frame_at_pos(rlottie::Animation& a, double position);
const rlottie::MarkerList& markers(const rlottie::Animation& a);
// Renders the frame into width x height words, the aspect kept.
void render_sync(rlottie::Animation& a, size_t frame, uint32_t* pixels, size_t width, size_t height);
void set_value(rlottie::Animation& a, rlottie::Property p, const std::string& key_path, rlottie::Color v);
void set_value(rlottie::Animation& a, rlottie::Property p, const std::string& key_path, float v);
void set_value(rlottie::Animation& a, rlottie::Property p, const std::string& key_path, rlottie::Size v);
void set_value(rlottie::Animation& a, rlottie::Property p, const std::string& key_path, rlottie::Point v);

}  // namespace html::behavior::lottie_library
