#include "graphkit/Graphkit.h"

#include "graphkit/Resource.h"

void GraphkitStartup()
{
    // As an extension library: the strings join the program's resource chain.
    UGraphkitResources::Join();
}

void GraphkitShutdown()
{
    UGraphkitResources::Leave();
}

namespace
{
__attribute__((constructor(104))) void GraphkitLoad()
{
    GraphkitStartup();
}
__attribute__((destructor(104))) void GraphkitUnload()
{
    GraphkitShutdown();
}
} // namespace
