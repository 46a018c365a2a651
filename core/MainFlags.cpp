/*
 * Defines the compiled-project flag, false until the program sets it.
 */
#include "core/MainFlags.h"

bool CompiledMode = false;
