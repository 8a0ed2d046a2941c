// Recurrence rules (RFC 5545 RRULE values): the times a rule gives from an event's first
// occurrence, computed for one window of days at a time, never for all time.
//
// Times are wall-clock times without a zone, as the calendar shows them: a time is one number,
// day * 86400 + seconds into the day (0 for an event without a time). ical.js reads every rule
// and expands those that need its full reading of RFC 5545; the plain ones (every N days, weeks
// on some weekdays, months or years, with COUNT, UNTIL and WKST) are worked out by arithmetic on
// day numbers, which gives the same times and is fast enough for a thousand series per month.
import ICAL from 'ical.js';
import { civilDate, dayNumber, daysInMonth, weekday } from './dates.js';

const DAY = 86400;
export const WEEKDAYS = ['SU', 'MO', 'TU', 'WE', 'TH', 'FR', 'SA'];
// Steps a rule may take for one window: ical.js steps are slow (microseconds each), arithmetic
// steps cheap. A rule that needs more (every second from long ago, a huge COUNT) is cut off there.
const ICAL_STEPS = 20000;
const PLAIN_STEPS = 200000;
// Parts that the arithmetic expansion covers besides FREQ, INTERVAL, COUNT, UNTIL and WKST.
const PLAIN_FREQUENCIES = { DAILY: 1, WEEKLY: 1, MONTHLY: 1, YEARLY: 1 };
// Sub-daily frequencies in seconds, for moving a start forward by whole intervals.
const UNIT_SECONDS = { SECONDLY: 1, MINUTELY: 60, HOURLY: 3600 };

// A rule's parts as ical.js keeps them, every value a list.
function partList(recur, name) {
  const value = recur.parts[name];
  return value === undefined ? null : [].concat(value);
}

// The rule of `text` for an event starting on `day` at `seconds` (null: all day), or null when
// the rule cannot be expanded as written: not a rule, a frequency ical.js does not know, values
// out of range, or a calendar scale other than the Gregorian (RFC 7529's RSCALE and SKIP).
export function parseRule(text, day, seconds) {
  if (typeof text !== 'string') {
    return null;
  }
  const source = text.trim().replace(/^RRULE:/i, '');
  const skip = /(?:^|;)SKIP=([^;]*)/i.exec(source);
  const scale = /(?:^|;)RSCALE=([^;]*)/i.exec(source);
  if ((scale && !/^GREGORIAN$/i.test(scale[1])) || (skip && !/^OMIT$/i.test(skip[1]))) {
    return null;
  }
  let recur;
  try {
    recur = ICAL.Recur.fromString(source);
  } catch {
    return null;
  }
  if (!recur.freq) {
    return null;
  }
  const allDay = seconds === null || seconds === undefined;
  const rule = {
    text_: source,
    recur_: recur,
    freq_: recur.freq,
    interval_: Math.max(1, recur.interval | 0),
    count_: recur.count,
    wkst_: recur.wkst - 1, // ical.js counts Sunday as 1
    allDay_: allDay,
    first_: day * DAY + (allDay ? 0 : seconds),
    until_: Infinity
  };
  // UNTIL is read as a wall-clock time like the event's (its "Z", if any, dropped); a date ends
  // with its day, so that "until 31 December" includes that day whatever the event's time.
  if (recur.until) {
    const u = recur.until;
    const untilDay = dayNumber(u.year, u.month - 1, u.day);
    rule.until_ = untilDay * DAY + (allDay ? 0 : u.isDate ? DAY - 1 : u.hour * 3600 + u.minute * 60 + u.second);
    recur.until = timeOf(rule.until_, allDay);
  }
  const byDay = partList(recur, 'BYDAY');
  const others = Object.keys(recur.parts).filter((name) => name !== 'BYDAY');
  if (PLAIN_FREQUENCIES[rule.freq_] && !others.length &&
      (!byDay || ((rule.freq_ === 'WEEKLY' || rule.freq_ === 'DAILY') && byDay.every((d) => WEEKDAYS.includes(d))))) {
    rule.days_ = byDay && byDay.map((d) => WEEKDAYS.indexOf(d));
  } else {
    // ical.js checks the parts against the frequency when it starts; a rule it refuses is no rule.
    try {
      recur.iterator(timeOf(rule.first_, allDay));
    } catch {
      return null;
    }
  }
  return rule;
}

// An ical.js time of a wall-clock time, without a zone.
function timeOf(time, isDate) {
  const day = Math.floor(time / DAY);
  const civil = civilDate(day);
  const seconds = time - day * DAY;
  return new ICAL.Time({
    year: civil.year_, month: civil.month_ + 1, day: civil.day_,
    hour: Math.floor(seconds / 3600), minute: Math.floor(seconds / 60) % 60, second: seconds % 60,
    isDate: isDate
  });
}

// The rule's times from day `from` to day `to` (both included), in order, at most `limit` of them:
// { times_, capped_ }, capped_ when the rule has more in the window than `limit` or needed more
// steps than it may take to reach them.
export function expandRule(rule, from, to, limit) {
  const out = { times_: [], capped_: false };
  const start = from * DAY;
  const end = (to + 1) * DAY;
  const add = (time) => {
    if (time >= start) {
      if (out.times_.length === limit) {
        out.capped_ = true;
        return false;
      }
      out.times_.push(time);
    }
    return true;
  };
  if (rule.days_ !== undefined) {
    expandPlain(rule, from, end, add, out);
  } else {
    expandWithIcal(rule, start, end, add, out);
  }
  return out;
}

// Every N days, N weeks on some weekdays, N months on the first day's date or N years on it.
// The periods are numbered from the first; without COUNT the expansion starts at the period of
// the window, with COUNT it counts from the first.
function expandPlain(rule, from, end, add, out) {
  const n = rule.interval_;
  const first = Math.floor(rule.first_ / DAY);
  const clock = rule.first_ - first * DAY;
  const date = civilDate(first);
  const months = date.year_ * 12 + date.month_;
  const shown = civilDate(from);
  // The days of period p, in order (some may lie before the first day or not exist).
  let periodDays;
  let period = 0;
  if (rule.freq_ === 'DAILY') {
    periodDays = (p) => {
      const day = first + p * n;
      return !rule.days_ || rule.days_.includes(weekday(day)) ? [day] : [];
    };
    period = Math.ceil((from - first) / n);
  } else if (rule.freq_ === 'WEEKLY') {
    const weekStart = first - ((weekday(first) - rule.wkst_ + 7) % 7);
    const offsets = (rule.days_ || [weekday(first)]).map((d) => (d - rule.wkst_ + 7) % 7).sort((a, b) => a - b);
    periodDays = (p) => offsets.map((offset) => weekStart + p * 7 * n + offset);
    period = Math.floor((from - weekStart) / (7 * n));
  } else {
    const yearly = rule.freq_ === 'YEARLY';
    periodDays = (p) => {
      const month = months + p * n * (yearly ? 12 : 1);
      const year = Math.floor(month / 12);
      return date.day_ <= daysInMonth(year, month - year * 12) ? [dayNumber(year, month - year * 12, date.day_)] : [];
    };
    period = Math.floor((yearly ? shown.year_ - date.year_ : shown.year_ * 12 + shown.month_ - months) / n);
  }
  let count = 0;
  if (rule.count_ || period < 0) {
    period = 0;
  }
  for (let steps = 0; ; period++) {
    if (++steps > PLAIN_STEPS) {
      out.capped_ = true;
      return;
    }
    for (const day of periodDays(period)) {
      const time = day * DAY + clock;
      if (time < rule.first_) {
        continue;
      }
      if (time >= end || time > rule.until_ || (rule.count_ && count++ >= rule.count_) || !add(time)) {
        return;
      }
    }
  }
}

// Any rule, through ical.js's iterator. Without COUNT, a rule of a frequency up to MONTHLY starts
// from a later first time, a whole number of its intervals on and before the window, as long as
// none of its parts could make ical.js step differently from there (BYMONTH, BYWEEKNO and
// BYYEARDAY move its months and weeks). That first time may be no occurrence: it lies before the
// window and is left out with the others there.
function expandWithIcal(rule, start, end, add, out) {
  let first = rule.first_;
  const n = rule.interval_;
  const parts = rule.recur_.parts;
  if (!rule.count_ && !parts.BYMONTH && !parts.BYWEEKNO && !parts.BYYEARDAY && start > first) {
    first = movedStart(rule, start - first, n);
  }
  const iterator = rule.recur_.iterator(timeOf(first, rule.allDay_));
  for (let steps = 0; ; steps++) {
    if (steps === ICAL_STEPS) {
      out.capped_ = true;
      return;
    }
    const next = iterator.next();
    if (!next) {
      return;
    }
    const time = dayNumber(next.year, next.month - 1, next.day) * DAY +
      (rule.allDay_ ? 0 : next.hour * 3600 + next.minute * 60 + next.second);
    if (time >= end || time > rule.until_ || !add(time)) {
      return;
    }
  }
}

// The first time moved on by whole intervals to one interval or more before the window, which
// begins `ahead` seconds after the first time.
function movedStart(rule, ahead, n) {
  const first = rule.first_;
  const unit = UNIT_SECONDS[rule.freq_];
  if (unit) {
    return first + Math.max(0, Math.floor(ahead / (unit * n)) - 1) * unit * n;
  }
  const days = { DAILY: 1, WEEKLY: 7 }[rule.freq_];
  if (days) {
    return first + Math.max(0, Math.floor(ahead / (DAY * days * n)) - 1) * days * n * DAY;
  }
  if (rule.freq_ !== 'MONTHLY') {
    return first;
  }
  // Months keep the first day's date, so the move goes only to a month that has it.
  const day = Math.floor(first / DAY);
  const date = civilDate(day);
  for (let k = Math.floor(ahead / (DAY * 31 * n)) - 1; k > 0; k--) {
    const month = date.year_ * 12 + date.month_ + k * n;
    const year = Math.floor(month / 12);
    if (date.day_ <= daysInMonth(year, month - year * 12)) {
      return dayNumber(year, month - year * 12, date.day_) * DAY + (first - day * DAY);
    }
  }
  return first;
}
