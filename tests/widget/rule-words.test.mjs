// The words of a recurrence rule under an event's name (widget/src/rule-words.js), in the
// widget's built-in languages, in those of the languages file (more-rule-words.js) and in a
// language without words, which is English throughout; without a browser.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { dayNumber } from '../../widget/src/dates.js';
import { LANGUAGES, languageOf } from '../../widget/src/languages.js';
import { translations } from '../../widget/src/translations.js';
import { parseRule } from '../../widget/src/rrule.js';
import { cappedNote, describeRule, zoneNote } from '../../widget/src/rule-words.js';

const tables = translations();
const languages = Object.assign({}, LANGUAGES, tables);

function words(lang, rule, [year, month, day], seconds = 36000) {
  const first = dayNumber(year, month - 1, day);
  const language = languageOf(lang, languages);
  return describeRule(parseRule(rule, first, seconds), first, language.lang_, language.texts_);
}

// A test per case of [language, rule, first day, words].
function testPhrases(cases) {
  for (const [lang, rule, first, expected] of cases) {
    test(`${lang}: ${rule}`, () => {
      assert.equal(words(lang, rule, first), expected);
    });
  }
}

// A note in a language: [the cut-off note, the zone note].
function notes(lang) {
  const language = languageOf(lang, languages);
  return [cappedNote(language.lang_, language.texts_, 'Ping', 1000), zoneNote(language.lang_, language.texts_, 'Asia/Tokyo')];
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
    ['nl', 'FREQ=YEARLY', [2027, 3, 10], 'Elk jaar op 10 maart']
  ];
  testPhrases(cases);
});

const worded = Object.keys(tables);

// Rules of every kind the event dialog writes, and of a kind the words do not cover.
const RULES = [
  ['FREQ=DAILY', [2027, 1, 5]], ['FREQ=DAILY;INTERVAL=3;COUNT=10', [2027, 1, 5]],
  ['FREQ=WEEKLY', [2027, 1, 5]], ['FREQ=WEEKLY;INTERVAL=2;BYDAY=TU,TH;UNTIL=20271231', [2027, 1, 5]],
  ['FREQ=MONTHLY', [2027, 1, 23]], ['FREQ=MONTHLY;BYMONTHDAY=1,-1;COUNT=1', [2027, 1, 1]],
  ['FREQ=MONTHLY;INTERVAL=3;BYDAY=2TU,-1FR', [2027, 1, 12]], ['FREQ=YEARLY', [2027, 3, 10]],
  ['FREQ=YEARLY;BYMONTH=10;BYDAY=-1FR', [2027, 10, 29]], ['FREQ=HOURLY;INTERVAL=5', [2027, 1, 5]],
  ['FREQ=YEARLY;BYWEEKNO=20', [2027, 5, 17]]
];

describe('in the languages of the languages file', () => {
  test('the words of each have every part, their plural forms in the language\'s categories', () => {
    const parts = 'every one frame days monthDays last nth nthWords date of until count custom capped zone'.split(' ');
    const frequencies = 'SECONDLY MINUTELY HOURLY DAILY WEEKLY MONTHLY YEARLY'.split(' ');
    for (const code of worded) {
      const table = tables[code].ruleWords;
      assert.ok(table, code);
      assert.deepEqual(parts.filter((part) => !table[part]), [], code);
      assert.deepEqual(frequencies.filter((freq) => !table.every[freq]), [], code);
      const categories = new Intl.PluralRules(code).resolvedOptions().pluralCategories;
      for (const forms of [...Object.values(table.every).map((pair) => pair[1]), table.count[1], table.capped]) {
        if (typeof forms !== 'string') {
          assert.ok(forms.other, `${code}: ${JSON.stringify(forms)}`);
          assert.deepEqual(Object.keys(forms).filter((c) => !categories.includes(c)), [], code);
        }
      }
    }
  });

  // Every phrase wholly in the language: nothing left to fill in, no English word; in a
  // language not written in Latin letters, no Latin letter at all.
  for (const code of worded) {
    test(`${code}: no English inside a phrase`, () => {
      for (const [rule, first] of RULES) {
        const text = words(code, rule, first);
        assert.doesNotMatch(text, /[{}]|\b(Every|on|and|of|until|times|once|the|custom|last|day)\b/, `${rule}: ${text}`);
        if (/^(ja|zh|ko|ru|uk|el|he|ar|fa)$/.test(code)) {
          assert.doesNotMatch(text, /[A-Za-z]/, `${rule}: ${text}`);
        }
      }
      assert.doesNotMatch(notes(code).join(' '), /\b(Only|first|repeats|shown|Times)\b/);
    });
  }

  // [language, rule, first day, words]: each language's grammar once or more (weekdays in the case
  // and gender a phrase needs, prepositions that change before a cluster, elision), the numbers
  // of every plural category a language's integers take, and the lists as Intl joins them (Czech
  // keeps "a" on the line of the word after it).
  const cases = [
    ['ja', 'FREQ=WEEKLY;INTERVAL=2;BYDAY=TU,TH;UNTIL=20271231', [2027, 1, 5], '2週間ごとの火曜日、木曜日、2027年12月31日まで'],
    ['ja', 'FREQ=YEARLY;BYMONTH=10;BYDAY=-1FR', [2027, 10, 29], '毎年10月の最終金曜日'],
    ['zh', 'FREQ=MONTHLY;INTERVAL=3;BYDAY=2TU,-1FR', [2027, 1, 12], '每 3 个月的第二个星期二和最后一个星期五'],
    ['zh', 'FREQ=WEEKLY;COUNT=5', [2027, 1, 5], '每星期二，共 5 次'],
    ['ko', 'FREQ=WEEKLY;INTERVAL=2;BYDAY=TU,TH;UNTIL=20271231', [2027, 1, 5], '2주마다 화요일 및 목요일, 2027년 12월 31일까지'],
    ['vi', 'FREQ=MONTHLY;BYDAY=-1FR', [2027, 1, 29], 'Hằng tháng vào Thứ Sáu cuối cùng'],
    ['id', 'FREQ=YEARLY', [2027, 3, 10], 'Setiap tahun pada tanggal 10 Maret'],
    ['it', 'FREQ=MONTHLY;BYDAY=1SU,-1FR', [2027, 1, 3], 'Ogni mese la prima domenica e l’ultimo venerdì'],
    ['it', 'FREQ=WEEKLY;INTERVAL=2;BYDAY=SU,TU', [2027, 1, 3], 'Ogni 2 settimane la domenica e il martedì'],
    ['it', 'FREQ=YEARLY;INTERVAL=1000000;COUNT=2000000', [2027, 3, 10],
      'Ogni 1.000.000 di anni il giorno 10 marzo, 2.000.000 di volte'],
    ['sv', 'FREQ=WEEKLY;INTERVAL=2;BYDAY=TU,TH;UNTIL=20271231', [2027, 1, 5],
      'Med 2 veckors mellanrum på tisdagar och på torsdagar, till och med den 31 december 2027'],
    ['sv', 'FREQ=YEARLY;BYMONTH=10;BYDAY=-1FR', [2027, 10, 29], 'Varje år den sista fredagen i oktober'],
    ['da', 'FREQ=MONTHLY;BYMONTHDAY=1,-1;COUNT=1', [2027, 1, 1], 'Hver måned den 1. og den sidste dag, én gang'],
    ['da', 'FREQ=YEARLY;INTERVAL=2', [2027, 3, 10], 'Hvert 2. år den 10. marts'],
    ['ru', 'FREQ=WEEKLY', [2027, 1, 5], 'Каждый вторник'],
    ['ru', 'FREQ=WEEKLY', [2027, 1, 6], 'Каждую среду'],
    ['ru', 'FREQ=WEEKLY', [2027, 1, 3], 'Каждое воскресенье'],
    ['ru', 'FREQ=WEEKLY;INTERVAL=2;BYDAY=TU,TH;UNTIL=20271231', [2027, 1, 5],
      'Раз в 2 недели по вторникам и по четвергам, до 31 декабря 2027 г.'],
    ['ru', 'FREQ=DAILY;INTERVAL=5;COUNT=21', [2027, 1, 5], 'Раз в 5 дней, 21 раз'],
    ['ru', 'FREQ=DAILY;INTERVAL=21;COUNT=3', [2027, 1, 5], 'Раз в 21 день, 3 раза'],
    ['ru', 'FREQ=MONTHLY;INTERVAL=3;BYDAY=2TU,-1FR,1SU', [2027, 1, 12],
      'Раз в 3 месяца во второй вторник, в последнюю пятницу и в первое воскресенье'],
    ['ru', 'FREQ=YEARLY;BYMONTH=10;BYDAY=-1FR', [2027, 10, 29], 'Каждый год в последнюю пятницу октября'],
    ['uk', 'FREQ=WEEKLY;INTERVAL=3;BYDAY=SU', [2027, 1, 3], 'Раз на 3 тижні по неділях'],
    ['uk', 'FREQ=YEARLY;INTERVAL=12;COUNT=5', [2027, 3, 10], 'Раз на 12 років 10 березня, 5 разів'],
    ['uk', 'FREQ=MONTHLY;BYDAY=1SU', [2027, 1, 3], 'Щомісяця в першу неділю'],
    ['pl', 'FREQ=WEEKLY;INTERVAL=2;BYDAY=TU,TH;UNTIL=20271231', [2027, 1, 5], 'Co 2 tygodnie we wtorek i w czwartek, do 31 grudnia 2027'],
    ['pl', 'FREQ=WEEKLY;INTERVAL=22', [2027, 1, 6], 'Co 22 tygodnie w środę'],
    ['pl', 'FREQ=MONTHLY;INTERVAL=5;BYDAY=-1SU', [2027, 1, 31], 'Co 5 miesięcy w ostatnią niedzielę'],
    ['pl', 'FREQ=WEEKLY', [2027, 1, 2], 'W każdą sobotę'],
    ['cs', 'FREQ=WEEKLY;INTERVAL=2;BYDAY=TU,TH;UNTIL=20271231', [2027, 1, 5],
      'Každé 2 týdny v úterý a\u00a0ve čtvrtek, do 31. prosince 2027'],
    ['cs', 'FREQ=MONTHLY;INTERVAL=5;BYDAY=2SA,2TH', [2027, 1, 9], 'Každých 5 měsíců druhou sobotu a\u00a0druhý čtvrtek'],
    ['cs', 'FREQ=WEEKLY', [2027, 1, 6], 'Každou středu'],
    ['ro', 'FREQ=DAILY;INTERVAL=19;COUNT=20', [2027, 1, 5], 'La fiecare 19 zile, de 20 de ori'],
    ['ro', 'FREQ=WEEKLY;INTERVAL=20;BYDAY=TU,TH', [2027, 1, 5], 'La fiecare 20 de săptămâni marțea și joia'],
    ['ro', 'FREQ=YEARLY;BYMONTH=10;BYDAY=-1FR', [2027, 10, 29], 'Anual în ultima vineri din octombrie'],
    ['el', 'FREQ=MONTHLY;BYDAY=1SA,2MO', [2027, 1, 2], 'Κάθε μήνα το πρώτο Σάββατο και τη δεύτερη Δευτέρα'],
    ['el', 'FREQ=YEARLY;BYMONTH=10;BYDAY=-1FR', [2027, 10, 29], 'Κάθε χρόνο την τελευταία Παρασκευή του Οκτωβρίου'],
    ['tr', 'FREQ=WEEKLY;INTERVAL=2;BYDAY=TU,TH;COUNT=6', [2027, 1, 5], '2 haftada bir, Salı ve Perşembe, 6 kez'],
    ['tr', 'FREQ=MONTHLY', [2027, 1, 23], 'Her ay, ayın 23. günü'],
    ['hu', 'FREQ=WEEKLY;INTERVAL=2;BYDAY=TU,TH;UNTIL=20271231', [2027, 1, 5],
      '2 hetente kedden és csütörtökön, 2027. december 31. napjáig'],
    ['hu', 'FREQ=YEARLY;BYMONTH=10;BYDAY=-1FR', [2027, 10, 29], 'Évente októberben az utolsó pénteken'],
    ['fi', 'FREQ=WEEKLY;INTERVAL=2;BYDAY=TU,WE', [2027, 1, 5], '2 viikon välein tiistaisin ja keskiviikkoisin'],
    ['fi', 'FREQ=YEARLY;BYMONTH=10;BYDAY=-1FR', [2027, 10, 29], 'Joka vuosi lokakuun viimeisenä perjantaina'],
    ['he', 'FREQ=WEEKLY;INTERVAL=2;BYDAY=TU,TH;COUNT=2', [2027, 1, 5], 'כל שבועיים ביום שלישי וביום חמישי, פעמיים'],
    ['he', 'FREQ=MONTHLY;INTERVAL=3;BYDAY=-1FR', [2027, 1, 29], 'כל 3 חודשים ביום שישי האחרון'],
    ['ar', 'FREQ=WEEKLY;INTERVAL=2;COUNT=2', [2027, 1, 5], 'كل أسبوعين يوم الثلاثاء، مرتين'],
    ['ar', 'FREQ=DAILY;INTERVAL=3;COUNT=11', [2027, 1, 5], 'كل 3 أيام، 11 مرة'],
    ['ar', 'FREQ=MONTHLY;INTERVAL=11;BYDAY=-1FR,1MO', [2027, 1, 29], 'كل 11 شهرًا في الجمعة الأخيرة وفي الاثنين الأول'],
    ['ar', 'FREQ=YEARLY;INTERVAL=100', [2027, 3, 10], 'كل 100 سنة في 10 مارس'],
    ['fa', 'FREQ=WEEKLY;INTERVAL=2;BYDAY=TU,TH;UNTIL=20271231', [2027, 1, 5], 'هر ۲ هفته، سه‌شنبه‌ها و پنجشنبه‌ها، تا ۳۱ دسامبر ۲۰۲۷']
  ];
  testPhrases(cases);

  // A language in no table, and one whose table (a page's own) has no words: the phrase the
  // English calendar shows, with English names (not "Every Jumanne").
  const own = Object.assign({}, languages, { sw: { noEvents: 'Hakuna matukio', weekdays: 'Jumapili Jumatatu Jumanne Jumatano Alhamisi Ijumaa Jumamosi' } });
  for (const [name, table] of [['sw, in no table', languages], ['sw, a page\'s table without words', own]]) {
    test(`${name}: English throughout`, () => {
      const language = languageOf('sw', table);
      const english = languageOf('en', languages);
      for (const [rule, [year, month, day]] of RULES) {
        const first = dayNumber(year, month - 1, day);
        const parsed = parseRule(rule, first, 36000);
        assert.equal(describeRule(parsed, first, language.lang_, language.texts_),
          describeRule(parsed, first, english.lang_, english.texts_), rule);
      }
      assert.deepEqual([cappedNote(language.lang_, language.texts_, 'Ping', 1000),
        zoneNote(language.lang_, language.texts_, 'Asia/Tokyo')], notes('en'));
    });
  }
});

describe('the notes', () => {
  // [language, the cut-off note of 1,000 repeats, the zone note]
  const cases = [
    ['en', 'Only the first 1,000 repeats of “Ping” in this month are shown.', 'Times in Asia/Tokyo'],
    ['de', 'Nur die ersten 1.000 Wiederholungen von „Ping“ in diesem Monat werden gezeigt.', 'Zeiten in Asia/Tokyo'],
    ['ru', 'Показаны только первые 1\u00a0000 повторений «Ping» в этом месяце.', 'Время в поясе Asia/Tokyo'],
    ['pl', 'Wyświetlanych jest tylko pierwszych 1000 powtórzeń „Ping” w tym miesiącu.', 'Godziny w strefie Asia/Tokyo'],
    ['ja', 'この月の「Ping」の繰り返しは最初の1,000件だけを表示しています。', 'Asia/Tokyoの時刻'],
    ['it', 'Sono mostrate solo le prime 1000 ripetizioni di “Ping” in questo mese.', 'Orari nel fuso Asia/Tokyo']
  ];
  for (const [lang, capped, zone] of cases) {
    test(lang, () => {
      assert.deepEqual(notes(lang), [capped, zone]);
    });
  }
});
