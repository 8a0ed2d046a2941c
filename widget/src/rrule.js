// Recurrence rules (RFC 5545 RRULE values): the times a rule gives from an event's first
// occurrence, worked out for one window of days at a time, never for all time.
//
// Times are wall-clock times without a zone, as the calendar shows them: a time is one number,
// day * 86400 + seconds into the day (0 for an event without a time). ical.js reads and checks
// every rule. The expansion follows RFC 5545's order period by period (the year, month, week,
// day, hour, minute or second of each interval): the BYxxx parts expand or limit the period's
// candidates, BYSETPOS picks among them, and those before the first occurrence, after UNTIL or
// past COUNT are dropped. It is arithmetic on day numbers rather than ical.js's iterator, which
// gets BYSETPOS, week numbers, ordinal weekdays of a year and negative month days of daily rules
// wrong, may search without end for a day that never comes (FREQ=DAILY;BYMONTH=2;BYMONTHDAY=30)
// and takes microseconds a step.
import ICAL from 'ical.js';
import { civilDate, dayNumber, daysInMonth, weekday } from './dates.js';

const DAY = 86400;
export const WEEKDAYS = ['SU', 'MO', 'TU', 'WE', 'TH', 'FR', 'SA'];
// Periods a window may look at, each a handful of arithmetic: a rule that needs more to reach
// the window (every second from long ago with COUNT) is cut off there.
const STEPS = 200000;
// Seconds of a period of each frequency below a day.
const UNIT = { SECONDLY: 1, MINUTELY: 60, HOURLY: 3600 };
const LEVEL = { SECONDLY: 0, MINUTELY: 1, HOURLY: 2, DAILY: 3, WEEKLY: 4, MONTHLY: 5, YEARLY: 6 };

// A rule's part as a sorted list without repeats, or null.
function numbers(recur, name) {
  const value = recur.parts[name];
  return value === undefined ? null : Array.from(new Set([].concat(value))).sort((a, b) => a - b);
}

// BYDAY's entries as { n, day }: n the place in the month or year (0 for every such weekday).
function weekdays(recur) {
  const value = recur.parts.BYDAY;
  if (value === undefined) {
    return null;
  }
  return Array.from(new Set([].concat(value))).map((entry) => {
    const match = /^([+-]?\d*)([A-Z]{2})$/.exec(entry);
    return { n: +match[1] || 0, day: WEEKDAYS.indexOf(match[2]) };
  });
}

// The rule of `text` for an event starting on `day` at `seconds` (null: all day), or null when
// the rule cannot be expanded as written: not a rule, a frequency or values ical.js does not
// take, parts the frequency may not have, or a calendar scale other than the Gregorian (RFC
// 7529's RSCALE and SKIP).
export function parseRule(text, day, seconds) {
  if (typeof text !== 'string') {
    return null;
  }
  // Its names and values are in any case (RFC 5545 3.2), ical.js takes upper case.
  const source = text.trim().toUpperCase().replace(/^RRULE:/, '');
  const skip = /(?:^|;)SKIP=([^;]*)/.exec(source);
  const scale = /(?:^|;)RSCALE=([^;]*)/.exec(source);
  if ((scale && scale[1] !== 'GREGORIAN') || (skip && skip[1] !== 'OMIT')) {
    return null;
  }
  let recur;
  try {
    recur = ICAL.Recur.fromString(source);
  } catch {
    return null;
  }
  const level = LEVEL[recur.freq];
  if (level === undefined) {
    return null;
  }
  const allDay = seconds === null || seconds === undefined;
  const byDay = weekdays(recur);
  const rule = {
    text_: source,
    recur_: recur,
    freq_: recur.freq,
    interval_: Math.max(1, recur.interval | 0),
    count_: recur.count,
    wkst_: recur.wkst - 1, // ical.js counts Sunday as 1
    allDay_: allDay,
    first_: day * DAY + (allDay ? 0 : seconds),
    until_: Infinity,
    second_: numbers(recur, 'BYSECOND'),
    minute_: numbers(recur, 'BYMINUTE'),
    hour_: numbers(recur, 'BYHOUR'),
    day_: byDay,
    monthDay_: numbers(recur, 'BYMONTHDAY'),
    yearDay_: numbers(recur, 'BYYEARDAY'),
    week_: numbers(recur, 'BYWEEKNO'),
    month_: numbers(recur, 'BYMONTH'),
    position_: numbers(recur, 'BYSETPOS')
  };
  // What RFC 5545 does not allow: places of weekdays but in a month or year, month days in a
  // week, year days in a day, week or month, week numbers but in a year.
  if ((byDay && byDay.some((d) => d.n) && level < LEVEL.MONTHLY) ||
      (rule.monthDay_ && level === LEVEL.WEEKLY) ||
      (rule.yearDay_ && level >= LEVEL.DAILY && level <= LEVEL.MONTHLY) ||
      (rule.week_ && level !== LEVEL.YEARLY)) {
    return null;
  }
  // UNTIL is read as a wall-clock time like the event's (its "Z", if any, dropped); a date ends
  // with its day, so that "until 31 December" includes that day whatever the event's time.
  if (recur.until) {
    const u = recur.until;
    const untilDay = dayNumber(u.year, u.month - 1, u.day);
    rule.until_ = untilDay * DAY + (allDay ? 0 : u.isDate ? DAY - 1 : u.hour * 3600 + u.minute * 60 + u.second);
  }
  impliedParts(rule, day, allDay ? 0 : seconds);
  // Worked out once: whether the day parts limit the frequency's days, the times of each day of a
  // rule of a day or longer, and the days of a week from its WKST.
  rule.limited_ = Boolean((rule.month_ && level < LEVEL.YEARLY) || (rule.yearDay_ && level < LEVEL.DAILY) ||
    (rule.monthDay_ && level < LEVEL.WEEKLY) ||
    (rule.day_ && (level < LEVEL.WEEKLY || ((rule.monthDay_ || rule.yearDay_) && level > LEVEL.WEEKLY))));
  rule.times_ = level < LEVEL.DAILY ? null : clockTimes(rule.hour_, rule.minute_, rule.second_);
  rule.weekDays_ = rule.day_ && rule.day_.map((d) => (d.day - rule.wkst_ + 7) % 7).sort((a, b) => a - b);
  return rule;
}

// What the rule leaves to the first occurrence (RFC 5545: "derived from DTSTART"): the time of
// day (an all-day event has none, whatever BYHOUR says), the weekday of a weekly rule or of the
// weeks of a yearly one, the day of a monthly one, and the day and month of a yearly one (as
// libical reads it, the month also for month days without BYMONTH).
function impliedParts(rule, day, seconds) {
  const level = LEVEL[rule.freq_];
  const date = civilDate(day);
  if (rule.allDay_) {
    rule.second_ = rule.minute_ = rule.hour_ = [0];
  } else {
    rule.second_ = rule.second_ || (level > LEVEL.SECONDLY ? [seconds % 60] : null);
    rule.minute_ = rule.minute_ || (level > LEVEL.MINUTELY ? [Math.floor(seconds / 60) % 60] : null);
    rule.hour_ = rule.hour_ || (level > LEVEL.HOURLY ? [Math.floor(seconds / 3600)] : null);
  }
  if ((level === LEVEL.WEEKLY || rule.week_) && !rule.day_) {
    rule.day_ = [{ n: 0, day: weekday(day) }];
  }
  const dayGiven = rule.day_ || rule.monthDay_ || rule.yearDay_;
  if (level === LEVEL.MONTHLY && !dayGiven) {
    rule.monthDay_ = [date.day_];
  }
  if (level === LEVEL.YEARLY) {
    // The month too when the days are month days (or none): BYDAY alone counts in the year.
    if (!rule.month_ && !rule.yearDay_ && !rule.week_ && (rule.monthDay_ || !rule.day_)) {
      rule.month_ = [date.month_ + 1];
    }
    if (!dayGiven) {
      rule.monthDay_ = [date.day_];
    }
  }
}

// The rule's times from day `from` to day `to` (both included), in order, at most `limit` of them:
// { times_, capped_, steps_ }, capped_ when the rule has more in the window than `limit` or needed
// more steps than it may take to reach them; steps_ the periods it looked at.
export function expandRule(rule, from, to, limit) {
  const out = { times_: [], capped_: false, steps_: 0 };
  const start = from * DAY;
  const end = (to + 1) * DAY;
  let count = 0;
  // false once nothing more can come
  const add = (time) => {
    if (time >= end || time > rule.until_ || (rule.count_ && count++ >= rule.count_)) {
      return false;
    }
    if (time >= start) {
      if (out.times_.length === limit) {
        out.capped_ = true;
        return false;
      }
      out.times_.push(time);
    }
    return true;
  };
  if (rule.count_ !== null && rule.count_ < 1) {
    return out;
  }
  expandPeriods(rule, rule.count_ ? rule.first_ : Math.max(rule.first_, start), Math.min(end, rule.until_ + 1), add, out);
  return out;
}

// Does `day` fit the day parts that limit the rule's frequency? BYMONTH below a month, BYYEARDAY
// and BYMONTHDAY below a week, BYDAY below a week and, beside BYMONTHDAY or BYYEARDAY, in a month
// or year (a place counted in the month, or in the year of a yearly rule without BYMONTH).
function dayFits(rule, day) {
  if (!rule.limited_) {
    return true;
  }
  const level = LEVEL[rule.freq_];
  const date = civilDate(day);
  if (rule.month_ && level < LEVEL.YEARLY && !rule.month_.includes(date.month_ + 1)) {
    return false;
  }
  if (rule.yearDay_ && level < LEVEL.DAILY) {
    const length = dayNumber(date.year_ + 1, 0, 1) - dayNumber(date.year_, 0, 1);
    const index = day - dayNumber(date.year_, 0, 1) + 1;
    if (!rule.yearDay_.some((d) => d === index || d === index - length - 1)) {
      return false;
    }
  }
  if (rule.monthDay_ && level < LEVEL.WEEKLY) {
    const length = daysInMonth(date.year_, date.month_);
    if (!rule.monthDay_.some((d) => d === date.day_ || d === date.day_ - length - 1)) {
      return false;
    }
  }
  if (rule.day_ && (level < LEVEL.WEEKLY || ((rule.monthDay_ || rule.yearDay_) && level > LEVEL.WEEKLY))) {
    const inYear = level === LEVEL.YEARLY && !rule.month_;
    return rule.day_.some((d) => d.day === weekday(day) && (!d.n || placeOf(day, inYear, d.n)));
  }
  return true;
}

// Is `day` the n-th of its weekday in its month (or year), counted from the end when n < 0?
function placeOf(day, inYear, n) {
  const date = civilDate(day);
  const first = inYear ? dayNumber(date.year_, 0, 1) : dayNumber(date.year_, date.month_, 1);
  const last = inYear ? dayNumber(date.year_ + 1, 0, 1) - 1 : first + daysInMonth(date.year_, date.month_) - 1;
  return n > 0 ? Math.floor((day - first) / 7) + 1 === n : Math.floor((last - day) / 7) + 1 === -n;
}

// The days a monthly or yearly period's day parts expand to within days `first` to `last` (a
// month, or a year of a yearly rule without BYMONTH): its month days, else its weekdays.
function expandDays(rule, first, last, inYear) {
  const length = last - first + 1;
  let days;
  if (rule.monthDay_ && !inYear) {
    days = rule.monthDay_.map((d) => (d > 0 ? first + d - 1 : last + d + 1));
  } else if (rule.yearDay_ && inYear) {
    days = rule.yearDay_.map((d) => (d > 0 ? first + d - 1 : last + d + 1));
  } else if (rule.day_) {
    days = [];
    rule.day_.forEach((d) => {
      const firstOne = first + ((d.day - weekday(first) + 7) % 7);
      if (d.n > 0) {
        days.push(firstOne + (d.n - 1) * 7);
      } else if (d.n < 0) {
        days.push(last - ((weekday(last) - d.day + 7) % 7) + (d.n + 1) * 7);
      } else {
        for (let day = firstOne; day <= last; day += 7) {
          days.push(day);
        }
      }
    });
  } else {
    return [];
  }
  return Array.from(new Set(days)).filter((day) => day >= first && day - first < length && dayFits(rule, day));
}

// The first day of period `p` of a rule of a day or longer.
function periodStart(rule, p, base) {
  const n = rule.interval_;
  switch (rule.freq_) {
    case 'DAILY':
      return base + p * n;
    case 'WEEKLY':
      return base + p * 7 * n;
    case 'MONTHLY':
      return dayNumber(0, base + p * n, 1);
    default:
      return dayNumber(base + p * n, 0, 1);
  }
}

// The days of period `p` (from the first occurrence's period) of a rule of a day or longer.
function periodDays(rule, p, base) {
  const n = rule.interval_;
  switch (rule.freq_) {
    case 'DAILY': {
      const day = base + p * n;
      return dayFits(rule, day) ? [day] : [];
    }
    case 'WEEKLY': {
      const start = base + p * 7 * n;
      const days = rule.weekDays_.map((offset) => start + offset);
      return rule.limited_ ? days.filter((day) => dayFits(rule, day)) : days;
    }
    case 'MONTHLY': {
      const month = base + p * n;
      const year = Math.floor(month / 12);
      const first = dayNumber(year, month - year * 12, 1);
      return expandDays(rule, first, first + daysInMonth(year, month - year * 12) - 1, false);
    }
    default: {
      // The weeks' weekdays; or year days; both limited by the months and month days; else the
      // months' days; else the year's weekdays.
      const year = base + p * n;
      if (rule.week_) {
        return weekDays(rule, year).filter((day) => monthFits(rule, day) && dayFits(rule, day));
      }
      if (rule.yearDay_ || !rule.month_) {
        return expandDays(rule, dayNumber(year, 0, 1), dayNumber(year + 1, 0, 1) - 1, true)
          .filter((day) => monthFits(rule, day));
      }
      return [].concat(...rule.month_.map((m) => {
        const first = dayNumber(year, m - 1, 1);
        return expandDays(rule, first, first + daysInMonth(year, m - 1) - 1, false);
      }));
    }
  }
}

// Do the months and month days of a yearly rule that expands other parts let `day` through?
function monthFits(rule, day) {
  const date = civilDate(day);
  const length = daysInMonth(date.year_, date.month_);
  return (!rule.month_ || rule.month_.includes(date.month_ + 1)) &&
    (!rule.monthDay_ || rule.monthDay_.some((d) => d === date.day_ || d === date.day_ - length - 1));
}

// The weekdays of a year's weeks BYWEEKNO names, counted as ISO 8601 counts them but from WKST:
// week 1 is the first with four days of the year, so it may begin in December and the last week
// end in January.
function weekDays(rule, year) {
  const weekOne = (y) => {
    const fourth = dayNumber(y, 0, 4);
    return fourth - ((weekday(fourth) - rule.wkst_ + 7) % 7);
  };
  const first = weekOne(year);
  const weeks = (weekOne(year + 1) - first) / 7;
  const days = [];
  rule.week_.forEach((w) => {
    if (w <= weeks && w >= -weeks) {
      const start = first + 7 * (w > 0 ? w - 1 : weeks + w);
      rule.day_.forEach((d) => days.push(start + ((d.day - rule.wkst_ + 7) % 7)));
    }
  });
  return Array.from(new Set(days));
}

// Every combination of the lists, a time of day in seconds, in order.
function clockTimes(hours, minutes, seconds) {
  const times = [];
  hours.forEach((h) => minutes.forEach((m) => seconds.forEach((s) => times.push(h * 3600 + m * 60 + s))));
  return times;
}

// The periods from the one holding time `from` to the one holding `end`, each's candidates
// picked by BYSETPOS and handed to `add` in order until it refuses one.
function expandPeriods(rule, from, end, add, out) {
  const n = rule.interval_;
  const firstDay = Math.floor(rule.first_ / DAY);
  const date = civilDate(firstDay);
  const unit = UNIT[rule.freq_];
  const fromDay = Math.floor(from / DAY);
  const shown = civilDate(fromDay);
  // The first occurrence's period, and the period of `from` counted from it.
  let base;
  let period;
  if (unit) {
    base = Math.floor(rule.first_ / unit) * unit;
    period = Math.floor((from - base) / (unit * n));
  } else if (rule.freq_ === 'DAILY') {
    base = firstDay;
    period = Math.floor((fromDay - base) / n);
  } else if (rule.freq_ === 'WEEKLY') {
    base = firstDay - ((weekday(firstDay) - rule.wkst_ + 7) % 7);
    period = Math.floor((fromDay - base) / (7 * n));
  } else if (rule.freq_ === 'MONTHLY') {
    base = date.year_ * 12 + date.month_;
    period = Math.floor((shown.year_ * 12 + shown.month_ - base) / n);
  } else {
    // A year's weeks may begin in the December before it: with BYWEEKNO the year before counts.
    base = date.year_;
    period = Math.floor((shown.year_ - base) / n) - (rule.week_ ? 1 : 0);
  }
  const times = rule.times_;
  for (; ; period++) {
    if (++out.steps_ > STEPS) {
      out.capped_ = true;
      return;
    }
    let candidates;
    if (unit) {
      const start = base + period * unit * n;
      if (start >= end) {
        return;
      }
      const skip = subDayMisfit(rule, start, unit);
      if (skip) {
        // a period of a day, hour or minute that does not fit: on to the first after it
        period = Math.ceil((Math.floor(start / skip) * skip + skip - base) / (unit * n)) - 1;
        continue;
      }
      candidates = subDayTimes(rule, start);
    } else {
      const start = periodStart(rule, period, base);
      if (start * DAY >= end) {
        return;
      }
      // a day of a daily rule: no lists to make (most of a month's occurrences are such)
      if (rule.freq_ === 'DAILY' && !rule.position_) {
        if (dayFits(rule, start)) {
          for (const time of times) {
            if (start * DAY + time >= rule.first_ && !add(start * DAY + time)) {
              return;
            }
          }
        }
        continue;
      }
      candidates = [];
      const days = periodDays(rule, period, base);
      if (days.length > 1) {
        days.sort((a, b) => a - b);
      }
      for (const day of days) {
        for (const time of times) {
          candidates.push(day * DAY + time);
        }
      }
    }
    if (rule.position_) {
      const all = candidates;
      candidates = rule.position_.map((p) => all[p > 0 ? p - 1 : all.length + p])
        .filter((time, i, picked) => time !== undefined && picked.indexOf(time) === i)
        .sort((a, b) => a - b);
    }
    for (const time of candidates) {
      if (time >= rule.first_ && !add(time)) {
        return;
      }
    }
  }
}

// For a period below a day starting at `start`: 0 when it fits the parts that limit it, else the
// length of the span that does not fit (a day, an hour or a minute), to skip at once.
function subDayMisfit(rule, start, unit) {
  const day = Math.floor(start / DAY);
  if (!dayFits(rule, day)) {
    return DAY;
  }
  const seconds = start - day * DAY;
  if (rule.hour_ && !rule.hour_.includes(Math.floor(seconds / 3600))) {
    return 3600;
  }
  if (unit < 3600 && rule.minute_ && !rule.minute_.includes(Math.floor(seconds / 60) % 60)) {
    return 60;
  }
  if (unit === 1 && rule.second_ && !rule.second_.includes(seconds % 60)) {
    return 1;
  }
  return 0;
}

// The candidates of a period below a day: its start, with the minutes and seconds that expand
// an hour and the seconds that expand a minute.
function subDayTimes(rule, start) {
  if (rule.freq_ === 'SECONDLY') {
    return [start];
  }
  const day = Math.floor(start / DAY);
  const seconds = start - day * DAY;
  const hour = [Math.floor(seconds / 3600)];
  const minutes = rule.freq_ === 'HOURLY' ? rule.minute_ : [Math.floor(seconds / 60) % 60];
  return clockTimes(hour, minutes, rule.second_).map((time) => day * DAY + time);
}
