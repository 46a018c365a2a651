/*
 * Registers the test components, so that CreateBauteil makes them by class name.
 */
#include "TestParts.h"

#include "core/Registry.h"

KEL_REGISTER_CLASS(TTestAnd);
KEL_REGISTER_CLASS(TTestBlock);
KEL_REGISTER_CLASS(TTestOptions);
