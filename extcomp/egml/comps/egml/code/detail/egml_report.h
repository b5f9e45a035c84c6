#pragma once
// Report helpers of the eGML sources: each source file names itself in a constant
// reportSource, and every check sets the location just before it reports.

#include "extcomp/egml/comps/egml/code/egml.h"

#define EGML_ASSERT(condition, ...)                                                                \
    (eGML_SetLocation(reportSource, __LINE__), eGML_Assert((condition), __VA_ARGS__))
#define EGML_ERROR(...) (eGML_SetLocation(reportSource, __LINE__), eGML_Error(__VA_ARGS__))
