// The widget's languages (widget/src/languages.js): which texts, names and dates a language tag
// gets, and its direction, from the built-in tables and node's Intl, without a browser.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { dayNumber } from '../../widget/src/dates.js';
import { LANGUAGES, capitalise, languageOf } from '../../widget/src/languages.js';

const dec22 = dayNumber(2026, 11, 22);

describe('a language tag', () => {
  // [tag, language, right to left, a text, December, the month title, the list heading]; the
  // languages file's tables are in translations.test.mjs
  const cases = [
    ['en', 'en', false, 'No events', 'December', 'December 2026', 'December 22'],
    ['de', 'de', false, 'Keine Termine', 'Dezember', 'Dezember 2026', '22. Dezember'],
    ['de-AT', 'de', false, 'Keine Termine', 'Dezember', 'Dezember 2026', '22. Dezember'],
    ['DE_ch', 'de', false, 'Keine Termine', 'Dezember', 'Dezember 2026', '22. Dezember'],
    ['fr', 'fr', false, 'Aucun événement', 'décembre', 'Décembre 2026', '22 décembre'],
    // no table: English throughout, dates and names too
    ['ru', 'en', false, 'No events', 'December', 'December 2026', 'December 22'],
    ['he', 'en', false, 'No events', 'December', 'December 2026', 'December 22'],
    ['xx', 'en', false, 'No events', 'December', 'December 2026', 'December 22'],
    ['not a tag!', 'en', false, 'No events', 'December', 'December 2026', 'December 22'],
    ['constructor', 'en', false, 'No events', 'December', 'December 2026', 'December 22'] // not a table of Object's
  ];

  for (const [tag, lang, rtl, noEvents, december, title, heading] of cases) {
    test(`'${tag}'`, () => {
      const language = languageOf(tag, LANGUAGES);
      assert.deepEqual(
        [language.lang_, language.rtl_, language.texts_.noEvents, language.texts_.months[11],
          language.dates_.title_(2026, 11), language.dates_.heading_(dec22)],
        [lang, rtl, noEvents, december, title, heading]);
    });
  }

  test('gets every name list, the table\'s own before the browser\'s', () => {
    const { texts_ } = languageOf('de', LANGUAGES);
    assert.deepEqual(texts_.weekdaysShort, ['So', 'Mo', 'Di', 'Mi', 'Do', 'Fr', 'Sa']);
    assert.equal(texts_.weekdays[0], 'Sonntag');
    for (const [key, length] of [['months', 12], ['monthsShort', 12], ['weekdays', 7], ['weekdaysShort', 7], ['weekdaysMin', 7]]) {
      assert.ok(Array.isArray(texts_[key]) && texts_[key].length === length && texts_[key].every(Boolean), key);
    }
  });

  test('writes a day\'s full label', () => {
    assert.equal(languageOf('en', LANGUAGES).dates_.label_(dec22), 'Tuesday, December 22, 2026');
    assert.equal(languageOf('de', LANGUAGES).dates_.label_(dec22), 'Dienstag, 22. Dezember 2026');
  });

  test('English writes its names and dates as Intl does', () => {
    const { texts_, dates_ } = languageOf('en', LANGUAGES);
    const intl = (options) => (date) => date.toLocaleDateString('en', Object.assign({ timeZone: 'UTC' }, options));
    const days = Array.from({ length: 12 }, (_, i) => new Date(Date.UTC(2026, i, 1 + 2 * i)));
    const week = Array.from({ length: 7 }, (_, i) => new Date(Date.UTC(2021, 0, 3 + i))); // from a Sunday
    assert.deepEqual(
      [texts_.months, texts_.monthsShort, texts_.weekdays, texts_.weekdaysShort, texts_.weekdaysMin],
      [days.map(intl({ month: 'long' })), days.map(intl({ month: 'short' })), week.map(intl({ weekday: 'long' })),
        week.map(intl({ weekday: 'short' })), week.map(intl({ weekday: 'narrow' }))]);
    for (const date of days) {
      const number = date.getTime() / 864e5;
      assert.deepEqual([dates_.label_(number), dates_.heading_(number)],
        [intl({ weekday: 'long', day: 'numeric', month: 'long', year: 'numeric' })(date), intl({ day: 'numeric', month: 'long' })(date)]);
    }
  });
});

describe('a page\'s own language tables', () => {
  test('may leave keys out or undefined, which then come from English', () => {
    const languages = {
      en: LANGUAGES.en,
      nl: { noEvents: 'Niets', allDay: undefined, dayMonth: '{day} {month}', months: 'jan feb mrt apr mei jun jul aug sep okt nov dec' }
    };
    const { lang_, texts_, dates_ } = languageOf('nl-BE', languages);
    assert.deepEqual([lang_, texts_.noEvents, texts_.allDay, texts_.calendarLabel], ['nl', 'Niets', 'All day', 'Calendar']);
    assert.equal(texts_.months.length, 12);
    assert.deepEqual([dates_.title_(2026, 11), dates_.heading_(dec22)], ['Dec 2026', '22 dec']);
  });

  test('without English take the built-in English', () => {
    const { texts_ } = languageOf('de', { de: { noEvents: 'Nichts', dayMonth: '{day}. {month}' } });
    assert.deepEqual([texts_.noEvents, texts_.allDay, texts_.months[0]], ['Nichts', 'All day', 'Januar']);
  });
});

describe('capitals', () => {
  const cases = [['december', 'en', 'December'], ['декабрь', 'ru', 'Декабрь'], ['istanbul', 'tr', 'İstanbul'],
    ['22 décembre', 'fr', '22 décembre'], ['', 'en', '']];
  for (const [text, lang, written] of cases) {
    test(`of '${text}' in ${lang}`, () => {
      assert.equal(capitalise(text, lang), written);
    });
  }
});
