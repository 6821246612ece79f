#include "wmf/Profile.h"

namespace
{
// Before any other initialiser of the library, after every other finaliser.
__attribute__((constructor(101))) void WmvcoreLoad()
{
    // The system profiles, made once from the table and the encoders FFmpeg has.
    wmf::StartSystemProfiles();
}
__attribute__((destructor(101))) void WmvcoreUnload()
{
    wmf::StopSystemProfiles();
}
} // namespace
