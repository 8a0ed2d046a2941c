// The calendar's languages: the built-in tables of texts, the names that the browser's Intl
// gives, and the direction of writing.
import { civilDate, weekday } from './dates.js';
import { extend } from './extend.js';

// The built-in languages. A table holds the calendar's texts (TEXT_KEYS, written below in that
// order, separated by "|") and those names of months and weekdays (months, monthsShort, weekdays,
// weekdaysShort, weekdaysMin) that it writes otherwise than the browser's Intl, which gives the
// rest. Name lists are words separated by spaces (or arrays); `dayMonth` places a day number and
// a month name, `dayLabel` a weekday, that and a year. A table may instead give its dates as a
// function of the language (`dates_`, as the languages file does).
const TEXT_KEYS = ('dayMonth dayLabel calendarLabel noEvents allDay previousYear nextYear previousMonth ' +
  'nextMonth monthsLabel eventsLabel eventOne eventMany addToCalendar weekdaysShort').split(' ');

/* @__NO_SIDE_EFFECTS__ */
function languageTable(texts) {
  const table = {};
  texts.split('|').forEach((text, i) => {
    table[TEXT_KEYS[i]] = text;
  });
  return table;
}

export const LANGUAGES = {
  en: languageTable('{month} {day}|{weekday}, {date}, {year}|Calendar|No events|All day|Previous year|' +
    'Next year|Previous month|Next month|Months|Events|event|events|Add to calendar'),
  es: languageTable('{day} de {month}|{weekday}, {date} de {year}|Calendario|No hay eventos|Todo el día|' +
    'Año anterior|Año siguiente|Mes anterior|Mes siguiente|Meses|Eventos|evento|eventos|Añadir al calendario'),
  de: languageTable('{day}. {month}|{weekday}, {date} {year}|Kalender|Keine Termine|Ganztägig|Vorheriges Jahr|' +
    'Nächstes Jahr|Vorheriger Monat|Nächster Monat|Monate|Termine|Termin|Termine|Zum Kalender hinzufügen|' +
    'So Mo Di Mi Do Fr Sa'),
  pt: languageTable('{day} de {month}|{weekday}, {date} de {year}|Calendário|Sem eventos|Dia inteiro|' +
    'Ano anterior|Próximo ano|Mês anterior|Próximo mês|Meses|Eventos|evento|eventos|Adicionar ao calendário|' +
    'dom seg ter qua qui sex sáb'),
  fr: languageTable('{day} {month}|{weekday} {date} {year}|Calendrier|Aucun événement|Toute la journée|' +
    'Année précédente|Année suivante|Mois précédent|Mois suivant|Mois|Événements|événement|événements|' +
    'Ajouter au calendrier'),
  nl: languageTable('{day} {month}|{weekday} {date} {year}|Kalender|Geen evenementen|Hele dag|Vorig jaar|' +
    'Volgend jaar|Vorige maand|Volgende maand|Maanden|Evenementen|evenement|evenementen|Toevoegen aan agenda')
};

// The keys of a language table that hold a list of names.
const NAME_LISTS = ['months', 'monthsShort', 'weekdays', 'weekdaysShort', 'weekdaysMin'];

// Primary languages written right to left.
const RIGHT_TO_LEFT = /^(ar|ckb|dv|fa|he|iw|ps|sd|ug|ur|yi)$/;

// A language table, its name lists made arrays.
function withNameLists(texts) {
  NAME_LISTS.forEach((key) => {
    if (typeof texts[key] === 'string') {
      texts[key] = texts[key].split(' ');
    }
  });
  return texts;
}

export function capitalise(text, lang) {
  return text.charAt(0).toLocaleUpperCase(lang) + text.slice(1);
}

// How the calendar writes dates: the month title, the list heading, the short dates of a range
// and a day's full label.

// From the names and the patterns of a language table: `dayMonth` places a day number and a
// month name, `dayLabel` a weekday, that and a year.
function tableDates(texts, lang) {
  const dayMonth = (number, names) => {
    const date = civilDate(number);
    return texts.dayMonth.replace('{day}', date.day_).replace('{month}', names[date.month_]);
  };
  return {
    title_: (year, month, short) =>
      capitalise((short ? texts.monthsShort : texts.months)[month], lang) + ' ' + year,
    heading_: (number) => capitalise(dayMonth(number, texts.months), lang),
    short_: (number, withYear) =>
      dayMonth(number, texts.monthsShort) + (withYear ? ' ' + civilDate(number).year_ : ''),
    label_: (number) => capitalise(texts.dayLabel.replace('{weekday}', texts.weekdays[weekday(number)])
      .replace('{date}', dayMonth(number, texts.months)).replace('{year}', civilDate(number).year_), lang)
  };
}

// Day numbers are days of UTC, and the grid is Gregorian with Western digits whatever a locale's
// own calendar and digits (Persian, Islamic, Buddhist), so that dates agree with the grid.
export const DAYS_IN_INTL = { timeZone: 'UTC', calendar: 'gregory', numberingSystem: 'latn' };

// English's names as the browser's Intl writes them, the short ones their first letters, so that
// an English calendar never waits for Intl's first use in a page (tens of milliseconds).
const cut = (names, length) => names.map((name) => name.slice(0, length));
const MONTHS = 'January February March April May June July August September October November December'.split(' ');
const WEEKDAYS = 'Sunday Monday Tuesday Wednesday Thursday Friday Saturday'.split(' ');
export const ENGLISH_NAMES = {
  months: MONTHS, monthsShort: cut(MONTHS, 3), weekdays: WEEKDAYS, weekdaysShort: cut(WEEKDAYS, 3), weekdaysMin: cut(WEEKDAYS, 1)
};

// The names of months and weekdays that the browser knows for a locale, from days that are
// Sunday to Saturday and in January to December alike: 17 January 2021 and every 29th day on.
function intlNames(locale) {
  const names = (options, length = 12) => Array.from({ length }, (_, i) =>
    new Date(Date.UTC(2021, 0, 17 + 29 * i)).toLocaleDateString(locale, extend({}, DAYS_IN_INTL, options)));
  return {
    months: names({ month: 'long' }),
    monthsShort: names({ month: 'short' }),
    weekdays: names({ weekday: 'long' }, 7),
    weekdaysShort: names({ weekday: 'short' }, 7),
    weekdaysMin: names({ weekday: 'narrow' }, 7)
  };
}

// The texts and dates of a language tag and the language they are in: the table of `languages`
// for the tag's primary language with the browser's names, else English throughout, so that no
// text of the calendar is in another language than the rest (`missing_`).
export function languageOf(tag, languages) {
  const primary = tag.toLowerCase().split(/[-_]/)[0];
  const table = {}.hasOwnProperty.call(languages, primary) && languages[primary];
  const lang = table ? primary : 'en';
  let names = ENGLISH_NAMES;
  if (lang !== 'en') {
    try {
      names = intlNames(Intl.DateTimeFormat.supportedLocalesOf(lang)[0] || 'en');
    } catch {
      // not a well-formed language tag
    }
  }
  const texts = withNameLists(extend({}, LANGUAGES.en, languages.en, names, table));
  return {
    texts_: texts,
    lang_: lang,
    dates_: table.dates_ ? table.dates_(lang) : tableDates(texts, lang),
    rtl_: RIGHT_TO_LEFT.test(lang),
    missing_: !table
  };
}
