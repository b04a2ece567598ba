// The pivoting rules: the primal simplex that minimises an objective over a feasible tableau, the
// dual simplex that restores feasibility after suggested values moved, and the choice of the row
// that gives way when a constraint's marker must become basic to be removed.
#pragma once

#include "tableau.h"

namespace kiwi::detail {

void optimize(tableau& t, row& objective);
void dual_optimize(tableau& t);
// The basic symbol of the row to pivot `marker` into; none when no row holds it.
symbol marker_leaving_row(tableau& t, symbol marker);

}  // namespace kiwi::detail
