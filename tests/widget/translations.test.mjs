// The texts of the languages file (widget/src/translations.js): every table whole, and the count
// of a day's events in each plural category and each language's digits, through node's Intl.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { dayNumber } from '../../widget/src/dates.js';
import { LANGUAGES, languageOf } from '../../widget/src/languages.js';
import { countText, translations } from '../../widget/src/translations.js';

const tables = translations();

describe('the tables', () => {
  test('are twenty languages, none of them built in', () => {
    assert.equal(Object.keys(tables).length, 20);
    assert.deepEqual(Object.keys(tables).filter((code) => code in LANGUAGES), []);
  });

  test('each have every text of the built-in ones but the dates\' and names\', and a count for "other"', () => {
    const keys = Object.keys(LANGUAGES.en).filter((key) =>
      !/^(dayMonth|dayLabel|eventOne|eventMany|months|monthsShort|weekdays|weekdaysShort|weekdaysMin)$/.test(key));
    for (const [code, table] of Object.entries(tables)) {
      assert.deepEqual(keys.filter((key) => !table[key]), [], code);
      assert.ok(table.eventForms.other, code);
      // every form a language's integers take is known to Intl for it
      const categories = new Intl.PluralRules(code).resolvedOptions().pluralCategories;
      assert.deepEqual(Object.keys(table.eventForms).filter((c) => !categories.includes(c)), [], code);
    }
  });
});

describe('the views\' texts', () => {
  // [key, the English text, which widget/src/views.js holds for the built-in languages]
  const english = [['subscribe', 'Subscribe'], ['download', 'Download'], ['copyLink', 'Copy link'],
    ['linkCopied', 'Link copied'], ['upcoming', 'Upcoming events'], ['month', 'Month'], ['more', 'More'],
    ['noUpcoming', 'No upcoming events']];
  for (const [code, table] of Object.entries(tables)) {
    test(`${code} has each of them, its own`, () => {
      for (const [key, text] of english) {
        assert.ok(table[key] && table[key] !== text && !/[|;#]/.test(table[key]), `${key}: ${table[key]}`);
      }
    });
  }
  test('word for word, in three scripts', () => {
    assert.deepEqual([tables.ja.upcoming, tables.ja.noUpcoming, tables.ru.more, tables.he.subscribe, tables.ar.month],
      ['今後の予定', '今後の予定はありません', 'Показать ещё', 'הרשמה', 'الشهر']);
  });
});

describe('the count of a day\'s events', () => {
  // [language, count, text]: each plural category of the language, its grouping of digits
  const cases = [
    ['ja', 1, '1件の予定'], ['ja', 1000, '1,000件の予定'],
    ['zh', 3, '3 个活动'], ['ko', 3, '일정 3개'],
    ['ru', 1, '1 событие'], ['ru', 2, '2 события'], ['ru', 5, '5 событий'], ['ru', 11, '11 событий'],
    ['ru', 21, '21 событие'], ['ru', 1000, '1\u00a0000 событий'],
    ['uk', 21, '21 подія'], ['uk', 3, '3 події'], ['uk', 12, '12 подій'],
    ['pl', 1, '1 wydarzenie'], ['pl', 22, '22 wydarzenia'], ['pl', 12, '12 wydarzeń'], ['pl', 10000, '10\u00a0000 wydarzeń'],
    ['cs', 1, '1 událost'], ['cs', 4, '4 události'], ['cs', 5, '5 událostí'],
    ['ar', 1, 'حدث واحد'], ['ar', 2, 'حدثان'], ['ar', 3, '3 أحداث'], ['ar', 11, '11 حدثًا'], ['ar', 100, '100 حدث'],
    ['he', 1, 'אירוע אחד'], ['he', 2, 'שני אירועים'], ['he', 3, '3 אירועים'],
    ['fa', 1, '۱ رویداد'], ['fa', 12, '۱۲ رویداد'],
    ['it', 1, '1 evento'], ['it', 2, '2 eventi'], ['it', 1000000, '1.000.000 di eventi'],
    ['ro', 1, '1 eveniment'], ['ro', 2, '2 evenimente'], ['ro', 20, '20 de evenimente'], ['ro', 101, '101 evenimente'],
    ['fi', 1, '1 tapahtuma'], ['fi', 2, '2 tapahtumaa'], ['sv', 1, '1 händelse'], ['sv', 2, '2 händelser'],
    ['tr', 1, '1 etkinlik'], ['tr', 2, '2 etkinlik'], ['hu', 1, '1 esemény'], ['el', 2, '2 εκδηλώσεις'],
    ['da', 1, '1 begivenhed'], ['vi', 2, '2 sự kiện'], ['id', 2, '2 acara']
  ];
  for (const [code, count, text] of cases) {
    test(`${count} in ${code}`, () => {
      assert.equal(countText(tables[code].eventForms, code, count), text);
    });
  }
});

describe('a language of the file', () => {
  // With its tables beside the built-in ones: its texts, and its dates and names from Intl.
  const languages = Object.assign({}, LANGUAGES, tables);
  const cases = [
    ['ja', 'ja', false, '予定はありません', '2026年12月', '12月22日'],
    ['ru-RU', 'ru', false, 'Нет событий', 'Декабрь 2026 г.', '22 декабря'],
    ['he', 'he', true, 'אין אירועים', 'דצמבר 2026', '22 בדצמבר'],
    ['fa', 'fa', true, 'رویدادی نیست', 'دسامبر 2026', '22 دسامبر']
  ];
  for (const [tag, lang, rtl, noEvents, title, heading] of cases) {
    test(`'${tag}'`, () => {
      const language = languageOf(tag, languages);
      assert.deepEqual(
        [language.lang_, language.rtl_, language.missing_, language.texts_.noEvents,
          language.dates_.title_(2026, 11), language.dates_.heading_(dayNumber(2026, 11, 22))],
        [lang, rtl, false, noEvents, title, heading]);
    });
  }
});

