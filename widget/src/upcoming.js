// The upcoming events: a calendar's next events from a day on, grouped under their days, and
// how a day and an event are written there (the views file's logic, without the page).
import { civilDate } from './dates.js';
import { eventText } from './events.js';
import { capitalise, DAYS_IN_INTL } from './languages.js';
import { extend } from './extend.js';

// How many days past the last day that holds an event of its own the list looks for the
// occurrences of repeating events: five years.
export const SERIES_DAYS = 1827;

// Events shown at a time, and at most.
export const DEFAULT_COUNT = 10;
export const MAX_COUNT = 100;

// The list's first `count` events from day `from` on, in the order of the days' lists (as
// `eventsOn(day)` gives them): each once, under the day it starts on, and the events that began
// before `from` and still run under `from`. Days after `last` are not looked at. `more_` says
// whether more events follow.
export function upcomingEvents(eventsOn, from, last, count) {
  const groups = [];
  let found = 0;
  for (let day = from; day <= last && found <= count; day++) {
    const list = eventsOn(day).filter((event) => event.start_ === day || (day === from && event.start_ < from));
    if (list.length) {
      const events = list.slice(0, count - found);
      if (events.length) {
        groups.push({ day_: day, events_: events });
      }
      found += list.length;
    }
  }
  return { groups_: groups, more_: found > count };
}

// The last day to look at for a calendar's events (cleaned up, as the calendar keeps them) from
// `from` on: the last day any of them covers, and with repeating events SERIES_DAYS past it.
export function lastDay(events, from, repeats) {
  let last = from;
  events.forEach((event) => {
    last = Math.max(last, event.end_);
  });
  return repeats ? last + SERIES_DAYS : last;
}

// The number of events shown at a time: a whole number 1 to MAX_COUNT, else the default.
export function eventCount(value) {
  const count = Number(value);
  return Number.isInteger(count) && count >= 1 ? Math.min(count, MAX_COUNT) : DEFAULT_COUNT;
}

// The view a calendar of `width` pixels starts with for the option `view`: the list, the month,
// or null while an 'auto' calendar has no width yet. Below AUTO_WIDTH 'auto' takes the list.
export const AUTO_WIDTH = 300;

export function startView(view, width) {
  if (view === 'upcoming') {
    return 'upcoming';
  }
  if (view !== 'auto') {
    return 'month';
  }
  return width > 0 ? (width < AUTO_WIDTH ? 'upcoming' : 'month') : null;
}

// A day's heading in the calendar's language, as the browser's Intl writes a weekday, day and
// month ("Tuesday, January 12", "Dienstag, 12. Januar"), with the year when it is not `year`.
export function dayHeading(lang, day, year) {
  const options = { weekday: 'long', day: 'numeric', month: 'long' };
  if (civilDate(day).year_ !== year) {
    options.year = 'numeric';
  }
  return capitalise(new Intl.DateTimeFormat(lang, extend({}, DAYS_IN_INTL, options))
    .format(new Date(day * 864e5)), lang);
}

// An event's location, where its source gives one.
export const eventLocation = (event) => eventText(event.source_.location).trim();
