// The widget's languages (widget/src/languages.js): which texts, names and dates a language tag
// gets, and its direction, from the built-in tables and node's Intl, without a browser.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { dayNumber } from '../../widget/src/dates.js';
import { LANGUAGES, capitalise, languageOf } from '../../widget/src/languages.js';

const dec22 = dayNumber(2026, 11, 22);

describe('a language tag', () => {
  // [tag, language, right to left, a text, December, the month title, the list heading]
  const cases = [
    ['en', 'en', false, 'No events', 'December', 'December 2026', 'December 22'],
    ['de', 'de', false, 'Keine Termine', 'Dezember', 'Dezember 2026', '22. Dezember'],
    ['de-AT', 'de', false, 'Keine Termine', 'Dezember', 'Dezember 2026', '22. Dezember'],
    ['DE_ch', 'de', false, 'Keine Termine', 'Dezember', 'Dezember 2026', '22. Dezember'],
    ['fr', 'fr', false, 'Aucun événement', 'décembre', 'Décembre 2026', '22 décembre'],
    // no table: the browser's names and whole dates, English texts
    ['ru', 'ru', false, 'No events', 'декабрь', 'Декабрь 2026 г.', '22 декабря'],
    ['ja', 'ja', false, 'No events', '12月', '2026年12月', '12月22日'],
    ['he', 'he', true, 'No events', 'דצמבר', 'דצמבר 2026', '22 בדצמבר'],
    ['ar-EG', 'ar-EG', true, 'No events', 'ديسمبر', 'ديسمبر 2026', '22 ديسمبر'],
    ['fa', 'fa', true, 'No events', 'دسامبر', 'دسامبر 2026', '22 دسامبر'],
    // nothing known: English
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
