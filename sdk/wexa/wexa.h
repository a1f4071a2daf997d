// Everything a host needs to drive the module.
#pragma once

#include "aggregatable.h"
#include "audioformat.h"
#include "base.h"
#include "component.h"
#include "exports.h"
#include "extenum.h"
#include "factory.h"
#include "host.h"
#include "info.h"
#include "mp3encset.h"
#include "status.h"
#include "target.h"
#include "urlholder.h"
