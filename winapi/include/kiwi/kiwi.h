// The constraint kit: variables, expressions, constraints, strengths and the solver.
#pragma once

#include "kiwi/constraint.h"
#include "kiwi/errors.h"
#include "kiwi/expression.h"
#include "kiwi/solver.h"
#include "kiwi/strength.h"
#include "kiwi/variable.h"
