// Events: cleaned up once, ordered within a day, and their time line in the list.
import { civilDate, parseDateText } from './dates.js';
import { extend } from './extend.js';

// Link schemes an event may carry; any other (javascript:, data:, ...) could run script.
const SAFE_SCHEME = /^(https?|mailto|tel)$/i;

export function eventText(value) {
  return typeof value === 'string' ? value : typeof value === 'number' ? String(value) : '';
}

// Whether the page may follow a link: http, https, mailto, tel or one without a scheme. The
// scheme is read as the browser reads it, without leading blanks and controls and without tabs
// and line breaks.
export function isSafeLink(url) {
  if (url === undefined || url === null || typeof url === 'number') {
    return true;
  }
  if (typeof url !== 'string') {
    return false; // an object would be followed as whatever its text is
  }
  const scheme = /^([a-z][a-z\d+.-]*):/i.exec(url.replace(/[\t\n\r]/g, '').replace(/^[\0- ]+/, ''));
  return !scheme || SAFE_SCHEME.test(scheme[1]);
}

// One cleaned-up event, or null when it has no usable start date. An event whose link could run
// script is handed out as a copy without it.
export function cleanEvent(source, seq) {
  if (!source || typeof source !== 'object') {
    return null;
  }
  const date = source.date;
  const start = parseDateText(Array.isArray(date) ? date[0] : date);
  if (!start) {
    return null;
  }
  let end = Array.isArray(date) ? parseDateText(date[1]) : null;
  // An end before the start is ignored: the event shows on its start day. Days weigh more than
  // a day's seconds, and a day without a time counts from its midnight here: an end so ignored
  // would have shown as the start day alike.
  if (end && end.day_ * 1e5 + end.seconds_ < start.day_ * 1e5 + start.seconds_) {
    end = null;
  }
  return {
    source_: isSafeLink(source.url) ? source : extend({}, source, { url: '' }),
    seq_: seq,
    name_: eventText(source.name),
    color_: eventText(source.color),
    start_: start.day_,
    end_: end ? end.day_ : start.day_,
    startSeconds_: start.seconds_,
    endSeconds_: end ? end.seconds_ : null,
    startTime_: start.time_,
    endTime_: end ? end.time_ : null
  };
}

// A cleaned-up event on other days and at other times (an occurrence of a repeating event):
// the same properties in the same order, so that the two read alike and fast.
export function movedEvent(event, start, end, startSeconds, endSeconds, startTime, endTime) {
  return {
    source_: event.source_,
    seq_: event.seq_,
    name_: event.name_,
    color_: event.color_,
    start_: start,
    end_: end,
    startSeconds_: startSeconds,
    endSeconds_: endSeconds,
    startTime_: startTime,
    endTime_: endTime
  };
}

// Order of a day's list: entries running on from an earlier day, then all-day entries, then by
// start time; in the given order where these are equal.
export const dayKey = (event, day) =>
  (event.start_ < day ? -2 : event.startSeconds_ === null ? -1 : event.startSeconds_);

export const sortDay = (list, day) => list.sort((a, b) => dayKey(a, day) - dayKey(b, day) || a.seq_ - b.seq_);

// The time line of an entry in the list.
export function formatWhen(texts, dates, event) {
  if (event.end_ !== event.start_) {
    const years = civilDate(event.start_).year_ !== civilDate(event.end_).year_;
    const part = (day, time) => dates.short_(day, years) + (time ? ' ' + time : '');
    return part(event.start_, event.startTime_) + ' – ' + part(event.end_, event.endTime_);
  }
  if (event.startTime_ && event.endTime_) {
    return event.startTime_ + ' – ' + event.endTime_;
  }
  return event.startTime_ || texts.allDay;
}
