#include "com/ComLibrary.h"

namespace
{

void ComStartup()
{
    // 1. The count of threads in each model, which class creation consults.
    com::StartApartments();

    // 2. The platform libraries' class-object functions, which they register as they load.
    com::StartClassRegistry();
}

void ComShutdown()
{
    com::StopClassRegistry();
    com::StopApartments();
}

// Before any other initialiser of the library, after every other finaliser.
__attribute__((constructor(101))) void ComLoad()
{
    ComStartup();
}
__attribute__((destructor(101))) void ComUnload()
{
    ComShutdown();
}

} // namespace
