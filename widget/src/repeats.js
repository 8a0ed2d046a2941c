// A calendar's series and their occurrences (the recurrence file's engine, without the page).
//
// An event with `rrule` (an RRULE value) and `exdate` (dates 'YYYY-MM-DD' left out) is a series:
// its `date` gives the first occurrence, always one as RFC 5545 counts it, and every
// occurrence's length. Occurrences are worked out per month when a month is first needed and
// kept for the months shown last; at most MONTH_LIMIT per series and month. An occurrence reads
// as the series' event with days and times of its own, and `series_`, its series: `words_` the
// words of its rule, `file_` what "add to calendar" writes (the event with its RRULE and EXDATE
// lines, `rules_`).
import { civilDate, dayNumber, daysInMonth, parseDateText } from './dates.js';
import { dayKey, movedEvent, sortDay } from './events.js';
import { icsTime } from './ics.js';
import { expandRule, parseRule } from './rrule.js';
import { cappedNote, describeRule } from './rule-words.js';

const DAY = 86400;
export const MONTH_LIMIT = 1000;
// Months whose occurrences are kept, the last shown and worked out (with those the calendar
// works out ahead, a month and a year on and back of each shown).
const KEPT_MONTHS = 12;

const clock = (seconds) => {
  const hours = Math.floor(seconds / 3600);
  const minutes = Math.floor(seconds / 60) % 60;
  return (hours < 10 ? '0' : '') + hours + ':' + (minutes < 10 ? '0' : '') + minutes;
};

// The excluded days of an `exdate` value: a list of dates, or one text of dates and commas.
function excludedDays(value) {
  const days = new Set();
  [].concat(value === undefined || value === null ? [] : value).join(',').split(',').forEach((text) => {
    const date = parseDateText(text);
    if (date) {
      days.add(date.day_);
    }
  });
  return days;
}

// The series' rule as the visitor's calendar program reads it: UNTIL of the same type as the
// start (a date for an all-day event, else a time without a zone), as RFC 5545 asks.
function exportedRule(rule) {
  if (rule.until_ === Infinity) {
    return rule.text_;
  }
  const until = Math.floor(rule.until_ / DAY);
  const value = rule.allDay_ ? icsTime(until, 0).slice(0, 8) : icsTime(until, rule.until_ - until * DAY);
  return rule.text_.replace(/(^|;)UNTIL=[^;]*/i, '$1UNTIL=' + value);
}

// One series of a calendar whose language (`lang_`, `texts_`) its words are in.
class Series {
  constructor(calendar, event) {
    this.calendar_ = calendar;
    this.event_ = event;
    this.rule_ = parseRule(event.source_.rrule, event.start_, event.startSeconds_);
    this.excluded_ = excludedDays(event.source_.exdate);
    // A feed's series in a zone other than the calendar's: its times are of its own zone's clock,
    // and this moves each occurrence to the calendar's (feed.js).
    this.shift_ = event.source_.shift_;
    // What "add to calendar" writes: the event, with the lines of its rule.
    const series = this;
    this.file_ = Object.create(event, { rules_: { get: () => series.icsLines_() } });
  }

  // The words of the rule, worked out when first shown.
  get words_() {
    if (this.text_ === undefined) {
      const rule = this.rule_;
      this.text_ = rule ? describeRule(rule, this.event_.start_, this.calendar_.lang_, this.calendar_.texts_) : '';
    }
    return this.text_;
  }

  // The start times from day `from` to `to`, in order, with the event's own first one even where
  // the rule does not give it, as RFC 5545 counts it; `shown_` without the excluded days.
  all_(from, to) {
    const rule = this.rule_;
    const first = this.event_.start_ * DAY + (this.event_.startSeconds_ || 0);
    const out = rule ? expandRule(rule, from, to, MONTH_LIMIT) : { times_: [], capped_: false };
    if (first >= from * DAY && first < (to + 1) * DAY && out.times_[0] !== first) {
      out.times_.unshift(first);
    }
    return out;
  }

  shown_(from, to) {
    const out = this.all_(from, to);
    if (this.excluded_.size) {
      out.times_ = out.times_.filter((time) => !this.excluded_.has(Math.floor(time / DAY)));
    }
    return out;
  }

  // An occurrence starting at `time`, as long as the event, with its series.
  at_(time) {
    const event = this.event_;
    const day = Math.floor(time / DAY);
    const seconds = time - day * DAY;
    let occurrence;
    if (event.startSeconds_ === null || seconds === event.startSeconds_) {
      occurrence = movedEvent(event, day, day + event.end_ - event.start_, event.startSeconds_, event.endSeconds_,
        event.startTime_, event.endTime_);
    } else {
      // a rule of hours, minutes or seconds: times of their own
      let end = day + event.end_ - event.start_;
      let endSeconds = null;
      if (event.endSeconds_ !== null) {
        const last = time + (event.end_ - event.start_) * DAY + event.endSeconds_ - event.startSeconds_;
        end = Math.floor(last / DAY);
        endSeconds = last - end * DAY;
      }
      occurrence = movedEvent(event, day, end, seconds, endSeconds, clock(seconds),
        endSeconds === null ? null : clock(endSeconds));
    }
    occurrence.series_ = this;
    return occurrence;
  }

  // RRULE and EXDATE of the file "add to calendar" writes: the excluded days' occurrences, as
  // dates or as times like the start.
  icsLines_() {
    if (!this.rule_) {
      return [];
    }
    const lines = ['RRULE:' + exportedRule(this.rule_)];
    const excluded = [];
    Array.from(this.excluded_).sort((a, b) => a - b).forEach((day) => {
      this.all_(day, day).times_.forEach((time) => {
        excluded.push(this.rule_.allDay_ ? icsTime(day, 0).slice(0, 8) : icsTime(day, time - day * DAY));
      });
    });
    if (excluded.length) {
      lines.push('EXDATE' + (this.rule_.allDay_ ? ';VALUE=DATE:' : ':') + excluded.join(','));
    }
    return lines;
  }
}

// A calendar's series, and the occurrences of the months it showed: per month, the occurrences
// by day and the names of the series cut off there.
export class Repeats {
  constructor(calendar) {
    this.calendar_ = calendar;
    this.series_ = [];
    this.months_ = new Map();
  }

  add_(event) {
    this.series_.push(new Series(this.calendar_, event));
    this.ordered_ = false;
    this.months_.clear();
  }

  on_(day) {
    return this.month_(day).days_.get(day) || [];
  }

  note_(day) {
    const calendar = this.calendar_;
    return this.month_(day).capped_.map((name) => cappedNote(calendar.lang_, calendar.texts_, name, MONTH_LIMIT)).join(' ');
  }

  month_(day) {
    const date = civilDate(day);
    const key = date.year_ * 12 + date.month_;
    let month = this.months_.get(key);
    if (month) {
      this.months_.delete(key); // kept as the last shown
    } else {
      month = this.expand_(date.year_, date.month_);
      if (this.months_.size === KEPT_MONTHS) {
        this.months_.delete(this.months_.keys().next().value);
      }
    }
    this.months_.set(key, month);
    return month;
  }

  // Each day's occurrences in the order of a day's list (sortDay). The series are taken in the
  // order of their time of day, so that a day's occurrences mostly come in that order; a day
  // whose do not (series of hours, of several days) is sorted.
  expand_(year, monthIndex) {
    const first = dayNumber(year, monthIndex, 1);
    const last = first + daysInMonth(year, monthIndex) - 1;
    const month = { days_: new Map(), capped_: [] };
    if (!this.ordered_) {
      this.series_.sort((a, b) => dayKey(a.event_, a.event_.start_) - dayKey(b.event_, b.event_.start_) ||
        a.event_.seq_ - b.event_.seq_);
      this.ordered_ = true;
    }
    const days = []; // by the day of the month, from 0
    for (const series of this.series_) {
      const event = series.event_;
      // Occurrences that begin before the month and run into it count too, and those that the
      // move to the calendar's zone brings into it (by at most 26 hours).
      const shift = series.shift_;
      const margin = shift ? 2 : 0;
      const found = series.shown_(first - (event.end_ - event.start_) - margin, last + margin);
      if (found.capped_) {
        month.capped_.push(event.name_);
      }
      for (const time of found.times_) {
        const occurrence = series.at_(shift ? shift(time) : time);
        for (let day = Math.max(first, occurrence.start_); day <= Math.min(last, occurrence.end_); day++) {
          (days[day - first] || (days[day - first] = [])).push(occurrence);
        }
      }
    }
    days.forEach((list, i) => {
      const day = first + i;
      let key = dayKey(list[0], day);
      for (let j = 1; j < list.length; j++) {
        const next = dayKey(list[j], day);
        if (next < key || (next === key && list[j].seq_ < list[j - 1].seq_)) {
          sortDay(list, day);
          break;
        }
        key = next;
      }
      month.days_.set(day, list);
    });
    return month;
  }
}
