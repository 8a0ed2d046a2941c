// The calendar file that kalo-host publish writes beside the page of a calendar that offers a
// subscription: ical.js and libical read it without a fault, its events fall on the days the
// widget shows the page's on (series and left-out days included), and its UIDs stay from one
// publish to the next, but for the one event that changed.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { kaloHost, scratchFile } from '../browser/helper.mjs';
import { icalDays, libicalDays, pageEvents, uidsOf, widgetDays } from './calendar-days.mjs';

const FIRST = '2026-12-01';
const LAST = '2028-12-31';

// Events of every kind the file writes: days, times, an end time alone, a night, series by week,
// month and year with COUNT, UNTIL and left-out days, a rule the widget does not read, a start
// that is no day, two events alike, texts to escape and a name long enough to fold.
const EVENTS = [
  'Opening|2027-01-04||||#3788d8|https://example.com/open?a=1;b=2',
  'Fair, big; two days \\ no|2027-01-08||2027-01-09||#3788d8|',
  'Talk|2027-01-05|18:30|2027-01-05|20:00|#123456|./talk.html',
  'Overnight|2027-01-05|22:00|2027-01-06|02:00|#123456|',
  'Till six|2027-01-07|||18:00|#123456|',
  'Weekly yoga|2027-01-05|18:00|2027-01-05|19:00|#123456||FREQ=WEEKLY;BYDAY=TU,TH;UNTIL=20270331|2027-01-07,2027-02-02',
  'Last Friday club|2027-01-29||||#123456||FREQ=MONTHLY;BYDAY=-1FR;COUNT=8|',
  'Birthday|2027-03-01||||#123456||FREQ=YEARLY|2028-03-01',
  'Market weekend|2027-01-02|09:00|2027-01-03|13:00|#1||FREQ=WEEKLY;INTERVAL=2;COUNT=6|',
  'Caf\u00E9 night \u{1F389} ' + '\u00E9\u00E8\u00EA'.repeat(20) + '|2027-02-14|20:00',
  'Not a rule|2027-02-20||||||FREQ=SOMETIMES|',
  'Bad day|2027-02-30',
  'Twice|2027-04-01',
  'Twice|2027-04-01'
];

// The calendar of the event lines published in the scratch folder `name`, a project made the first
// time; returns the site's folder.
function publishCalendar(name, lines) {
  const events = scratchFile(name + '/events.txt', lines.join('\n'));
  const project = path.join(path.dirname(events), 'calendar.kalo');
  if (!fs.existsSync(project)) {
    kaloHost('new', project);
  }
  kaloHost('set', project, 'm_arrEvents=@' + events, 'subscribe=1', 'calname=Club, events');
  const site = path.join(path.dirname(events), 'site');
  kaloHost('publish', project, site);
  return site;
}

test('the published file reads without a fault and falls on the widget\'s days', () => {
  const site = publishCalendar('days', EVENTS);
  const file = path.join(site, 'KaloCalendar1.ics');
  const text = fs.readFileSync(file, 'utf8');
  const html = fs.readFileSync(path.join(site, 'index.html'), 'utf8');
  assert.match(html, /subscribe: 'KaloCalendar1\.ics',/);
  assert.match(text, /\r\nX-WR-CALNAME:Club\\, events\r\nNAME:Club\\, events\r\n/);

  const shown = widgetDays(pageEvents(html), FIRST, LAST);
  // The widget's own days, that the files' must match: a night on both days, left-out days and a
  // rule it does not read (shown once), the day that is none not at all, the two alike twice.
  const count = (day) => shown.filter((d) => d === day).length;
  assert.deepEqual(['2027-01-05 Overnight', '2027-01-06 Overnight', '2027-01-05 Weekly yoga', '2027-01-07 Weekly yoga',
    '2027-02-02 Weekly yoga', '2027-03-30 Weekly yoga', '2027-04-01 Weekly yoga', '2028-03-01 Birthday',
    '2027-03-01 Birthday', '2027-02-20 Not a rule', '2027-02-27 Not a rule', '2027-04-01 Twice'].map(count),
  [1, 1, 1, 0, 0, 1, 0, 0, 1, 1, 0, 2]);
  assert.deepEqual(icalDays(text, FIRST, LAST), shown, 'ical.js');
  const libical = libicalDays(file, FIRST, LAST);
  assert.deepEqual(libical.errors, [], 'libical marks no fault');
  assert.deepEqual(libical.days, shown, 'libical');
});

test('an event keeps its UID from one publish to the next; a changed one alone gets a new one', () => {
  const uids = (site) => uidsOf(fs.readFileSync(path.join(site, 'KaloCalendar1.ics'), 'utf8'));
  const first = uids(publishCalendar('uids', EVENTS));
  assert.deepEqual(uids(publishCalendar('uids', EVENTS)), first, 'the same project, the same UIDs');

  const changed = EVENTS.slice();
  changed[2] = 'Talk|2027-01-05|18:45|2027-01-05|20:00|#123456|./talk.html';
  changed.unshift('New one|2027-05-01');
  const after = uids(publishCalendar('uids', changed));
  for (const [name, uid] of Object.entries(first)) {
    if (name === 'Talk') {
      assert.notEqual(after[name], uid, name);
    } else {
      assert.equal(after[name], uid, name);
    }
  }
  assert.equal(new Set(Object.values(after)).size, Object.keys(after).length, 'every UID its own');
});

test('a local iCalendar file is passed on with the calendar\'s name, its events and UIDs as they are', () => {
  const local = scratchFile('local/club.ics', [
    'BEGIN:VCALENDAR', 'VERSION:2.0', 'PRODID:-//Club//EN', 'X-WR-CALNAME:Internal name',
    'REFRESH-INTERVAL;VALUE=DURATION:PT5M', 'BEGIN:VEVENT', 'UID:training@club.example', 'DTSTAMP:20260101T000000Z',
    'DTSTART:20270105T180000', 'DTEND:20270105T200000', 'RRULE:FREQ=WEEKLY;COUNT=10', 'EXDATE:20270112T180000',
    'SUMMARY:Training', 'END:VEVENT', 'BEGIN:VEVENT', 'UID:fair@club.example', 'DTSTAMP:20260101T000000Z',
    'DTSTART;VALUE=DATE:20270301', 'DTEND;VALUE=DATE:20270303', 'SUMMARY:Fair\\, two days', 'END:VEVENT',
    'END:VCALENDAR', ''].join('\n'));
  const project = path.join(path.dirname(local), 'calendar.kalo');
  kaloHost('new', project);
  kaloHost('set', project, 'm_nDataSource=7', `m_strFileName=${local}`, 'subscribe=1', 'calname=Club');
  const site = path.join(path.dirname(local), 'site');
  kaloHost('publish', project, site);
  const file = path.join(site, 'KaloCalendar1.ics');
  const text = fs.readFileSync(file, 'utf8');
  assert.match(text, /\r\nX-WR-CALNAME:Club\r\nNAME:Club\r\nREFRESH-INTERVAL;VALUE=DURATION:P1D\r\n/);
  assert.doesNotMatch(text, /Internal name|PT5M|-\/\/Club/);
  assert.deepEqual(uidsOf(text), { Training: 'training@club.example', 'Fair, two days': 'fair@club.example' });
  const days = icalDays(fs.readFileSync(local, 'utf8'), FIRST, LAST);
  assert.equal(days.length, 11, 'nine trainings and the fair\'s two days');
  assert.deepEqual(icalDays(text, FIRST, LAST), days, 'ical.js');
  const libical = libicalDays(file, FIRST, LAST);
  assert.deepEqual(libical.errors, []);
  assert.deepEqual(libical.days, days, 'libical');
});

test('an iCalendar feed is subscribed to through the page\'s script, which passes on its cached copy', () => {
  const dir = path.dirname(scratchFile('feed6/.keep', ''));
  const project = path.join(dir, 'calendar.kalo');
  kaloHost('new', project);
  kaloHost('set', project, 'm_nDataSource=6', 'm_strURL=https://calendar.example.com/private/token/basic.ics',
    'subscribe=1');
  const site = path.join(dir, 'site');
  kaloHost('publish', project, site);
  assert.match(fs.readFileSync(path.join(site, 'index.php'), 'utf8'), /subscribe: 'kalo-calendar-events-1\.php',/);
  assert.deepEqual(fs.readdirSync(site).filter((name) => name.startsWith('KaloCalendar')), []);
});
