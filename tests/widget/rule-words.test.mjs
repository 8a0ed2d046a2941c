// The words of a recurrence rule under an event's name (widget/src/rule-words.js), in the
// widget's built-in languages and in a language it has no words of (one of the languages file),
// without a browser.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { dayNumber } from '../../widget/src/dates.js';
import { LANGUAGES, languageOf } from '../../widget/src/languages.js';
import { translations } from '../../widget/src/translations.js';
import { parseRule } from '../../widget/src/rrule.js';
import { cappedNote, describeRule } from '../../widget/src/rule-words.js';

function words(lang, rule, [year, month, day], seconds = 36000) {
  const first = dayNumber(year, month - 1, day);
  const language = languageOf(lang, Object.assign({}, LANGUAGES, translations()));
  return describeRule(parseRule(rule, first, seconds), first, language.lang_, language.texts_);
}

describe('in English', () => {
  // [rule, first day, words]
  const cases = [
    ['FREQ=WEEKLY', [2027, 1, 5], 'Every Tuesday'],
    ['FREQ=WEEKLY;INTERVAL=2;BYDAY=TU,TH;UNTIL=20271231', [2027, 1, 5],
      'Every 2 weeks on Tuesday and Thursday, until December 31, 2027'],
    ['FREQ=WEEKLY;BYDAY=SA;COUNT=1', [2027, 1, 2], 'Every Saturday, once'],
    ['FREQ=DAILY', [2027, 1, 5], 'Every day'],
    ['FREQ=DAILY;INTERVAL=3;COUNT=10', [2027, 1, 5], 'Every 3 days, 10 times'],
    ['FREQ=DAILY;BYDAY=MO,FR', [2027, 1, 4], 'Every day on Monday and Friday'],
    ['FREQ=HOURLY;INTERVAL=2', [2027, 1, 5], 'Every 2 hours'],
    ['FREQ=SECONDLY', [2027, 1, 5], 'Every second'],
    // what the rule leaves to the first day
    ['FREQ=MONTHLY', [2027, 1, 23], 'Every month on the 23rd'],
    ['FREQ=MONTHLY;BYMONTHDAY=1,2,3,11,12,13', [2027, 1, 1], 'Every month on the 1st, the 2nd, the 3rd, the 11th, the 12th, and the 13th'],
    ['FREQ=MONTHLY;BYMONTHDAY=15,-1,-2', [2027, 1, 15], 'Every month on the 15th, the last day, and the second-to-last day'],
    ['FREQ=MONTHLY;BYDAY=-1FR', [2027, 1, 29], 'Every month on the last Friday'],
    ['FREQ=MONTHLY;INTERVAL=3;BYDAY=2TU,-2MO', [2027, 1, 12], 'Every 3 months on the second Tuesday and the second-to-last Monday'],
    ['FREQ=YEARLY', [2027, 3, 10], 'Every year on March 10'],
    ['FREQ=YEARLY;BYMONTH=6,7', [2027, 6, 10], 'Every year on June 10 and July 10'],
    ['FREQ=YEARLY;BYMONTH=10;BYDAY=-1FR', [2027, 10, 29], 'Every year on the last Friday of October'],
    // parts the words do not cover
    ['FREQ=MONTHLY;BYDAY=MO,TU;BYSETPOS=-1', [2027, 1, 26], 'Every month (custom)'],
    ['FREQ=MONTHLY;BYDAY=6MO', [2027, 1, 4], 'Every month (custom)'],
    ['FREQ=YEARLY;BYWEEKNO=20', [2027, 5, 17], 'Every year (custom)'],
    ['FREQ=MINUTELY;BYHOUR=9;COUNT=5', [2027, 1, 5], 'Every minute (custom), 5 times']
  ];
  for (const [rule, first, expected] of cases) {
    test(rule, () => {
      assert.equal(words('en', rule, first), expected);
    });
  }

  test('date UNTIL and time UNTIL name the same last day', () => {
    assert.equal(words('en', 'FREQ=DAILY;UNTIL=20270301T235959Z', [2027, 1, 5]), 'Every day, until March 1, 2027');
    assert.equal(words('en', 'FREQ=DAILY;UNTIL=20270301', [2027, 1, 5], null), 'Every day, until March 1, 2027');
  });
});

describe('in the other built-in languages', () => {
  // [language, rule, first day, words]: the grammar each needs (gender, articles, elision)
  const cases = [
    ['de', 'FREQ=WEEKLY', [2027, 1, 5], 'Jeden Dienstag'],
    ['de', 'FREQ=WEEKLY;INTERVAL=2;BYDAY=TU,TH;UNTIL=20271231', [2027, 1, 5],
      'Alle 2 Wochen am Dienstag und Donnerstag, bis zum 31. Dezember 2027'],
    ['de', 'FREQ=YEARLY', [2027, 3, 10], 'Jedes Jahr am 10. März'],
    ['de', 'FREQ=MONTHLY;BYMONTHDAY=1,-1;COUNT=4', [2027, 1, 1], 'Jeden Monat am 1. und letzten Tag, 4-mal'],
    ['es', 'FREQ=WEEKLY;INTERVAL=2;BYDAY=TU,TH;UNTIL=20271231', [2027, 1, 5],
      'Cada 2 semanas el martes y el jueves, hasta el 31 de diciembre de 2027'],
    ['es', 'FREQ=MONTHLY;BYDAY=1MO', [2027, 1, 4], 'Cada mes el primer lunes'],
    ['fr', 'FREQ=YEARLY;BYMONTH=10;BYDAY=-1FR', [2027, 10, 29], 'Chaque année le dernier vendredi d’octobre'],
    ['fr', 'FREQ=YEARLY;BYMONTH=3;BYDAY=-1FR', [2027, 3, 26], 'Chaque année le dernier vendredi de mars'],
    ['fr', 'FREQ=MONTHLY;BYMONTHDAY=1', [2027, 1, 1], 'Chaque mois le 1er'],
    ['fr', 'FREQ=DAILY;INTERVAL=2;COUNT=1', [2027, 1, 1], 'Tous les 2 jours, une fois'],
    ['pt', 'FREQ=WEEKLY', [2027, 1, 5], 'Toda terça-feira'],
    ['pt', 'FREQ=WEEKLY', [2027, 1, 2], 'Todo sábado'],
    ['pt', 'FREQ=MONTHLY;BYDAY=-1FR,1SA', [2027, 1, 29], 'Todos os meses na última sexta-feira e no primeiro sábado'],
    ['nl', 'FREQ=WEEKLY;INTERVAL=2;BYDAY=TU,TH;UNTIL=20271231', [2027, 1, 5],
      'Om de 2 weken op dinsdag en donderdag, tot en met 31 december 2027'],
    ['nl', 'FREQ=YEARLY', [2027, 3, 10], 'Elk jaar op 10 maart'],
    // a language of the languages file, without words of its own: English words with its names
    ['ru', 'FREQ=WEEKLY;INTERVAL=2;BYDAY=TU,TH', [2027, 1, 5], 'Every 2 weeks on вторник and четверг']
  ];
  for (const [lang, rule, first, expected] of cases) {
    test(`${lang}: ${rule}`, () => {
      assert.equal(words(lang, rule, first), expected);
    });
  }
});

describe('the note of a series cut off in a month', () => {
  test('names it and the number shown, in the language', () => {
    assert.equal(cappedNote('en', 'Ping', 1000), 'Only the first 1,000 repeats of “Ping” in this month are shown.');
    assert.equal(cappedNote('de', 'Ping', 1000), 'Nur die ersten 1.000 Wiederholungen von „Ping“ in diesem Monat werden gezeigt.');
    assert.equal(cappedNote('ru', 'Ping', 1000), `Only the first ${(1000).toLocaleString('ru')} repeats of “Ping” in this month are shown.`);
  });
});
