// Strengths of constraints and edit variables. Every strength below `required` is the weight of
// its constraint's error in one objective; a required constraint always holds.
#pragma once

namespace kiwi::strength {

// The solver's own required strength: 1000 strong + 1000 medium + 1000 weak units.
inline constexpr double required = 1001001000.0;

// Clipped to 0 .. required; a value that is not a number stays one (the solver refuses it).
inline double clip(double value) { return value < 0.0 ? 0.0 : value > required ? required : value; }

}  // namespace kiwi::strength
