// Brings the namespace in for the rest of the file, and so for the files after it in a batch.
#include "metric.h"

using namespace metric;

int first_result() { return rounded(2); }
