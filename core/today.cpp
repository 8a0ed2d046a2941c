#include "core/today.h"

#include <ctime>
#include <optional>

namespace
{
std::optional<CDay> g_setDay;
}

CDay Today()
{
    if (g_setDay)
        return *g_setDay;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

void SetToday(const CDay& day)
{
    g_setDay = day;
}

void ResetToday()
{
    g_setDay.reset();
}
