// The days of a calendar's events three ways, for comparing a subscription file with the
// calendar it was made from: as the widget shows the page's events (widget/src's own modules),
// as ical.js reads the file, and as libical does (tests/output/libical-days.cpp, in the build's bin
// folder). Each gives a sorted list of "YYYY-MM-DD NAME", one per day an event covers in the
// window, so two events alike on one day are listed twice.
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import ICAL from 'ical.js';
import { dayNumber } from '../../widget/src/dates.js';
import { cleanEvent } from '../../widget/src/events.js';
import { LANGUAGES, languageOf } from '../../widget/src/languages.js';
import { Repeats } from '../../widget/src/repeats.js';

const here = path.dirname(fileURLToPath(import.meta.url));
const binaryDir = process.env.KALO_BINARY_DIR || path.resolve(here, '../../build');

const dayText = (number) => new Date(number * 864e5).toISOString().slice(0, 10);
const compact = (text) => text.replace(/-/g, '');
const dayOf = (time) => dayNumber(time.year, time.month - 1, time.day);
const dayOfText = (text) => dayNumber(Number(text.slice(0, 4)), Number(text.slice(5, 7)) - 1, Number(text.slice(8, 10)));

// The `events` array a published page's initialisation script gives the widget: the script's own
// literal, or the JSON line that the page's PHP printed.
export function pageEvents(html) {
  const start = html.indexOf('var events = [') + 'var events = '.length;
  const line = html.slice(start, html.indexOf('\n', start)).trim();
  if (line !== '[') {
    return JSON.parse(line.replace(/;$/, ''));
  }
  return new Function('return ' + html.slice(start, html.indexOf('\n   ];', start) + 5))();
}

// The days the widget shows the events on, from day `first` to `last` (YYYY-MM-DD).
export function widgetDays(events, first, last) {
  const from = dayOfText(first);
  const to = dayOfText(last);
  const repeats = new Repeats(languageOf('en', LANGUAGES));
  const days = [];
  events.forEach((source, i) => {
    const event = cleanEvent(source, i);
    if (!event) {
      return;
    }
    if (source.rrule) {
      repeats.add_(event);
      return;
    }
    for (let day = Math.max(from, event.start_); day <= Math.min(to, event.end_); day++) {
      days.push(dayText(day) + ' ' + event.name_);
    }
  });
  for (let day = from; day <= to; day++) {
    repeats.on_(day).forEach((o) => days.push(dayText(day) + ' ' + o.name_));
  }
  return days.sort();
}

// The days ical.js gives the file's events: each occurrence from its start to the moment before
// its end (its start's day when it has none), those in the window.
export function icalDays(text, first, last) {
  const calendar = new ICAL.Component(ICAL.parse(text));
  const windowEnd = ICAL.Time.fromDateString(last);
  windowEnd.adjust(1, 0, 0, 0);
  const days = [];
  for (const vevent of calendar.getAllSubcomponents('vevent')) {
    const event = new ICAL.Event(vevent);
    const add = (start, end) => {
      const startDay = dayOf(start);
      let stopDay = startDay;
      if (end.compare(start) > 0) {
        const stop = end.clone();
        if (stop.isDate) {
          stop.adjust(-1, 0, 0, 0);
        } else {
          stop.adjust(0, 0, 0, -1);
        }
        stopDay = dayOf(stop);
      }
      for (let day = startDay; day <= stopDay; day++) {
        if (dayText(day) >= first && dayText(day) <= last) {
          days.push(dayText(day) + ' ' + event.summary);
        }
      }
    };
    if (event.isRecurring()) {
      const iterator = event.iterator();
      for (let next = iterator.next(); next && next.compare(windowEnd) < 0; next = iterator.next()) {
        const details = event.getOccurrenceDetails(next);
        add(details.startDate, details.endDate);
      }
    } else {
      add(event.startDate, event.endDate || event.startDate);
    }
  }
  return days.sort();
}

// The days libical gives the file's events, and the faults it marks in the file.
export function libicalDays(file, first, last) {
  const out = execFileSync(path.join(binaryDir, 'bin/libical-days'), [file, compact(first), compact(last)],
    { encoding: 'utf8' });
  const lines = out.split('\n').filter((line) => line);
  return {
    days: lines.filter((line) => !line.startsWith('error:')).sort(),
    errors: lines.filter((line) => line.startsWith('error:'))
  };
}

// The UID of each event of a file by its SUMMARY (events alike keep the last).
export function uidsOf(text) {
  const calendar = new ICAL.Component(ICAL.parse(text));
  const uids = {};
  calendar.getAllSubcomponents('vevent').forEach((v) => {
    uids[v.getFirstPropertyValue('summary')] = v.getFirstPropertyValue('uid');
  });
  return uids;
}
