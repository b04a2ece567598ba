// Strengths of constraints and edit variables. Every strength below `required` is the weight of
// its constraint's error in one objective; a required constraint always holds. Grid sizing uses
// fractional strengths below 1; strong, medium and weak are the kit's named levels.
#pragma once

namespace kiwi::strength {

inline constexpr double weak = 1.0;
inline constexpr double medium = 1000.0 * weak;
inline constexpr double strong = 1000.0 * medium;
// The solver's own required strength, 1001001000: a thousand of each named level.
inline constexpr double required = 1000.0 * (strong + medium + weak);

// Clipped to 0 .. required; a value that is not a number stays one (the solver refuses it).
inline double clip(double value) { return value < 0.0 ? 0.0 : value > required ? required : value; }

}  // namespace kiwi::strength
