#pragma once

// Header-only; for test programs that link the parameters library.

#include "params/ParamList.h"

namespace brevalon::test
{

// Clears every change flag of every parameter in the list, so a test sees only the flags that
// what it does next sets.
inline void clearAllFlags (const ParamList& parameters)
{
    for (int i = 0; i < parameters.getCount(); ++i)
        parameters.getParameterAt (i)->testAndClearChangeFlags (Parameter::allFlags);
}

} // namespace brevalon::test
