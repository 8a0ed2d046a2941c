/*
 * Holds the one resource module, built from the table on first call.
 */
#include "resources/resource-table.h"

CResourceModule& KaloResourceModule()
{
    static CResourceModule module{KaloResourceTable()};
    return module;
}
