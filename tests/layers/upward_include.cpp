// Must not build: built as the gauge is built, it sees the gauge's own
// headers and those below, but not motion's, which sit above the gauge.
// The test that builds it passes only on the missing motion header.

#include "gauge/geometry.h"
#include "motion/wide_pen.h"
