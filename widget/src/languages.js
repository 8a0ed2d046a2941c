// The calendar's languages: the built-in tables of texts, the names and dates that the browser's
// Intl gives, and the direction of writing.
import { civilDate, dayNumber } from './dates.js';
import { extend } from './extend.js';

// The built-in languages. A table holds the calendar's texts (TEXT_KEYS, written below in that
// order, separated by "|") and those names of months and weekdays (months, monthsShort, weekdays,
// weekdaysShort, weekdaysMin) that it writes otherwise than the browser's Intl, which gives the
// rest. Name lists are words separated by spaces (or arrays); `dayMonth` places a day number and
// a month name.
const TEXT_KEYS = ('dayMonth calendarLabel noEvents allDay previousYear nextYear previousMonth nextMonth ' +
  'monthsLabel eventsLabel eventOne eventMany addToCalendar weekdaysShort').split(' ');

/* @__NO_SIDE_EFFECTS__ */
function languageTable(texts) {
  const table = {};
  texts.split('|').forEach((text, i) => {
    table[TEXT_KEYS[i]] = text;
  });
  return table;
}

export const LANGUAGES = {
  en: languageTable('{month} {day}|Calendar|No events|All day|Previous year|Next year|Previous month|' +
    'Next month|Months|Events|event|events|Add to calendar'),
  es: languageTable('{day} de {month}|Calendario|No hay eventos|Todo el día|Año anterior|Año siguiente|' +
    'Mes anterior|Mes siguiente|Meses|Eventos|evento|eventos|Añadir al calendario'),
  de: languageTable('{day}. {month}|Kalender|Keine Termine|Ganztägig|Vorheriges Jahr|Nächstes Jahr|' +
    'Vorheriger Monat|Nächster Monat|Monate|Termine|Termin|Termine|Zum Kalender hinzufügen|' +
    'So Mo Di Mi Do Fr Sa'),
  pt: languageTable('{day} de {month}|Calendário|Sem eventos|Dia inteiro|Ano anterior|Próximo ano|' +
    'Mês anterior|Próximo mês|Meses|Eventos|evento|eventos|Adicionar ao calendário|' +
    'dom seg ter qua qui sex sáb'),
  fr: languageTable('{day} {month}|Calendrier|Aucun événement|Toute la journée|Année précédente|' +
    'Année suivante|Mois précédent|Mois suivant|Mois|Événements|événement|événements|' +
    'Ajouter au calendrier'),
  nl: languageTable('{day} {month}|Kalender|Geen evenementen|Hele dag|Vorig jaar|Volgend jaar|' +
    'Vorige maand|Volgende maand|Maanden|Evenementen|evenement|evenementen|Toevoegen aan agenda')
};

// The keys of a language table that hold a list of names.
const NAME_LISTS = ['months', 'monthsShort', 'weekdays', 'weekdaysShort', 'weekdaysMin'];

// Primary languages written right to left, for browsers whose Intl.Locale does not say.
const RIGHT_TO_LEFT = /^(ar|fa|he|iw|ur)$/;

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

// From the names of a language table, and the browser's numbers and full dates.
function tableDates(texts, lang) {
  const dayMonth = (number, names) => {
    const date = civilDate(number);
    return texts.dayMonth.replace('{day}', date.day_).replace('{month}', names[date.month_]);
  };
  return extend(intlDates(lang), {
    title_: (year, month, short) =>
      capitalise((short ? texts.monthsShort : texts.months)[month], lang) + ' ' + year,
    heading_: (number) => capitalise(dayMonth(number, texts.months), lang),
    short_: (number, withYear) =>
      dayMonth(number, texts.monthsShort) + (withYear ? ' ' + civilDate(number).year_ : '')
  });
}

// Day numbers are days of UTC, and the grid is Gregorian with Western digits whatever a locale's
// own calendar and digits (Persian, Islamic, Buddhist), so that dates agree with the grid.
export const DAYS_IN_INTL = { timeZone: 'UTC', calendar: 'gregory', numberingSystem: 'latn' };

// From the browser, which knows each language's order and grammatical forms ("22 декабря",
// "2026年12月").
function intlDates(locale) {
  const format = (options) => {
    const formatter = new Intl.DateTimeFormat(locale, extend({}, DAYS_IN_INTL, options));
    return (number) => capitalise(formatter.format(new Date(number * 864e5)), locale);
  };
  const title = format({ year: 'numeric', month: 'long' });
  const shortTitle = format({ year: 'numeric', month: 'short' });
  const short = format({ day: 'numeric', month: 'short' });
  const shortWithYear = format({ day: 'numeric', month: 'short', year: 'numeric' });
  return {
    title_: (year, month, isShort) => (isShort ? shortTitle : title)(dayNumber(year, month, 1)),
    heading_: format({ day: 'numeric', month: 'long' }),
    short_: (number, withYear) => (withYear ? shortWithYear : short)(number),
    label_: format({ weekday: 'long', day: 'numeric', month: 'long', year: 'numeric' })
  };
}

// The names of months and weekdays that the browser knows for a locale.
function intlNames(locale) {
  const name = (date, options) => date.toLocaleDateString(locale, extend({}, DAYS_IN_INTL, options));
  const months = (style) => Array.from({ length: 12 }, (_, i) =>
    name(new Date(Date.UTC(2021, i, 15)), { month: style }));
  const weekdays = (style) => Array.from({ length: 7 }, (_, i) =>
    name(new Date(Date.UTC(2021, 0, 3 + i)), { weekday: style })); // from a Sunday
  return {
    months: months('long'),
    monthsShort: months('short'),
    weekdays: weekdays('long'),
    weekdaysShort: weekdays('short'),
    weekdaysMin: weekdays('narrow')
  };
}

function isRightToLeft(locale) {
  try {
    const info = new Intl.Locale(locale);
    return (info.getTextInfo ? info.getTextInfo() : info.textInfo).direction === 'rtl';
  } catch {
    // a browser without the text direction of locales
    return RIGHT_TO_LEFT.test(locale.toLowerCase().split(/[-_]/)[0]);
  }
}

// The texts and dates of a language tag and the language they are in: the table of `languages`
// for the tag's primary language with the browser's names, else the browser's names and dates
// with English texts, else English (names from the browser too).
export function languageOf(tag, languages) {
  const primary = tag.toLowerCase().split(/[-_]/)[0];
  const table = {}.hasOwnProperty.call(languages, primary) && languages[primary];
  let locale;
  try {
    locale = Intl.DateTimeFormat.supportedLocalesOf([table ? primary : tag])[0];
  } catch {
    // not a well-formed language tag
  }
  const texts = withNameLists(extend({}, languages.en || LANGUAGES.en, intlNames(locale || 'en'), table));
  const lang = table ? primary : locale ? tag : 'en';
  return {
    texts_: texts,
    lang_: lang,
    dates_: locale && !table ? intlDates(locale) : tableDates(texts, lang),
    rtl_: isRightToLeft(lang)
  };
}

