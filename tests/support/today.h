// A test's own "today", for its lifetime.
#pragma once

#include "core/today.h"

class CTodayIs
{
public:
    explicit CTodayIs(const CDay& day) { SetToday(day); }
    ~CTodayIs() { ResetToday(); }
    CTodayIs(const CTodayIs&) = delete;
    CTodayIs& operator=(const CTodayIs&) = delete;
};
