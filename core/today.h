// The day the calendar object takes as today: the defaults put the sample events in its month.
#pragma once

struct CDay
{
    int year;
    int month; // 1-12
    int day;   // 1-31
};

/// The local date, or the day SetToday gave.
[[nodiscard]] CDay Today();
/// Makes Today() give `day` until ResetToday(), so that a test does not depend on the clock
/// (a run across midnight at a month's end would otherwise see two months).
void SetToday(const CDay& day);
/// Today() follows the clock again.
void ResetToday();
