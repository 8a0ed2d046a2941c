// iCalendar (RFC 5545): the file that "add to calendar" downloads for one event.
import { eventText } from './events.js';

export function icsText(text) {
  return text.replace(/[\\;,]/g, '\\$&').replace(/\r?\n|\r/g, '\\n');
}

// A content line folded after at most 75 octets of UTF-8, never inside a character.
export function icsLine(line) {
  let out = '';
  let octets = 0;
  for (const character of line) {
    const size = Math.ceil(encodeURI(character).length / 3); // each octet as %XX, or as itself
    if (octets + size > 75) {
      out += '\r\n ';
      octets = 1;
    }
    out += character;
    octets += size;
  }
  return out + '\r\n';
}

// A day number and seconds as a time without a zone (20261222T103000), as the calendar shows it.
export function icsTime(day, seconds) {
  return new Date(day * 864e5 + seconds * 1e3).toISOString().replace(/[-:]|\.\d+Z/g, '');
}

// One cleaned-up event as an iCalendar file, stamped `now` (a Date), its UID naming `host`, its
// link as `resolve` makes it absolute: dates for an all-day event, whose end is the day after, as
// the format counts it; else local times, an end day without a time ending when that day does.
export function icsFile(event, now, host, resolve) {
  const start = event.startSeconds_;
  const end = event.endSeconds_;
  const lines = ['BEGIN:VCALENDAR', 'VERSION:2.0', 'PRODID:-//Kalo Calendar//EN',
    'BEGIN:VEVENT',
    'UID:' + icsText(eventText(event.source_.id) || eventText(event.seq_)) + '-' + event.start_ + '@' + host,
    'DTSTAMP:' + icsTime(now / 864e5, 0) + 'Z'];
  if (start === null && end === null) {
    lines.push('DTSTART;VALUE=DATE:' + icsTime(event.start_, 0).slice(0, 8),
      'DTEND;VALUE=DATE:' + icsTime(event.end_ + 1, 0).slice(0, 8));
  } else {
    lines.push('DTSTART:' + icsTime(event.start_, start || 0));
    if (end !== null || event.end_ > event.start_) {
      lines.push('DTEND:' + (end === null ? icsTime(event.end_ + 1, 0) : icsTime(event.end_, end)));
    }
  }
  // a series' RRULE and EXDATE (repeats.js)
  lines.push(...(event.rules_ || []), 'SUMMARY:' + icsText(event.name_));
  const url = eventText(event.source_.url);
  if (url) {
    lines.push('URL:' + resolve(url));
  }
  lines.push('END:VEVENT', 'END:VCALENDAR');
  return lines.map(icsLine).join('');
}
