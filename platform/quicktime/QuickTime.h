#pragma once

// The movie toolbox subset: handles, offscreen worlds, movies and sound converters. A module that uses it
// links the client library, which loads the runtime (libmovietoolbox.so) at InitializeQTML; without the
// runtime every call fails cleanly.

#include "quicktime/MacMemory.h"
#include "quicktime/MacTypes.h"
#include "quicktime/Movies.h"
#include "quicktime/QDOffscreen.h"
#include "quicktime/Sound.h"
