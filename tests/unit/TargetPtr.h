// Owns the first reference on a heap target made by a test, and gives it
// back at the end of scope.
#pragma once

#include <memory>

#include "target/Mp3Tgt.h"

struct STargetDeleter
{
    void operator()(CMp3Tgt* p) const { static_cast<IAggregatable*>(p)->Release(); }
};
using TargetPtr = std::unique_ptr<CMp3Tgt, STargetDeleter>;

// A new target with its first reference taken.
inline TargetPtr AdoptTarget(CMp3Tgt* p)
{
    if (p != nullptr)
        p->InnerAddRef();
    return TargetPtr(p);
}
