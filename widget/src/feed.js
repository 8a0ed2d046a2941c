// iCalendar feeds (RFC 5545) as the calendar's events: the feed's bytes unfolded and decoded,
// its VEVENTs read one by one with ical.js (one that cannot be read is left out, the others
// stay), and each made an event object of the calendar's own kind, in the calendar's zone.
//
// The calendar's zone is the feed's X-WR-TIMEZONE, else the zone of its first event with one,
// else the visitor's. A time with a TZID or in UTC is shown as the calendar's zone's clock reads
// then; a floating time and a date stay as written. A series (RRULE) is expanded by the widget's
// engine in its own zone, so that it keeps its time of day there across daylight saving time;
// when that is not the calendar's zone, each occurrence is moved to the calendar's (`shift_`).
// EXDATE and the RECURRENCE-ID of the VEVENTs that replace an occurrence leave out their days;
// RDATE adds occurrences of the series' length; STATUS:CANCELLED is not shown.
import ICAL from 'ical.js';
import { instantOf, wallAt, zoneName } from './zones.js';

const DAY = 86400;

// The feed's text from its bytes: lines unfolded before they are decoded, so that a character
// whose UTF-8 bytes a fold split is whole again; a byte-order mark dropped.
export function decodeFeed(bytes) {
  const out = new Uint8Array(bytes.length);
  let length = 0;
  let from = 0;
  for (let lf = bytes.indexOf(10); lf >= 0; lf = bytes.indexOf(10, lf + 1)) {
    const next = bytes[lf + 1];
    if (next === 32 || next === 9) {
      const end = bytes[lf - 1] === 13 ? lf - 1 : lf;
      out.set(bytes.subarray(from, end), length);
      length += end - from;
      from = lf + 2;
    }
  }
  out.set(bytes.subarray(from), length);
  length += bytes.length - from;
  return new TextDecoder().decode(out.subarray(0, length));
}

// The feed's VEVENT blocks, each a text; null when the text is no iCalendar (a login page).
// `whole_` tells whether it ends as a calendar does, `header_` is what comes before the first.
export function splitFeed(text) {
  if (!/^\s*BEGIN:VCALENDAR\s*$/im.test(text.slice(0, 4096))) {
    return null;
  }
  const blocks = [];
  let whole = /^END:VCALENDAR\s*$/im.test(text.slice(-4096));
  const first = text.indexOf('\nBEGIN:VEVENT');
  for (let begin = first; begin >= 0; begin = text.indexOf('\nBEGIN:VEVENT', begin + 1)) {
    const end = text.indexOf('\nEND:VEVENT', begin);
    if (end < 0) {
      whole = false;
      break;
    }
    blocks.push(text.slice(begin + 1, end + 11));
  }
  return { blocks_: blocks, whole_: whole, header_: first < 0 ? text : text.slice(0, first) };
}

// The calendar's zone: the feed's X-WR-TIMEZONE, else the zone of the first event that has one
// Intl knows (not UTC), else the visitor's.
export function feedZone(feed, text, visitor) {
  const named = /^X-WR-TIMEZONE[^:\r\n]*:(.*?)\r?$/im.exec(feed.header_);
  let zone = named ? zoneName(named[1]) : '';
  const tzid = /^DTSTART;(?:[^:\r\n]*;)?TZID=("?)([^":;\r\n]*)\1[;:]/gim;
  for (let match = tzid.exec(text); !zone && match; match = tzid.exec(text)) {
    zone = zoneName(match[2]);
  }
  return zone || visitor;
}

// One VEVENT block as an ical.js component, or null. A block whose RRULE ical.js refuses is read
// without it, so that the event shows once.
export function readBlock(block) {
  for (const text of [block, block.replace(/^RRULE[;:].*$/gim, '')]) {
    try {
      const component = new ICAL.Component(ICAL.parse(text));
      // ical.js reads a value when it is first asked for
      return component.name === 'vevent' && component.getFirstPropertyValue('dtstart') ? component : null;
    } catch {
      // read again without its rule, or left out
    }
  }
  return null;
}

// A time of a property's value: { wall_ (seconds, as its clock reads), date_, zone_ } with zone_
// 'UTC', an IANA name, or '' for a floating time, a date or a TZID Intl does not know.
function timeOf(value, tzid) {
  const time = value && value.start ? value.start : value; // a period's start
  const zone = time.isDate ? '' : time.zone && time.zone.tzid === 'UTC' && !tzid ? 'UTC' : tzid ? zoneName(tzid) : '';
  return {
    wall_: Date.UTC(time.year, time.month - 1, time.day, time.hour, time.minute, time.second) / 1000,
    date_: time.isDate,
    zone_: zone
  };
}

const propertyTimes = (component, name) => component.getAllProperties(name).flatMap((property) =>
  property.getValues().map((value) => timeOf(value, property.getParameter('tzid'))));

// A time as the clock of `zone` reads it ('' : the time as written).
const wallIn = (time, zone) => (!zone || !time.zone_ || time.zone_ === zone ? time.wall_
  : wallAt(instantOf(time.wall_, time.zone_), zone));

const dateText = (wall) => new Date(wall * 1000).toISOString().slice(0, 10);
const timeText = (wall) => new Date(wall * 1000).toISOString().slice(0, 19).replace('T', ' ');

// The widget's `date` of an event from `start` to `end` (wall-clock seconds of one zone): days,
// the last one before an all-day event's exclusive end; or times, an end at midnight the end of
// the day before.
function dateOf(start, end, allDay) {
  if (allDay) {
    const last = end > start ? end - DAY : start;
    return last > start ? [dateText(start), dateText(last)] : dateText(start);
  }
  if (end <= start) {
    return timeText(start);
  }
  return [timeText(start), end % DAY ? timeText(end) : dateText(end - DAY)];
}

// What ical.js gives as a text, or undefined.
function textOf(component, name) {
  const value = component.getFirstPropertyValue(name);
  return value === null || value === undefined ? undefined : String(value);
}

// The length of an event in seconds of its start's clock: DTEND less DTSTART, else DURATION, else
// a day for a date and none for a time.
function lengthOf(component, start) {
  const endProperty = component.getFirstProperty('dtend');
  if (endProperty) {
    const end = timeOf(endProperty.getFirstValue(), endProperty.getParameter('tzid'));
    return Math.max(0, wallIn(end, start.zone_) - start.wall_);
  }
  const duration = component.getFirstPropertyValue('duration');
  return duration ? Math.max(0, duration.toSeconds()) : start.date_ ? DAY : 0;
}

// The events of VEVENTs (ical.js components) in the calendar's zone: { events_ (objects for the
// widget), left_ (how many VEVENTs could not be read) }. A VEVENT with a value ical.js cannot
// read is left out. The VEVENTs that replace occurrences of a series come with it.
export function feedEvents(read, zone) {
  let components = read;
  // The VEVENTs that replace an occurrence of a series, by UID.
  const replacing = new Map();
  let left = 0;
  // Each VEVENT, or none where one of its values cannot be read.
  const each = (work) => components.forEach((component) => {
    try {
      work(component);
    } catch {
      left++;
      components = components.filter((other) => other !== component);
    }
  });
  each((component) => {
    const id = component.getFirstProperty('recurrence-id');
    if (id) {
      const uid = textOf(component, 'uid');
      replacing.set(uid, (replacing.get(uid) || []).concat(timeOf(id.getFirstValue(), id.getParameter('tzid'))));
    }
  });
  const events = [];
  each((component) => {
    if (/^cancelled$/i.test(textOf(component, 'status') || '')) {
      return;
    }
    const property = component.getFirstProperty('dtstart');
    const start = timeOf(property.getFirstValue(), property.getParameter('tzid'));
    const length = lengthOf(component, start);
    const base = {
      id: textOf(component, 'uid'),
      name: textOf(component, 'summary') || '',
      color: textOf(component, 'color'),
      url: textOf(component, 'url'),
      description: textOf(component, 'description'),
      location: textOf(component, 'location')
    };
    // One event at `time` (of its own zone), as long as this one.
    const once = (time) => {
      const shown = wallIn(time, zone);
      const end = wallIn({ wall_: time.wall_ + length, date_: time.date_, zone_: time.zone_ }, zone);
      events.push(Object.assign({}, base, { date: dateOf(shown, Math.max(end, shown), time.date_) }));
    };
    // The series' own zone (or the calendar's when its times float), in which days are counted.
    const own = start.zone_ || zone;
    const rule = component.getFirstPropertyValue('rrule');
    if (!rule || component.hasProperty('recurrence-id')) {
      once(start);
      propertyTimes(component, 'rdate').forEach(once);
      return;
    }
    const text = rule.toString().replace(/(^|;)UNTIL=([^;]*Z)/i, (all, lead) => {
      const until = timeOf(rule.until, null);
      return lead + 'UNTIL=' + (start.date_ ? dateText(until.wall_) : timeText(wallIn(until, own)))
        .replace(/[-:]/g, '').replace(' ', 'T');
    });
    const excluded = propertyTimes(component, 'exdate').concat(replacing.get(base.id) || [])
      .map((time) => dateText(wallIn(time, own)));
    const series = Object.assign({}, base, {
      date: dateOf(start.wall_, start.wall_ + length, start.date_),
      rrule: text,
      exdate: excluded
    });
    if (start.zone_ && start.zone_ !== zone) {
      series.shift_ = (time) => wallAt(instantOf(time, start.zone_), zone);
    }
    const added = propertyTimes(component, 'rdate').filter((time) => !excluded.includes(dateText(wallIn(time, own))));
    events.push(series);
    added.forEach(once);
  });
  return { events_: events, left_: left };
}

// Whether a VEVENT block must be read with the first round: one of a series or with RDATE,
// one that replaces an occurrence, or one that starts from day `from` to `to` (YYYYMMDD) or has
// no start that a glance can read.
function firstRound(block, from, to) {
  if (/^(RRULE|RDATE|RECURRENCE-ID)[;:]/m.test(block)) {
    return true;
  }
  const start = /^DTSTART[^:\r\n]*:(\d{8})/m.exec(block);
  return !start || (start[1] >= from && start[1] <= to);
}

// A feed's text read into the calendar's events, its VEVENTs `slice` milliseconds at a time,
// between which the page goes on, so that a feed of 100,000 keeps it responsive. The events go
// to `add` (with the calendar's zone) in two rounds: first those of the VEVENTs that may show from day `from` to `to`
// (YYYYMMDD, the months the calendar shows first), then the others. Returns { zone_ (the
// calendar's zone), left_ (the VEVENTs left out, and one for a feed cut short) }, or null when
// the text is no iCalendar.
export async function readFeed(text, visitor, add, { slice = Infinity, from = '0', to = '9' } = {}) {
  const feed = splitFeed(text);
  if (!feed) {
    return null;
  }
  const zone = feedZone(feed, text, visitor);
  let left = feed.whole_ ? 0 : 1;
  let until = performance.now() + slice;
  const round = async (blocks) => {
    const components = [];
    for (const block of blocks) {
      if (performance.now() > until) {
        await new Promise((resolve) => setTimeout(resolve));
        until = performance.now() + slice;
      }
      const component = readBlock(block);
      if (component) {
        components.push(component);
      }
    }
    const read = feedEvents(components, zone);
    left += blocks.length - components.length + read.left_;
    add(read.events_, zone);
  };
  const rounds = [[], []];
  feed.blocks_.forEach((block) => rounds[firstRound(block, from, to) ? 0 : 1].push(block));
  await round(rounds[0]);
  await round(rounds[1]);
  return { zone_: zone, left_: left };
}
