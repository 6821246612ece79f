#include "com/ComLibrary.h"

namespace
{

void ComStartup()
{
    // The count of threads in each model, which class creation consults.
    com::StartApartments();
}

void ComShutdown()
{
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
