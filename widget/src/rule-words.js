// The words of a recurrence rule under an event's name ("Every Tuesday", "Every 2 weeks on
// Tuesday and Thursday, until December 31, 2027") in the widget's built-in languages here, and
// in those of the languages file that has words for them in its tables (`ruleWords`), with the
// browser's names of weekdays and months. A language without words is English throughout, its
// names too. A rule with parts these words do not cover is named by its frequency, "(custom)".
import { civilDate, weekday } from './dates.js';
import { ENGLISH_NAMES } from './languages.js';
import { WEEKDAYS } from './rrule.js';

// Per language: `every` the frequencies; `one` a single weekday every week; `days`, `monthDays`,
// `nth` the items of a list and `frame` how a list follows the frequency; `first` the first of
// the month where it is no number; `nthWords` the places of a weekday in its month (or such lists
// by the weekday's `g`); `last` the last days of the month; `date` a day of the year; `of` the
// weekdays in months of a yearly rule (`ofVowel` before a vowel, `months` the names it takes where
// they are not the calendar's); `until`, `count` and `custom` the endings; `capped` the note of a
// series cut off in a month; `zone` the note of a feed whose times are shown in a zone not the
// visitor's. `dayValues` gives more to fill in for a weekday: lists of seven words from Sunday
// (a form of its name, a gender). {x} is filled in, {n} a number: a text with a number is one
// text, or a pair, the text for 1 and that for other numbers, the latter a text or one per
// plural category of Intl.PluralRules (`other` for the categories not given).
const WORDS = {
  en: {
    every: {
      SECONDLY: ['Every second', 'Every {n} seconds'], MINUTELY: ['Every minute', 'Every {n} minutes'],
      HOURLY: ['Every hour', 'Every {n} hours'], DAILY: ['Every day', 'Every {n} days'],
      WEEKLY: ['Every week', 'Every {n} weeks'], MONTHLY: ['Every month', 'Every {n} months'],
      YEARLY: ['Every year', 'Every {n} years']
    },
    one: 'Every {day}',
    frame: '{every} on {list}',
    days: '{day}',
    monthDays: 'the {n}',
    last: ['the last day', 'the second-to-last day'],
    nth: 'the {nth} {day}',
    nthWords: ['first', 'second', 'third', 'fourth', 'fifth', 'last', 'second-to-last'],
    date: '{date}',
    of: '{every} on {list} of {months}',
    until: ', until {date}',
    count: [', once', ', {n} times'],
    custom: '{every} (custom)',
    capped: 'Only the first {n} repeats of “{name}” in this month are shown.',
    zone: 'Times in {zone}'
  },
  de: {
    every: {
      SECONDLY: ['Jede Sekunde', 'Alle {n} Sekunden'], MINUTELY: ['Jede Minute', 'Alle {n} Minuten'],
      HOURLY: ['Jede Stunde', 'Alle {n} Stunden'], DAILY: ['Jeden Tag', 'Alle {n} Tage'],
      WEEKLY: ['Jede Woche', 'Alle {n} Wochen'], MONTHLY: ['Jeden Monat', 'Alle {n} Monate'],
      YEARLY: ['Jedes Jahr', 'Alle {n} Jahre']
    },
    one: 'Jeden {day}',
    frame: '{every} am {list}',
    days: '{day}',
    monthDays: '{n}.',
    last: ['letzten Tag', 'vorletzten Tag'],
    nth: '{nth} {day}',
    nthWords: ['ersten', 'zweiten', 'dritten', 'vierten', 'fünften', 'letzten', 'vorletzten'],
    date: '{date}',
    of: '{every} am {list} im {months}',
    until: ', bis zum {date}',
    count: [', einmal', ', {n}-mal'],
    custom: '{every} (benutzerdefiniert)',
    capped: 'Nur die ersten {n} Wiederholungen von „{name}“ in diesem Monat werden gezeigt.',
    zone: 'Zeiten in {zone}'
  },
  es: {
    every: {
      SECONDLY: ['Cada segundo', 'Cada {n} segundos'], MINUTELY: ['Cada minuto', 'Cada {n} minutos'],
      HOURLY: ['Cada hora', 'Cada {n} horas'], DAILY: ['Cada día', 'Cada {n} días'],
      WEEKLY: ['Cada semana', 'Cada {n} semanas'], MONTHLY: ['Cada mes', 'Cada {n} meses'],
      YEARLY: ['Cada año', 'Cada {n} años']
    },
    one: 'Cada {day}',
    frame: '{every} {list}',
    days: 'el {day}',
    monthDays: 'el día {n}',
    last: ['el último día', 'el penúltimo día'],
    nth: 'el {nth} {day}',
    nthWords: ['primer', 'segundo', 'tercer', 'cuarto', 'quinto', 'último', 'penúltimo'],
    date: 'el {date}',
    of: '{every} {list} de {months}',
    until: ', hasta el {date}',
    count: [', una vez', ', {n} veces'],
    custom: '{every} (personalizado)',
    capped: 'Solo se muestran las primeras {n} repeticiones de «{name}» en este mes.',
    zone: 'Horas en {zone}'
  },
  fr: {
    every: {
      SECONDLY: ['Chaque seconde', 'Toutes les {n} secondes'], MINUTELY: ['Chaque minute', 'Toutes les {n} minutes'],
      HOURLY: ['Chaque heure', 'Toutes les {n} heures'], DAILY: ['Chaque jour', 'Tous les {n} jours'],
      WEEKLY: ['Chaque semaine', 'Toutes les {n} semaines'], MONTHLY: ['Chaque mois', 'Tous les {n} mois'],
      YEARLY: ['Chaque année', 'Tous les {n} ans']
    },
    one: 'Chaque {day}',
    frame: '{every} {list}',
    days: 'le {day}',
    monthDays: 'le {n}',
    first: '1er',
    last: ['le dernier jour', 'l’avant-dernier jour'],
    nth: 'le {nth} {day}',
    nthWords: ['premier', 'deuxième', 'troisième', 'quatrième', 'cinquième', 'dernier', 'avant-dernier'],
    date: 'le {date}',
    of: '{every} {list} de {months}',
    ofVowel: '{every} {list} d’{months}',
    until: ', jusqu’au {date}',
    count: [', une fois', ', {n} fois'],
    custom: '{every} (personnalisé)',
    capped: 'Seules les {n} premières répétitions de « {name} » de ce mois sont affichées.',
    zone: 'Heures de {zone}'
  },
  pt: {
    every: {
      SECONDLY: ['Todos os segundos', 'A cada {n} segundos'], MINUTELY: ['Todos os minutos', 'A cada {n} minutos'],
      HOURLY: ['Todas as horas', 'A cada {n} horas'], DAILY: ['Todos os dias', 'A cada {n} dias'],
      WEEKLY: ['Todas as semanas', 'A cada {n} semanas'], MONTHLY: ['Todos os meses', 'A cada {n} meses'],
      YEARLY: ['Todos os anos', 'A cada {n} anos']
    },
    // The weekdays ending in "-feira" are feminine, sábado and domingo masculine: {o} follows.
    dayValues: { o: 'o a a a a a o' },
    one: 'Tod{o} {day}',
    frame: '{every} {list}',
    days: 'n{o} {day}',
    monthDays: 'no dia {n}',
    last: ['no último dia', 'no penúltimo dia'],
    nth: 'n{o} {nth} {day}',
    nthWords: ['primeir{o}', 'segund{o}', 'terceir{o}', 'quart{o}', 'quint{o}', 'últim{o}', 'penúltim{o}'],
    date: 'em {date}',
    of: '{every} {list} de {months}',
    until: ', até {date}',
    count: [', uma vez', ', {n} vezes'],
    custom: '{every} (personalizado)',
    capped: 'Só são mostradas as primeiras {n} repetições de “{name}” neste mês.',
    zone: 'Horários em {zone}'
  },
  nl: {
    every: {
      SECONDLY: ['Elke seconde', 'Om de {n} seconden'], MINUTELY: ['Elke minuut', 'Om de {n} minuten'],
      HOURLY: ['Elk uur', 'Om de {n} uur'], DAILY: ['Elke dag', 'Om de {n} dagen'],
      WEEKLY: ['Elke week', 'Om de {n} weken'], MONTHLY: ['Elke maand', 'Om de {n} maanden'],
      YEARLY: ['Elk jaar', 'Om de {n} jaar']
    },
    one: 'Elke {day}',
    frame: '{every} op {list}',
    days: '{day}',
    monthDays: 'de {n}e',
    last: ['de laatste dag', 'de voorlaatste dag'],
    nth: 'de {nth} {day}',
    nthWords: ['eerste', 'tweede', 'derde', 'vierde', 'vijfde', 'laatste', 'voorlaatste'],
    date: '{date}',
    of: '{every} op {list} van {months}',
    until: ', tot en met {date}',
    count: [', één keer', ', {n} keer'],
    custom: '{every} (aangepast)',
    capped: 'Alleen de eerste {n} herhalingen van ‘{name}’ in deze maand worden getoond.',
    zone: 'Tijden in {zone}'
  }
};

function fill(template, values) {
  return template.replace(/\{(\w+)\}/g, (whole, key) => (key in values ? values[key] : whole));
}

// The words of a calendar in language `lang` with texts `texts` (its table, with the names of
// weekdays and months as it shows them), the language they are in and the names they take.
function wordsOf(lang, texts) {
  const words = WORDS[lang.toLowerCase().split(/[-_]/)[0]] || texts.ruleWords;
  return words ? { words_: words, lang_: lang, names_: texts }
    : { words_: WORDS.en, lang_: 'en', names_: ENGLISH_NAMES };
}

// The text of `forms` (see WORDS) for the number n, written in the language's digits. The
// languages here write numbers below 1,000 alike, without Intl, whose first use in a page is slow.
const rules = {};
function counted(forms, n, lang) {
  let text = Array.isArray(forms) ? forms[n === 1 ? 0 : 1] : forms;
  if (typeof text !== 'string') {
    const plural = (rules[lang] = rules[lang] || new Intl.PluralRules(lang));
    text = text[plural.select(n)] || text.other;
  }
  return fill(text, { n: {}.hasOwnProperty.call(WORDS, lang) && n < 1e3 ? n : n.toLocaleString(lang) });
}

// English ordinal numbers (1st, 2nd, 23rd, 11th); the other languages write the number as it is.
function englishOrdinal(n) {
  const tens = n % 100;
  return n + (tens > 10 && tens < 14 ? 'th' : ['th', 'st', 'nd', 'rd'][n % 10] || 'th');
}

// The words of `rule` (rrule.js) for an event that starts on day `first`, for a calendar in
// language `calendarLang` whose texts are `texts` (its weekdays and months as it shows them).
export function describeRule(rule, first, calendarLang, texts) {
  const { words_: words, lang_: lang, names_: names } = wordsOf(calendarLang, texts);
  // lists in the words' language
  const join = (items) => {
    try {
      return new Intl.ListFormat(lang, { type: 'conjunction' }).format(items);
    } catch {
      return items.join(', '); // a browser without Intl.ListFormat
    }
  };
  const dayName = (day) => {
    const values = { day: names.weekdays[day] };
    Object.keys(words.dayValues || {}).forEach((key) => {
      values[key] = words.dayValues[key].split(' ')[day];
    });
    return values;
  };
  // the days of a year on the grid's calendar, also where the language's own is another
  const date = (options, month, day) => new Intl.DateTimeFormat(lang, { timeZone: 'UTC', calendar: 'gregory', ...options })
    .format(new Date(Date.UTC(2000, month, day)));
  const parts = rule.recur_.parts;
  const kinds = Object.keys(parts).sort().join();
  const list = (name) => [].concat(parts[name]);
  const start = civilDate(first);
  const n = rule.interval_;
  const every = counted(words.every[rule.freq_], n, lang);
  const framed = (items) => items && fill(words.frame, { every, list: join(items) });
  let text = null;
  const weekdays = (days) => {
    if (days.some((d) => !WEEKDAYS.includes(d))) {
      return null;
    }
    const indices = days.map((d) => WEEKDAYS.indexOf(d));
    return n === 1 && indices.length === 1 && rule.freq_ === 'WEEKLY' ? fill(words.one, dayName(indices[0]))
      : framed(indices.map((d) => fill(words.days, dayName(d))));
  };
  const monthDays = (days) => {
    const dayOf = (d) => (words === WORDS.en ? englishOrdinal(d) : (d === 1 && words.first) || d.toLocaleString(lang));
    const items = days.map((d) => (d > 0 ? fill(words.monthDays, { n: dayOf(d) }) : words.last[-d - 1]));
    return items.every(Boolean) ? framed(items) : null;
  };
  // the items of weekdays in their months, or null
  const places = (days) => {
    const items = days.map((d) => {
      const match = /^([+-]?\d+)([A-Z]{2})$/.exec(d);
      const place = match && { 1: 0, 2: 1, 3: 2, 4: 3, 5: 4, '-1': 5, '-2': 6 }[+match[1]];
      if (place === undefined || place === null) {
        return null;
      }
      const name = dayName(WEEKDAYS.indexOf(match[2]));
      const nth = Array.isArray(words.nthWords) ? words.nthWords : words.nthWords[name.g];
      return fill(words.nth, { ...name, nth: fill(nth[place], name) });
    });
    return items.every(Boolean) ? items : null;
  };
  const inMonths = (items) => {
    const named = join(list('BYMONTH').map((m) => (words.months ? words.months.split(' ') : names.months)[m - 1]));
    return items && fill(words.ofVowel && /^[aeiouéh]/i.test(named) ? words.ofVowel : words.of,
      { every, list: join(items), months: named });
  };
  if (!kinds) {
    text = {
      WEEKLY: () => weekdays([WEEKDAYS[weekday(first)]]),
      MONTHLY: () => monthDays([start.day_]),
      YEARLY: () => framed([fill(words.date, { date: date({ day: 'numeric', month: 'long' }, start.month_, start.day_) })])
    }[rule.freq_];
    text = text ? text() : every;
  } else if (kinds === 'BYDAY' && (rule.freq_ === 'WEEKLY' || rule.freq_ === 'DAILY')) {
    text = weekdays(list('BYDAY'));
  } else if (kinds === 'BYMONTHDAY' && rule.freq_ === 'MONTHLY') {
    text = monthDays(list('BYMONTHDAY'));
  } else if (kinds === 'BYDAY' && rule.freq_ === 'MONTHLY') {
    text = framed(places(list('BYDAY')));
  } else if (kinds === 'BYDAY,BYMONTH' && rule.freq_ === 'YEARLY') {
    text = inMonths(places(list('BYDAY')));
  } else if ((kinds === 'BYMONTH' || kinds === 'BYMONTH,BYMONTHDAY') && rule.freq_ === 'YEARLY') {
    const days = parts.BYMONTHDAY ? list('BYMONTHDAY') : [start.day_];
    text = days.every((d) => d > 0) && list('BYMONTH').length * days.length <= 6
      ? framed(list('BYMONTH').flatMap((m) => days.map((d) =>
        fill(words.date, { date: date({ day: 'numeric', month: 'long' }, m - 1, d) }))))
      : null;
  }
  text = text || fill(words.custom, { every });
  if (rule.until_ !== Infinity) {
    const until = civilDate(Math.floor(rule.until_ / 86400));
    text += fill(words.until, {
      date: new Intl.DateTimeFormat(lang, { timeZone: 'UTC', calendar: 'gregory', day: 'numeric', month: 'long', year: 'numeric' })
        .format(new Date(Date.UTC(until.year_, until.month_, until.day_)))
    });
  } else if (rule.count_ > 0) {
    text += counted(words.count, rule.count_, lang);
  }
  return text;
}

// The note of a day's list when a series has more occurrences in the month than are shown.
export function cappedNote(calendarLang, texts, name, limit) {
  const { words_: words, lang_: lang } = wordsOf(calendarLang, texts);
  return fill(counted(words.capped, limit, lang), { name });
}

// The note of a calendar whose feed's times are shown in `zone`, which is not the visitor's.
export function zoneNote(calendarLang, texts, zone) {
  return fill(wordsOf(calendarLang, texts).words_.zone, { zone });
}
