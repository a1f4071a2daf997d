// The components that the module lists through its primary object. The
// module's composition root (Module.cpp at the plug-in's top) says which
// they are, so that the frame knows none of them.
#pragma once

#include <cstdint>

#include <wexa/component.h>

int32_t ModuleComponentCount();
// Component iIndex without a reference of its own; null out of range.
IAudioComponent* ModuleComponent(int32_t iIndex);
