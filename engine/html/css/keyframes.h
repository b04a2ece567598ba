// A @keyframes definition: a named animation timeline of frames, each a position from 0 to 1
// and a declaration group; frames written in one selector list share their group.
#pragma once

#include <cstdint>

#include "tool/containers/array.h"
#include "tool/resource.h"
#include "tool/text/string.h"
#include "tool/value/value.h"

namespace html {

class keyframe_group : public tool::resource {
public:
  struct declaration {
    uint32_t property = 0;
    tool::array<tool::value> values;
  };
  tool::chars get_type_name() const override { return tool::chars("html.keyframe_group"); }

  tool::array<declaration> declarations;
};

class keyframes : public tool::resource {
public:
  struct frame {
    float position = 0;
    tool::handle<keyframe_group> group;
  };
  tool::chars get_type_name() const override { return tool::chars("html.keyframes"); }

  tool::ustring name;
  tool::array<frame> frames;
};

}  // namespace html
