// The upcoming events (widget/src/upcoming.js), without a browser: the next events from a day
// grouped under their days, each once, events running on, repeating events' next occurrences,
// the count and whether more follow; the days' headings in the calendar's languages, the events'
// places; the option values; and the view an 'auto' calendar starts with.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { dayNumber } from '../../widget/src/dates.js';
import { cleanEvent, sortDay } from '../../widget/src/events.js';
import { LANGUAGES, languageOf } from '../../widget/src/languages.js';
import { Repeats } from '../../widget/src/repeats.js';
import {
  AUTO_WIDTH, DEFAULT_COUNT, MAX_COUNT, SERIES_DAYS, dayHeading, eventCount, eventLocation, lastDay, startView,
  upcomingEvents
} from '../../widget/src/upcoming.js';

const dayText = (number) => new Date(number * 864e5).toISOString().slice(0, 10);
const day = (text) => dayNumber(+text.slice(0, 4), +text.slice(5, 7) - 1, +text.slice(8, 10));

// The events as the calendar takes them in: a day's list of the events of their own, and the
// occurrences of the series, in the day's order.
function calendarOf(sources) {
  const events = sources.map((source, i) => cleanEvent(source, i)).filter((event) => event); // as the calendar leaves out events without a date
  const repeats = new Repeats(languageOf('en', LANGUAGES));
  const byDay = new Map();
  events.forEach((event) => {
    if (event.source_.rrule) {
      repeats.add_(event);
      return;
    }
    for (let d = event.start_; d <= event.end_; d++) {
      byDay.set(d, (byDay.get(d) || []).concat(event));
    }
  });
  const hasSeries = events.some((event) => event.source_.rrule);
  return {
    eventsOn: (d) => sortDay((byDay.get(d) || []).concat(hasSeries ? repeats.on_(d) : []), d),
    last: (from) => lastDay(events, from, hasSeries ? repeats : null)
  };
}

// The list from `from`: { 'YYYY-MM-DD': ['name start', ...] } and whether more follow.
function upcoming(sources, from, count) {
  const calendar = calendarOf(sources);
  const found = upcomingEvents(calendar.eventsOn, day(from), calendar.last(day(from)), count);
  const groups = {};
  found.groups_.forEach((group) => {
    groups[dayText(group.day_)] = group.events_.map((e) => `${e.name_} ${dayText(e.start_)}${e.startTime_ ? ' ' + e.startTime_ : ''}`);
  });
  return [groups, found.more_];
}

describe('the upcoming events', () => {
  const club = [
    { name: 'Past', date: '2027-01-03' },
    { name: 'Exhibition', date: ['2027-01-05', '2027-01-20'] },
    { name: 'Late', date: '2027-01-10 21:00' },
    { name: 'Early', date: '2027-01-10 08:00' },
    { name: 'Weekend', date: ['2027-01-16', '2027-01-17'] },
    { name: 'Far away', date: '2031-06-01' },
    { name: 'No date', date: 'soon' }
  ];

  test('start today, with the events still running, each event once under its first day', () => {
    assert.deepEqual(upcoming(club, '2027-01-10', 10), [{
      '2027-01-10': ['Exhibition 2027-01-05', 'Early 2027-01-10 08:00', 'Late 2027-01-10 21:00'],
      '2027-01-16': ['Weekend 2027-01-16'],
      '2031-06-01': ['Far away 2031-06-01']
    }, false]);
  });

  test('stop at the count, also within a day, and say whether more follow', () => {
    const cases = [
      [1, { '2027-01-10': ['Exhibition 2027-01-05'] }, true],
      [3, { '2027-01-10': ['Exhibition 2027-01-05', 'Early 2027-01-10 08:00', 'Late 2027-01-10 21:00'] }, true],
      [4, { '2027-01-10': ['Exhibition 2027-01-05', 'Early 2027-01-10 08:00', 'Late 2027-01-10 21:00'],
        '2027-01-16': ['Weekend 2027-01-16'] }, true],
      [5, { '2027-01-10': ['Exhibition 2027-01-05', 'Early 2027-01-10 08:00', 'Late 2027-01-10 21:00'],
        '2027-01-16': ['Weekend 2027-01-16'], '2031-06-01': ['Far away 2031-06-01'] }, false]
    ];
    for (const [count, groups, more] of cases) {
      assert.deepEqual(upcoming(club, '2027-01-10', count), [groups, more], `${count} events`);
    }
  });

  test('are none after the last event', () => {
    assert.deepEqual(upcoming(club, '2031-06-02', 10), [{}, false]);
    assert.deepEqual(upcoming([], '2027-01-10', 10), [{}, false]);
  });

  test('take a series\' next occurrences, without its excluded days, among the other events', () => {
    const events = [
      { name: 'Choir', date: ['2026-09-01 19:00', '2026-09-01 21:00'], rrule: 'FREQ=WEEKLY;BYDAY=TU', exdate: '2027-01-19' },
      { name: 'Concert', date: '2027-01-12 18:00' },
      { name: 'Night', date: '2027-01-12 20:00' }
    ];
    assert.deepEqual(upcoming(events, '2027-01-10', 5), [{
      '2027-01-12': ['Concert 2027-01-12 18:00', 'Choir 2027-01-12 19:00', 'Night 2027-01-12 20:00'],
      '2027-01-26': ['Choir 2027-01-26 19:00'],
      '2027-02-02': ['Choir 2027-02-02 19:00']
    }, true]);
  });

  test('find a yearly series within five years of the last event, and a finished one not at all', () => {
    const yearly = [{ name: 'Anniversary', date: '2020-03-01', rrule: 'FREQ=YEARLY' }];
    assert.deepEqual(upcoming(yearly, '2027-01-10', 2), [{
      '2027-03-01': ['Anniversary 2027-03-01'], '2028-03-01': ['Anniversary 2028-03-01']
    }, true]);
    // Five years past today, where no event of its own lies later.
    assert.equal(calendarOf(yearly).last(day('2027-01-10')), day('2027-01-10') + SERIES_DAYS);
    assert.deepEqual(upcoming([{ name: 'Course', date: '2026-10-06', rrule: 'FREQ=WEEKLY;COUNT=4' }], '2027-01-10', 10),
      [{}, false]);
  });
});

describe('how the list writes', () => {
  test('a day\'s heading in the calendar\'s language, with the year when it is another', () => {
    const cases = [
      ['en', '2027-01-12', 'Tuesday, January 12'],
      ['de', '2027-01-12', 'Dienstag, 12. Januar'],
      ['fr', '2027-01-12', 'Mardi 12 janvier'],
      ['es', '2027-01-12', 'Martes, 12 de enero'],
      ['en', '2028-02-29', 'Tuesday, February 29, 2028'],
      ['nl', '2028-02-29', 'Dinsdag 29 februari 2028']
    ];
    for (const [lang, date, heading] of cases) {
      assert.equal(dayHeading(lang, day(date), 2027), heading, `${lang} ${date}`);
    }
  });

  test('an event\'s place is its location\'s text, where it has one', () => {
    const cases = [[' Town hall ', 'Town hall'], [7, '7'], [{ text: 'no' }, ''], [undefined, '']];
    assert.deepEqual(cases.map(([location]) => eventLocation(cleanEvent({ name: 'A', date: '2027-01-12', location }, 0))),
      cases.map(([, place]) => place));
  });

  test('the count of events is a whole number from 1 to 100, else the default', () => {
    const cases = [[5, 5], ['25', 25], [1, 1], [100, 100], [101, MAX_COUNT], [0, DEFAULT_COUNT], [-3, DEFAULT_COUNT],
      [2.5, DEFAULT_COUNT], ['ten', DEFAULT_COUNT], [undefined, DEFAULT_COUNT], [null, DEFAULT_COUNT]];
    assert.deepEqual(cases.map(([value]) => eventCount(value)), cases.map(([, count]) => count));
  });

  test('the view a calendar starts with', () => {
    const cases = [
      ['upcoming', 1200, 'upcoming'], ['upcoming', 0, 'upcoming'],
      ['auto', AUTO_WIDTH - 1, 'upcoming'], ['auto', AUTO_WIDTH, 'month'], ['auto', 200, 'upcoming'],
      ['auto', 0, null], ['month', 200, 'month'], [undefined, 200, 'month'], ['list', 200, 'month']
    ];
    assert.deepEqual(cases.map(([view, width]) => startView(view, width)), cases.map(([, , start]) => start));
  });
});
