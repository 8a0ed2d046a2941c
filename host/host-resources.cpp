// The harness carries no resources of its own; the platform's resource chain asks for a table.
#include "platform/resources.h"

std::span<const CResourceEntry> KaloResourceTable()
{
    return {};
}
