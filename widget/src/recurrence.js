/*
 * kalo-calendar-recurrence: repeating events for the kalo-calendar widget, in a file of its own so
 * that a page without them loads nothing more. A page that has one includes it right after
 * kalo-calendar.min.js; for events the page could not know of (a feed's), the widget loads it
 * from beside its own script when it meets one.
 *
 * An event with `rrule` (an RRULE value) and `exdate` (dates 'YYYY-MM-DD' left out) is a series:
 * its `date` gives the first occurrence and every occurrence's length. This file extends the
 * calendar's class ($.fn.kaloCalendar.Constructor): it takes the series over where the calendar
 * would show them once (`repeat_`), adds their occurrences to each day's events (`eventsOn_`),
 * the words of its rule under an occurrence's name (`renderEvent_`) and a note to a day's list
 * when a series has more occurrences in the month than are shown (`renderEventList_`). An
 * occurrence reads as the series' event with days and times of its own, and names through
 * `series_` what "add to calendar" writes: the series with its RRULE and EXDATE (`rules_`).
 *
 * Occurrences are worked out per month when a month is first needed and kept for the months
 * shown last; at most MONTH_LIMIT per series and month.
 */
import { civilDate, dayNumber, daysInMonth, parseDateText } from './dates.js';
import { sortDay } from './events.js';
import { extend } from './extend.js';
import { icsTime } from './ics.js';
import { element } from './render.js';
import { expandRule, parseRule } from './rrule.js';
import { cappedNote, describeRule } from './rule-words.js';

const $ = window.jQuery;
const DAY = 86400;
const MONTH_LIMIT = 1000;
// Months whose occurrences are kept, the last shown.
const KEPT_MONTHS = 24;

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

class Series {
  constructor(calendar, event) {
    this.event_ = event;
    this.rule_ = parseRule(event.source_.rrule, event.start_, event.startSeconds_);
    this.excluded_ = excludedDays(event.source_.exdate);
    const series = this;
    let words;
    // What every occurrence inherits: the event, the words of its rule and its file's lines.
    this.occurrence_ = Object.create(event, {
      words_: {
        get: () => {
          if (words === undefined) {
            words = series.rule_ ? describeRule(series.rule_, event.start_, calendar.lang_, calendar.texts_) : '';
          }
          return words;
        }
      },
      rules_: { get: () => series.icsLines_() }
    });
    this.occurrence_.series_ = this.occurrence_;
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
    out.times_ = out.times_.filter((time) => !this.excluded_.has(Math.floor(time / DAY)));
    return out;
  }

  // An occurrence starting at `time`, as long as the event.
  at_(time) {
    const event = this.event_;
    const occurrence = Object.create(this.occurrence_);
    const day = Math.floor(time / DAY);
    occurrence.start_ = day;
    occurrence.end_ = day + event.end_ - event.start_;
    const seconds = time - day * DAY;
    if (event.startSeconds_ !== null && seconds !== event.startSeconds_) {
      // a rule of hours, minutes or seconds: times of their own
      occurrence.startSeconds_ = seconds;
      occurrence.startTime_ = clock(seconds);
      if (event.endSeconds_ !== null) {
        const end = time + (event.end_ - event.start_) * DAY + event.endSeconds_ - event.startSeconds_;
        occurrence.end_ = Math.floor(end / DAY);
        occurrence.endSeconds_ = end - occurrence.end_ * DAY;
        occurrence.endTime_ = clock(occurrence.endSeconds_);
      }
    }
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
class Repeats {
  constructor(calendar) {
    this.calendar_ = calendar;
    this.series_ = [];
    this.months_ = new Map();
  }

  add_(event) {
    this.series_.push(new Series(this.calendar_, event));
    this.months_.clear();
  }

  on_(day) {
    return this.month_(day).days_.get(day) || [];
  }

  note_(day) {
    const calendar = this.calendar_;
    return this.month_(day).capped_.map((name) => cappedNote(calendar.lang_, name, MONTH_LIMIT)).join(' ');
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

  expand_(year, monthIndex) {
    const first = dayNumber(year, monthIndex, 1);
    const last = first + daysInMonth(year, monthIndex) - 1;
    const month = { days_: new Map(), capped_: [] };
    for (const series of this.series_) {
      const event = series.event_;
      // Occurrences that begin before the month and run into it count too.
      const found = series.shown_(first - (event.end_ - event.start_), last);
      if (found.capped_) {
        month.capped_.push(event.name_);
      }
      for (const time of found.times_) {
        const occurrence = series.at_(time);
        for (let day = Math.max(first, occurrence.start_); day <= Math.min(last, occurrence.end_); day++) {
          const list = month.days_.get(day);
          if (list) {
            list.push(occurrence);
          } else {
            month.days_.set(day, [occurrence]);
          }
        }
      }
    }
    return month;
  }
}

const plugin = $ && $.fn && $.fn.kaloCalendar;
if (plugin && !plugin.recurrence) {
  const base = plugin.Constructor.prototype;
  const { setEvents_, eventsOn_, renderEvent_, renderEventList_ } = base;
  extend(base, {
    repeat_(event) {
      (this.repeats_ = this.repeats_ || new Repeats(this)).add_(event);
      return true;
    },
    setEvents_(list) {
      this.repeats_ = null;
      setEvents_.call(this, list);
    },
    eventsOn_(day) {
      const list = eventsOn_.call(this, day);
      return this.repeats_ ? sortDay(list.concat(this.repeats_.on_(day)), day) : list;
    },
    renderEvent_(event, index) {
      const item = renderEvent_.call(this, event, index);
      if (event.words_) {
        item.querySelector('.event-info').append(element('p', 'event-repeat', null, event.words_));
      }
      return item;
    },
    renderEventList_() {
      renderEventList_.call(this);
      const note = this.repeats_ && this.repeats_.note_(this.selected_);
      if (note) {
        this.parts_.list_.prepend(element('p', 'event-empty', null, note));
      }
    }
  });
  plugin.recurrence = true; // the class is extended once, whichever way the file came
  // Calendars built before this file came show their series once: they take their events again.
  $('.kalo-calendar').each(function () {
    const calendar = $.data(this, 'kaloCalendar');
    if (calendar && calendar.events_.some((event) => event.source_.rrule)) {
      calendar.removeEvents([]);
    }
  });
}
