// The engine's version: four numbers and the revision, as hosts read them and as text.
#pragma once

#include <cstdint>

namespace tool {

inline constexpr uint32_t engine_version_numbers[] = {5, 0, 3, 15, 11289};
inline constexpr const char* engine_version_text = "5.0.3.15";
inline constexpr const char* engine_revision_text = "11289";

}  // namespace tool
