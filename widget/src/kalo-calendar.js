/*
 * kalo-calendar: a month calendar with a side bar of the year and its months, and a list of the
 * chosen day's events, as a jQuery plug-in.
 *
 *   $(el).kaloCalendar(options)               builds the calendar inside the element
 *   $(el).kaloCalendar('selectDate', date)    shows the month of date ('YYYY-MM-DD' or a Date)
 *                                             and chooses that day
 *   $(el).kaloCalendar('addEvents', events)   adds one event object or an array of them
 *   $(el).kaloCalendar('removeEvents', ids)   removes the events with one id or an array of ids
 *   $(el).kaloCalendar('destroy')             takes the calendar out and unbinds its handlers
 *
 * Choosing an event triggers 'selectEvent' on the element, with the event object as the second
 * handler argument. Event texts always go into the page as text, never as markup.
 *
 * Property names: a name ending in "_" belongs to this script alone (the calendar's state and
 * internal methods, cleaned-up events, parsed dates), and the build shortens every such name.
 * Every other name (options, event properties, language texts, the four public methods, DOM and
 * jQuery names) is read or called from outside and keeps its spelling.
 */
(function ($) {
  if (!$ || !$.fn) {
    return;
  }

  const NAME = 'kaloCalendar';
  const NS = '.' + NAME;
  // Below this width, in ems of the calendar's font, the panels no longer fit side by side; below
  // the second, three-letter weekday names no longer fit their columns.
  const NARROW_EMS = 42;
  const TINY_EMS = 14;
  // Ranges longer than a month grid are checked per shown month instead of being indexed by day.
  const LONG_RANGE_DAYS = 42;
  const MAX_MARKERS = 3;
  // Entries the event list draws at a time, more as it scrolls: a screenful and more.
  const LIST_PIECE = 40;

  // The built-in languages. A table holds the calendar's texts and those names of months and
  // weekdays (months, monthsShort, weekdays, weekdaysShort, weekdaysMin) that it writes otherwise
  // than the browser's Intl, which gives the rest. Name lists are words separated by spaces (or
  // arrays); `dayMonth` places a day number and a month name.
  const LANGUAGES = {
    en: {
      dayMonth: '{month} {day}',
      calendarLabel: 'Calendar',
      noEvents: 'No events',
      allDay: 'All day',
      previousYear: 'Previous year',
      nextYear: 'Next year',
      previousMonth: 'Previous month',
      nextMonth: 'Next month',
      monthsLabel: 'Months',
      eventsLabel: 'Events',
      eventOne: 'event',
      eventMany: 'events',
      addToCalendar: 'Add to calendar'
    },
    es: {
      dayMonth: '{day} de {month}',
      calendarLabel: 'Calendario',
      noEvents: 'No hay eventos',
      allDay: 'Todo el día',
      previousYear: 'Año anterior',
      nextYear: 'Año siguiente',
      previousMonth: 'Mes anterior',
      nextMonth: 'Mes siguiente',
      monthsLabel: 'Meses',
      eventsLabel: 'Eventos',
      eventOne: 'evento',
      eventMany: 'eventos',
      addToCalendar: 'Añadir al calendario'
    },
    de: {
      weekdaysShort: 'So Mo Di Mi Do Fr Sa',
      dayMonth: '{day}. {month}',
      calendarLabel: 'Kalender',
      noEvents: 'Keine Termine',
      allDay: 'Ganztägig',
      previousYear: 'Vorheriges Jahr',
      nextYear: 'Nächstes Jahr',
      previousMonth: 'Vorheriger Monat',
      nextMonth: 'Nächster Monat',
      monthsLabel: 'Monate',
      eventsLabel: 'Termine',
      eventOne: 'Termin',
      eventMany: 'Termine',
      addToCalendar: 'Zum Kalender hinzufügen'
    },
    pt: {
      weekdaysShort: 'dom seg ter qua qui sex sáb',
      dayMonth: '{day} de {month}',
      calendarLabel: 'Calendário',
      noEvents: 'Sem eventos',
      allDay: 'Dia inteiro',
      previousYear: 'Ano anterior',
      nextYear: 'Próximo ano',
      previousMonth: 'Mês anterior',
      nextMonth: 'Próximo mês',
      monthsLabel: 'Meses',
      eventsLabel: 'Eventos',
      eventOne: 'evento',
      eventMany: 'eventos',
      addToCalendar: 'Adicionar ao calendário'
    },
    fr: {
      dayMonth: '{day} {month}',
      calendarLabel: 'Calendrier',
      noEvents: 'Aucun événement',
      allDay: 'Toute la journée',
      previousYear: 'Année précédente',
      nextYear: 'Année suivante',
      previousMonth: 'Mois précédent',
      nextMonth: 'Mois suivant',
      monthsLabel: 'Mois',
      eventsLabel: 'Événements',
      eventOne: 'événement',
      eventMany: 'événements',
      addToCalendar: 'Ajouter au calendrier'
    },
    nl: {
      dayMonth: '{day} {month}',
      calendarLabel: 'Kalender',
      noEvents: 'Geen evenementen',
      allDay: 'Hele dag',
      previousYear: 'Vorig jaar',
      nextYear: 'Volgend jaar',
      previousMonth: 'Vorige maand',
      nextMonth: 'Volgende maand',
      monthsLabel: 'Maanden',
      eventsLabel: 'Evenementen',
      eventOne: 'evenement',
      eventMany: 'evenementen',
      addToCalendar: 'Toevoegen aan agenda'
    }
  };

  const defaults = {
    // First column of the month grid: 0 Sunday, 1 Monday (any 0 to 6 works).
    firstDayOfWeek: 0,
    // Language of month names, weekday names and texts: a key of `languages`, or any other
    // language tag, whose names then come from the browser's Intl (English where it has none).
    language: 'en',
    // Whether the buttons that fold the side bar and the event list are shown.
    sidebarToggler: true,
    eventListToggler: true,
    // Whether the side bar and the event list are open when the calendar is built. Narrow
    // calendars start with the panels that have a toggle folded.
    sidebarDisplayDefault: true,
    eventDisplayDefault: true,
    // Whether today's date is marked in the month grid.
    todayHighlight: false,
    // Event objects: { id, name, date, color, url, ... }. `date` is 'YYYY-MM-DD', optionally
    // followed by a space and 'HH:MM' or 'HH:MM:SS', or an array of a start and an end such text.
    // A `url` with a scheme other than http, https, mailto and tel is emptied.
    calendarEvents: [],
    // Texts per language code, with the keys of LANGUAGES.en; a table may leave keys out, which
    // then come from English.
    languages: LANGUAGES
  };

  // The options that are true or false.
  const FLAG_OPTIONS = ['sidebarToggler', 'eventListToggler', 'sidebarDisplayDefault',
    'eventDisplayDefault', 'todayHighlight'];

  // The keys of a language table that hold a list of names.
  const NAME_LISTS = ['months', 'monthsShort', 'weekdays', 'weekdaysShort', 'weekdaysMin'];

  // Link schemes an event may carry; any other (javascript:, data:, ...) could run script.
  const SAFE_SCHEME = /^(https?|mailto|tel)$/i;
  // Primary languages written right to left, for browsers whose Intl.Locale does not say.
  const RIGHT_TO_LEFT = /^(ar|fa|he|iw|ur)$/;

  let instanceCount = 0;

  // ---- Days as numbers: days since 1970-01-01, free of time zones and daylight saving. ----

  // month is 0 to 11; days and months past their end run on, as in Date. Adding 4000 years
  // (1460970 days) and taking them off again keeps years below 100 from being read as 19xx.
  function dayNumber(year, month, day) {
    return Date.UTC(year + 4000, month, day) / 864e5 - 1460970;
  }

  function daysInMonth(year, month) {
    return dayNumber(year, month + 1, 1) - dayNumber(year, month, 1);
  }

  function civilDate(number) {
    const date = new Date(number * 864e5);
    return { year_: date.getUTCFullYear(), month_: date.getUTCMonth(), day_: date.getUTCDate() };
  }

  function weekday(number) {
    return (((number + 4) % 7) + 7) % 7; // 1970-01-01 was a Thursday
  }

  // The day of a Date in the browser's time zone.
  function localDay(date) {
    return dayNumber(date.getFullYear(), date.getMonth(), date.getDate());
  }

  // The same day of the month `months` later (earlier when negative), or the last day of that
  // month when it is shorter: 31 January and one month give 28 or 29 February.
  function sameDayIn(number, months) {
    const date = civilDate(number);
    const first = civilDate(dayNumber(date.year_, date.month_ + months, 1));
    return dayNumber(first.year_, first.month_,
      Math.min(date.day_, daysInMonth(first.year_, first.month_)));
  }

  const DATE_TEXT = /^\s*(\d{4})-(\d{1,2})-(\d{1,2})(?:[ T]+(.*?))?\s*$/;
  const TIME_TEXT = /^(\d{1,2}):(\d{2})(?::(\d{2}))?$/;

  // 'YYYY-MM-DD', optionally followed by ' HH:MM' or ' HH:MM:SS': { day, seconds, time }, or null
  // when there is no valid date. A date with no valid time has null seconds and time.
  function parseDateText(text) {
    const match = typeof text === 'string' ? DATE_TEXT.exec(text) : null;
    if (!match) {
      return null;
    }
    const year = +match[1];
    const month = +match[2] - 1;
    const day = +match[3];
    const number = dayNumber(year, month, day);
    if (month < 0 || month > 11 || day < 1 || number >= dayNumber(year, month + 1, 1)) {
      return null;
    }
    const result = { day_: number, seconds_: null, time_: null };
    const time = TIME_TEXT.exec(match[4] || '');
    if (time) {
      const hours = +time[1];
      const minutes = +time[2];
      const seconds = +(time[3] || 0);
      if (hours <= 23 && minutes <= 59 && seconds <= 59) {
        result.seconds_ = hours * 3600 + minutes * 60 + seconds;
        result.time_ = (hours < 10 ? '0' : '') + hours + ':' + time[2];
      }
    }
    return result;
  }

  // ---- Options and texts, cleaned up in one place. ----

  function toFlag(value, fallback) {
    if (value === undefined || value === null) {
      return fallback;
    }
    if (typeof value === 'string') {
      return !/^\s*(false|0|no|off|)\s*$/i.test(value);
    }
    return Boolean(value);
  }

  function cleanOptions(options) {
    const base = $.fn[NAME].defaults;
    const o = $.extend({}, base, $.isPlainObject(options) ? options : {});
    const firstDay = Number(o.firstDayOfWeek);
    const clean = {
      firstDayOfWeek: firstDay >= 0 && firstDay <= 6 && firstDay % 1 === 0 ? firstDay : 0,
      language: typeof o.language === 'string' && o.language.trim() ? o.language.trim() : 'en',
      calendarEvents: Array.isArray(o.calendarEvents) ? o.calendarEvents : [],
      languages: $.isPlainObject(o.languages) ? o.languages : base.languages
    };
    FLAG_OPTIONS.forEach((name) => {
      clean[name] = toFlag(o[name], base[name]);
    });
    return clean;
  }

  // A language table with its name lists as arrays.
  function withNameLists(table) {
    const texts = $.extend({}, table);
    NAME_LISTS.forEach((key) => {
      if (typeof texts[key] === 'string') {
        texts[key] = texts[key].split(' ');
      }
    });
    return texts;
  }

  function capitalise(text, lang) {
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
    return $.extend(intlDates(lang), {
      title_: (year, month) => capitalise(texts.months[month], lang) + ' ' + year,
      heading_: (number) => capitalise(dayMonth(number, texts.months), lang),
      short_: (number, withYear) =>
        dayMonth(number, texts.monthsShort) + (withYear ? ' ' + civilDate(number).year_ : '')
    });
  }

  // Day numbers are days of UTC, and the grid is Gregorian with Western digits whatever a locale's
  // own calendar and digits (Persian, Islamic, Buddhist), so that dates agree with the grid.
  const DAYS_IN_INTL = { timeZone: 'UTC', calendar: 'gregory', numberingSystem: 'latn' };

  // From the browser, which knows each language's order and grammatical forms ("22 декабря",
  // "2026年12月").
  function intlDates(locale) {
    const format = (options) => {
      const formatter = new Intl.DateTimeFormat(locale, $.extend({}, DAYS_IN_INTL, options));
      return (number) => capitalise(formatter.format(new Date(number * 864e5)), locale);
    };
    const title = format({ year: 'numeric', month: 'long' });
    const short = format({ day: 'numeric', month: 'short' });
    const shortWithYear = format({ day: 'numeric', month: 'short', year: 'numeric' });
    return {
      title_: (year, month) => title(dayNumber(year, month, 1)),
      heading_: format({ day: 'numeric', month: 'long' }),
      short_: (number, withYear) => (withYear ? shortWithYear : short)(number),
      label_: format({ weekday: 'long', day: 'numeric', month: 'long', year: 'numeric' })
    };
  }

  // The names of months and weekdays that the browser knows for a locale.
  function intlNames(locale) {
    const name = (date, options) => date.toLocaleDateString(locale, $.extend({}, DAYS_IN_INTL, options));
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
  function languageOf(tag, languages) {
    const primary = tag.toLowerCase().split(/[-_]/)[0];
    const table = Object.prototype.hasOwnProperty.call(languages, primary) && languages[primary];
    let locale;
    try {
      locale = Intl.DateTimeFormat.supportedLocalesOf([table ? primary : tag])[0];
    } catch {
      // not a well-formed language tag
    }
    const texts = withNameLists($.extend({}, languages.en || LANGUAGES.en, intlNames(locale || 'en'), table));
    const lang = table ? primary : locale ? tag : 'en';
    return {
      texts_: texts,
      lang_: lang,
      dates_: locale && !table ? intlDates(locale) : tableDates(texts, lang),
      rtl_: isRightToLeft(lang)
    };
  }

  // ---- Colours ----

  // [r, g, b, alpha] of a colour as getComputedStyle gives it: 'rgb(…)' or 'rgba(…)'.
  function parseRgb(text) {
    return text.match(/[\d.]+/g).map(Number).concat(1).slice(0, 4);
  }

  // The contrast ratio of two colours, 1 to 21.
  function contrast(a, b) {
    const luminance = (colour) => [0.2126, 0.7152, 0.0722].reduce((sum, weight, i) => {
      const v = colour[i] / 255;
      return sum + weight * (v <= 0.04045 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4);
    }, 0);
    const [x, y] = [luminance(a), luminance(b)];
    return (Math.max(x, y) + 0.05) / (Math.min(x, y) + 0.05);
  }

  // What a node is drawn on: the first background of it and its ancestors (the page's fills are
  // opaque), else white.
  function backdrop(node) {
    for (let n = node; n.nodeType === 1; n = n.parentNode) {
      const colour = parseRgb(getComputedStyle(n).backgroundColor);
      if (colour[3] > 0) {
        return colour;
      }
    }
    return [255, 255, 255];
  }

  // ---- Events: cleaned up once, then indexed by day. ----

  function eventText(value) {
    return typeof value === 'string' ? value : typeof value === 'number' ? String(value) : '';
  }

  // Whether the page may follow a link: http, https, mailto, tel or one without a scheme. The
  // scheme is read as the browser reads it, without leading blanks and controls and without tabs
  // and line breaks.
  function isSafeLink(url) {
    if (url === undefined || url === null || typeof url === 'number') {
      return true;
    }
    if (typeof url !== 'string') {
      return false; // an object would be followed as whatever its text is
    }
    const scheme = /^([a-z][a-z\d+.-]*):/i.exec(url.replace(/[\t\n\r]/g, '').replace(/^[\0- ]+/, ''));
    return !scheme || SAFE_SCHEME.test(scheme[1]);
  }

  // One cleaned-up event, or null when it has no usable start date. An event whose link could run
  // script is handed out as a copy without it.
  function cleanEvent(source, seq) {
    if (!source || typeof source !== 'object') {
      return null;
    }
    const date = source.date;
    const start = parseDateText(Array.isArray(date) ? date[0] : date);
    if (!start) {
      return null;
    }
    let end = Array.isArray(date) ? parseDateText(date[1]) : null;
    // An end before the start is ignored: the event shows on its start day.
    if (end && (end.day_ < start.day_ ||
        (end.day_ === start.day_ && end.seconds_ !== null && start.seconds_ !== null &&
         end.seconds_ < start.seconds_))) {
      end = null;
    }
    return {
      source_: isSafeLink(source.url) ? source : $.extend({}, source, { url: '' }),
      seq_: seq,
      name_: eventText(source.name),
      color_: eventText(source.color),
      start_: start.day_,
      end_: end ? end.day_ : start.day_,
      startSeconds_: start.seconds_,
      endSeconds_: end ? end.seconds_ : null,
      startTime_: start.time_,
      endTime_: end ? end.time_ : null
    };
  }

  // Order of a day's list: entries running on from an earlier day, then all-day entries, then by
  // start time; in the given order where these are equal.
  function sortDay(list, day) {
    const key = (event) => {
      return event.start_ < day ? -2 : event.startSeconds_ === null ? -1 : event.startSeconds_;
    };
    return list.sort((a, b) => key(a) - key(b) || a.seq_ - b.seq_);
  }

  // The time line of an entry in the list.
  function formatWhen(texts, dates, event) {
    if (event.end_ !== event.start_) {
      const years = civilDate(event.start_).year_ !== civilDate(event.end_).year_;
      const part = (day, time) => dates.short_(day, years) + (time ? ' ' + time : '');
      return part(event.start_, event.startTime_) + ' – ' + part(event.end_, event.endTime_);
    }
    if (event.startTime_ && event.endTime_) {
      return event.startTime_ + ' – ' + event.endTime_;
    }
    return event.startTime_ || texts.allDay;
  }

  // ---- iCalendar (RFC 5545) ----

  function icsText(text) {
    return text.replace(/[\\;,]/g, '\\$&').replace(/\r?\n|\r/g, '\\n');
  }

  // A content line folded after at most 75 octets of UTF-8, never inside a character.
  function icsLine(line) {
    let out = '';
    let octets = 0;
    for (const character of line) {
      const size = Math.ceil(encodeURI(character).length / 3); // each octet as %XX, or as itself
      if (octets + size > 75) {
        out += '\r\n ';
        octets = 1;
      }
      out += character;
      octets += size;
    }
    return out + '\r\n';
  }

  // A day number and seconds as a time without a zone (20261222T103000), as the calendar shows it.
  function icsTime(day, seconds) {
    return new Date(day * 864e5 + seconds * 1e3).toISOString().replace(/[-:]|\.\d+Z/g, '');
  }

  // One event as an iCalendar file: dates for an all-day event, whose end is the day after, as
  // the format counts it; else local times, an end day without a time ending when that day does.
  function icsFile(event, now) {
    const start = event.startSeconds_;
    const end = event.endSeconds_;
    const lines = ['BEGIN:VCALENDAR', 'VERSION:2.0', 'PRODID:-//Kalo Calendar//EN',
      'BEGIN:VEVENT',
      'UID:' + icsText(eventText(event.source_.id) || String(event.seq_)) + '-' + event.start_ + '@' +
        (location.hostname || 'kalo-calendar'),
      'DTSTAMP:' + icsTime(now / 864e5, 0) + 'Z'];
    if (start === null && end === null) {
      lines.push('DTSTART;VALUE=DATE:' + icsTime(event.start_, 0).slice(0, 8),
        'DTEND;VALUE=DATE:' + icsTime(event.end_ + 1, 0).slice(0, 8));
    } else {
      lines.push('DTSTART:' + icsTime(event.start_, start || 0));
      if (end !== null || event.end_ > event.start_) {
        lines.push('DTEND:' + (end === null ? icsTime(event.end_ + 1, 0) : icsTime(event.end_, end)));
      }
    }
    lines.push('SUMMARY:' + icsText(event.name_));
    const url = eventText(event.source_.url);
    if (url) {
      lines.push('URL:' + element('a', null, { href: url }).href); // the link as the page resolves it
    }
    lines.push('END:VEVENT', 'END:VCALENDAR');
    return lines.map(icsLine).join('');
  }

  // ---- Markup pieces. ----

  // A new element with its class, attributes and children; text children go in as text.
  function element(tag, className, attributes, ...children) {
    const node = document.createElement(tag);
    if (className) {
      node.className = className;
    }
    if (attributes) {
      Object.keys(attributes).forEach((name) => node.setAttribute(name, attributes[name]));
    }
    node.append(...children);
    return node;
  }

  function iconButton(className, arrowClass, attributes) {
    return element('button', className, $.extend({ type: 'button' }, attributes),
      element('span', arrowClass, { 'aria-hidden': 'true' }));
  }

  // The panels. Each keeps in `parts` the nodes that the calendar fills in later.

  function renderSidebar(ids, texts, parts) {
    parts.monthButtons_ = [];
    for (let i = 0; i < 12; i++) {
      parts.monthButtons_.push(element('button', 'month-button', { type: 'button', 'data-month': i }));
    }
    return element('div', 'calendar-sidebar', { id: ids.sidebar },
      element('div', 'calendar-year', null,
        iconButton('icon-button', 'chevron-arrow-left', {
          'data-action': 'previous-year', 'aria-label': texts.previousYear
        }),
        (parts.yearText_ = element('p', null, { 'aria-live': 'polite' })),
        iconButton('icon-button', 'chevron-arrow-right', {
          'data-action': 'next-year', 'aria-label': texts.nextYear
        })),
      element('div', 'month-list', null,
        element('ul', 'calendar-months', { 'aria-label': texts.monthsLabel },
          ...parts.monthButtons_.map((button) => element('li', null, null, button)))));
  }

  function renderToggler(id, controls, arrowClass, label) {
    return element('span', null, { id: id },
      iconButton('icon-button', arrowClass, {
        'data-action': 'toggle', 'aria-controls': controls, 'aria-label': label
      }));
  }

  function renderMonthPanel(ids, texts, parts) {
    parts.weekdayCells_ = [];
    for (let i = 0; i < 7; i++) {
      parts.weekdayCells_.push(element('th', 'calendar-header-day', { scope: 'col' }));
    }
    // The month buttons are not icon-buttons: the page's stylesheet colours those for the side bar.
    const monthStep = (action, arrow, label) =>
      iconButton('month-step', 'chevron-arrow-' + arrow, { 'data-action': action, 'aria-label': label });
    return element('div', 'calendar-inner', null,
      element('table', 'calendar-table', { role: 'grid', 'aria-labelledby': ids.title },
        element('thead', null, null,
          element('tr', 'calendar-title', null,
            element('th', null, { colspan: '7' },
              (parts.titleBar_ = element('div', 'calendar-title-bar', null,
                monthStep('previous-month', 'left', texts.previousMonth),
                (parts.title_ = element('span', 'calendar-title-text', { id: ids.title, 'aria-live': 'polite' })),
                monthStep('next-month', 'right', texts.nextMonth))))),
          element('tr', 'calendar-header', null, ...parts.weekdayCells_)),
        (parts.body_ = element('tbody'))));
  }

  function renderEventPanel(ids, parts) {
    return element('div', 'calendar-events', {
      id: ids.events, role: 'region', 'aria-labelledby': ids.heading
    },
    element('div', 'event-header', null,
      (parts.weekdayText_ = element('span', 'event-weekday')),
      (parts.heading_ = element('p', null, { id: ids.heading })),
      (parts.count_ = element('span', 'event-count'))),
    (parts.list_ = element('div', 'event-list')));
  }

  // ---- The calendar: one instance per element, kept in its jQuery data. ----

  class KaloCalendar {
    constructor(node, options) {
      this.node_ = node;
      this.$node_ = $(node);
      this.options_ = cleanOptions(options);
      $.extend(this, languageOf(this.options_.language, this.options_.languages));
      this.today_ = localDay(new Date());
      this.narrow_ = this.tiny_ = false;
      this.dayEvents_ = []; // the chosen day's events, as listed
      this.listed_ = 0; // how many of them the list shows so far
      this.build_();
      this.setEvents_(this.options_.calendarEvents);
      this.updateLayout_();
      this.goTo_(this.today_);
      this.readColours_();
    }

    // ---- Building ----

    build_() {
      const o = this.options_;
      const texts = this.texts_;
      const node = this.node_;
      // Open panels per layout, so that a narrow calendar that grows wide gets its own state back.
      this.open_ = {
        wide: { sidebar: o.sidebarDisplayDefault, events: o.eventDisplayDefault },
        narrow: {
          sidebar: o.sidebarDisplayDefault && !o.sidebarToggler,
          events: o.eventDisplayDefault && !o.eventListToggler
        }
      };
      const base = 'kalo-calendar-' + ++instanceCount;
      const ids = {
        sidebar: base + '-sidebar', title: base + '-title', events: base + '-events',
        heading: base + '-heading'
      };
      const attributes = {
        lang: this.lang_, dir: this.rtl_ ? 'rtl' : null, role: 'region', 'aria-label': texts.calendarLabel
      };
      // What destroy puts back: the children, and the attributes as they were (null: none).
      this.savedNodes_ = Array.from(node.childNodes);
      this.savedAttributes_ = {};
      Object.keys(attributes).concat('class', 'style').forEach((name) => {
        this.savedAttributes_[name] = node.getAttribute(name);
      });
      this.$node_.attr(attributes).addClass('kalo-calendar');

      const parts = (this.parts_ = {});
      this.sidebar_ = renderSidebar(ids, texts, parts);
      this.inner_ = renderMonthPanel(ids, texts, parts);
      this.eventPanel_ = renderEventPanel(ids, parts);
      node.textContent = '';
      node.append(this.sidebar_, this.inner_, this.eventPanel_);
      // The toggles' buttons by the panel they fold, for the toggles that are shown.
      this.toggles_ = {};
      if (o.sidebarToggler) {
        this.sidebar_.append(renderToggler('sidebarToggler', ids.sidebar, 'bars', texts.monthsLabel));
        this.toggles_.sidebar = this.sidebar_.lastChild.firstChild;
      }
      if (o.eventListToggler) {
        node.append(renderToggler('eventListToggler', ids.events, 'chevron-arrow-right', texts.eventsLabel));
        this.toggles_.events = node.lastChild.firstChild;
      }
      this.renderNames_();
      this.bind_();
    }

    bind_() {
      const self = this;
      const number = (target, name) => +target.getAttribute('data-' + name);
      this.$node_
        .on('click' + NS, 'button[data-action]', function () {
          self.onAction_(this.getAttribute('data-action'), this);
        })
        .on('click' + NS, '.month-button', function () {
          self.onMonth_(number(this, 'month'));
        })
        .on('click' + NS, 'td[data-day]', function () {
          self.choose_(number(this, 'day'));
        })
        .on('click' + NS, '.event-container', function () {
          self.selectEvent_(number(this, 'index'));
        })
        .on('click' + NS, '.event-add', function () {
          self.download_(number(this, 'index'));
        })
        .on('keydown' + NS, 'td[data-day]', function (e) {
          if (e.key === 'Enter' || e.key === ' ') {
            e.preventDefault();
            self.choose_(number(this, 'day'));
          } else {
            self.onDayKey_(e, number(this, 'day'));
          }
        })
        // Tab from the last entries draws the next ones before the focus moves on.
        .on('keydown' + NS, '.event-item', function (e) {
          if (e.key === 'Tab' && number(this, 'index') >= self.listed_ - 2) {
            self.renderMore_();
          }
        })
        .on('keydown' + NS, '.calendar-sidebar', (e) => this.onDrawerKey_(e));
      // The next entries come as the list nears its end.
      $(this.parts_.list_).on('scroll' + NS, () => {
        const list = this.parts_.list_;
        if (list.scrollTop + 2 * list.clientHeight >= list.scrollHeight) {
          this.renderMore_();
        }
      });
      this.onPrint_ = () => this.renderMore_(true);
      window.addEventListener('beforeprint', this.onPrint_);
      this.observer_ = new ResizeObserver(() => this.updateLayout_());
      this.observer_.observe(this.node_);
    }

    // Text colours for the designer's fills that the chosen text colour does not read on, and
    // the accent for events without a colour of their own. Read once the calendar shows today's
    // month, where the shown month's fill is the one under the pointer too.
    readColours_() {
      const node = this.node_;
      [
        ['accent', '.calendar-year > p'],
        ['hover', '.active-month > .month-button'],
        ['title', '.calendar-title-text'],
        ['text', '.calendar-header-day'],
        ['list', '.event-header > p'],
        ['today', '.calendar-today > .day-number']
      ].forEach(([role, selector]) => {
        const text = node.querySelector(selector);
        if (!text) {
          return; // today is not marked
        }
        const style = getComputedStyle(text);
        const size = parseFloat(style.fontSize);
        const fill = backdrop(text);
        // Large text (24 px, or 18.66 px in bold) reads at 3:1, other text at 4.5:1; the fix is
        // black or white, whichever reads better.
        if (contrast(parseRgb(style.color), fill) < (size >= 24 || (size >= 18.66 && style.fontWeight >= 700) ? 3 : 4.5)) {
          node.style.setProperty('--kc-on-' + role, contrast(fill, [0, 0, 0]) > contrast(fill, [255, 255, 255]) ? '#000' : '#fff');
          this.$node_.addClass('contrast-' + role);
        }
      });
      node.style.setProperty('--kc-accent', getComputedStyle(this.sidebar_).backgroundColor);
    }

    // ---- Indexing ----

    setEvents_(list) {
      this.events_ = []; // every cleaned-up event
      this.byDay_ = new Map(); // day number -> its events, for events of up to LONG_RANGE_DAYS days
      this.longEvents_ = []; // the longer ones
      this.addToIndex_(list);
    }

    addToIndex_(list) {
      const events = this.events_;
      const byDay = this.byDay_;
      const touched = new Set();
      for (let i = 0; i < list.length; i++) {
        const event = cleanEvent(list[i], events.length);
        if (!event) {
          continue;
        }
        events.push(event);
        if (event.end_ - event.start_ > LONG_RANGE_DAYS) {
          this.longEvents_.push(event);
          continue;
        }
        for (let day = event.start_; day <= event.end_; day++) {
          let bucket = byDay.get(day);
          if (!bucket) {
            bucket = [];
            byDay.set(day, bucket);
          }
          bucket.push(event);
          touched.add(day);
        }
      }
      touched.forEach((day) => sortDay(byDay.get(day), day));
    }

    // The events of one day, in list order.
    eventsOn_(day) {
      const indexed = this.byDay_.get(day) || [];
      const long = this.longEvents_.filter((e) => e.start_ <= day && e.end_ >= day);
      return long.length ? sortDay(long.concat(indexed), day) : indexed;
    }

    // ---- Navigation ----

    onAction_(action, button) {
      const months = { 'previous-year': -12, 'next-year': 12, 'previous-month': -1, 'next-month': 1 };
      if (action === 'toggle') {
        const panel = button === this.toggles_.sidebar ? 'sidebar' : 'events';
        this.setOpen_(panel, !this.panels_()[panel]);
      } else {
        this.goTo_(sameDayIn(this.selected_, months[action]));
      }
    }

    onMonth_(month) {
      this.goTo_(sameDayIn(this.selected_, month - this.month_));
      if (this.sidebarIsDrawer_()) {
        this.closeDrawer_();
      }
    }

    // Shows the month of a day and chooses the day.
    goTo_(day) {
      const civil = civilDate(day);
      this.year_ = civil.year_;
      this.month_ = civil.month_;
      this.selected_ = this.focused_ = day;
      this.renderMonth_();
    }

    // The visitor chooses a day. On a narrow calendar a day with events opens the list, which is
    // brought into view when it lies below the window's edge.
    choose_(day) {
      const previous = this.parts_.body_.querySelector('td[aria-selected="true"]');
      if (previous) {
        previous.setAttribute('aria-selected', 'false');
        previous.firstChild.classList.remove('calendar-active');
      }
      this.selected_ = this.focused_ = day;
      const cell = this.cellOf_(day);
      if (cell) {
        cell.setAttribute('aria-selected', 'true');
        cell.firstChild.classList.add('calendar-active');
        this.setFocusable_(cell);
      }
      this.renderEventList_();
      if (this.narrow_ && this.dayEvents_.length) {
        this.setOpen_('events', true);
        this.eventPanel_.scrollIntoView({ block: 'nearest' }); // only when it is not in view
      }
    }

    onDayKey_(e, day) {
      const first = dayNumber(this.year_, this.month_, 1);
      const last = first + daysInMonth(this.year_, this.month_) - 1;
      const column = (weekday(day) - this.options_.firstDayOfWeek + 7) % 7;
      const forward = this.rtl_ ? -1 : 1; // the grid runs right to left
      const months = e.shiftKey ? 12 : 1;
      const targets = {
        ArrowLeft: day - forward, ArrowRight: day + forward, ArrowUp: day - 7, ArrowDown: day + 7,
        Home: day - column, End: day + 6 - column,
        PageUp: sameDayIn(day, -months), PageDown: sameDayIn(day, months)
      };
      if (targets[e.key] === undefined) {
        return;
      }
      e.preventDefault();
      const target = targets[e.key];
      this.focused_ = target;
      if (target < first || target > last) {
        const civil = civilDate(target);
        this.year_ = civil.year_;
        this.month_ = civil.month_;
        this.renderMonth_();
      }
      const cell = this.cellOf_(target);
      this.setFocusable_(cell);
      cell.focus();
    }

    selectEvent_(index) {
      const event = this.dayEvents_[index];
      if (event) {
        this.$node_.trigger('selectEvent', [event.source_]);
      }
    }

    download_(index) {
      const event = this.dayEvents_[index];
      const link = element('a', null, {
        href: URL.createObjectURL(new Blob([icsFile(event, new Date())], { type: 'text/calendar' })),
        // A name for any file system: no controls, path or reserved characters.
        // eslint-disable-next-line no-control-regex
        download: (event.name_.replace(/[\s\0-\x1f\\/:*?"<>|]+/g, ' ').trim().slice(0, 80) || 'event') + '.ics'
      });
      link.click();
      setTimeout(() => URL.revokeObjectURL(link.href), 1000);
    }

    // ---- Layout ----

    // The open panels of the present layout.
    panels_() {
      return this.open_[this.narrow_ ? 'narrow' : 'wide'];
    }

    sidebarIsDrawer_() {
      return this.narrow_ && this.options_.sidebarToggler;
    }

    setOpen_(panel, isOpen) {
      this.panels_()[panel] = isOpen;
      this.applyPanels_();
    }

    // The month drawer closes and gives the focus back to its toggle.
    closeDrawer_() {
      this.setOpen_('sidebar', false);
      this.toggles_.sidebar.focus();
    }

    // While the drawer is open the focus stays in it: Tab runs round its buttons and its toggle,
    // and Escape closes it.
    onDrawerKey_(e) {
      if (!this.sidebarIsDrawer_() || !this.panels_().sidebar) {
        return;
      }
      const stops = this.sidebar_.querySelectorAll('button');
      const end = e.shiftKey ? stops[0] : stops[stops.length - 1];
      if (e.key === 'Escape') {
        this.closeDrawer_();
      } else if (e.key === 'Tab' && document.activeElement === end) {
        e.preventDefault();
        (e.shiftKey ? stops[stops.length - 1] : stops[0]).focus();
      }
    }

    applyPanels_() {
      const shown = this.panels_();
      const drawer = this.sidebarIsDrawer_() && shown.sidebar;
      this.$node_
        .toggleClass('sidebar-closed', !shown.sidebar)
        .toggleClass('events-closed', !shown.events);
      $.each(this.toggles_, (panel, button) => button.setAttribute('aria-expanded', shown[panel]));
      // What the open drawer covers takes no focus and no pointer.
      [this.inner_, this.eventPanel_, this.toggles_.events && this.toggles_.events.parentNode]
        .forEach((part) => part && (part.inert = drawer));
      if (this.sidebarIsDrawer_()) {
        // The drawer opens under the title, which stays readable; its toggle stays in the corner.
        const top = this.parts_.titleBar_.getBoundingClientRect().bottom -
          this.node_.getBoundingClientRect().top - this.node_.clientTop;
        this.node_.style.setProperty('--kc-drawer-top', top + 'px');
      }
    }

    updateLayout_() {
      const node = this.node_;
      const width = node.clientWidth;
      if (width > 0) {
        const em = parseFloat(getComputedStyle(node).fontSize) || 16;
        const narrow = width < NARROW_EMS * em;
        const tiny = width < TINY_EMS * em;
        if (narrow !== this.narrow_ || tiny !== this.tiny_) {
          this.narrow_ = narrow;
          this.tiny_ = tiny;
          this.$node_.toggleClass('calendar-narrow', narrow).toggleClass('calendar-tiny', tiny);
          this.renderNames_();
        }
      }
      this.applyPanels_();
    }

    // ---- Rendering ----

    // The month and weekday names, which shorten with the calendar's width.
    renderNames_() {
      const texts = this.texts_;
      const months = this.narrow_ ? texts.monthsShort : texts.months;
      const weekdays = this.tiny_ ? texts.weekdaysMin : texts.weekdaysShort;
      this.parts_.monthButtons_.forEach((button, i) => {
        button.textContent = capitalise(months[i], this.lang_);
      });
      this.parts_.weekdayCells_.forEach((cell, i) => {
        cell.textContent = capitalise(weekdays[(this.options_.firstDayOfWeek + i) % 7], this.lang_);
      });
    }

    cellOf_(day) {
      return this.parts_.body_.querySelector('td[data-day="' + day + '"]');
    }

    setFocusable_(cell) {
      const current = this.parts_.body_.querySelector('td[tabindex="0"]');
      if (current && current !== cell) {
        current.setAttribute('tabindex', '-1');
      }
      cell.setAttribute('tabindex', '0');
    }

    countText_(count) {
      return count.toLocaleString(this.lang_) + ' ' + (count === 1 ? this.texts_.eventOne : this.texts_.eventMany);
    }

    // Six weeks for every month, so that the grid keeps its height.
    renderMonth_() {
      const parts = this.parts_;
      const month = this.month_;
      const first = dayNumber(this.year_, month, 1);
      const length = daysInMonth(this.year_, month);
      const last = first + length - 1;
      if (this.focused_ < first || this.focused_ > last) {
        this.focused_ = first + Math.min(civilDate(this.focused_).day_, length) - 1;
      }
      const focusInGrid = parts.body_.contains(document.activeElement);

      parts.yearText_.textContent = this.year_;
      parts.title_.textContent = this.dates_.title_(this.year_, month);
      parts.monthButtons_.forEach((button, i) => {
        const isShown = i === month;
        button.parentNode.className = isShown ? 'active-month' : '';
        $(button).attr('aria-current', isShown ? 'true' : null);
      });

      const body = element('tbody');
      const lead = (weekday(first) - this.options_.firstDayOfWeek + 7) % 7;
      let row = null;
      for (let slot = 0; slot < 42; slot++) {
        if (slot % 7 === 0) {
          row = body.appendChild(element('tr', 'calendar-body'));
        }
        const day = first + slot - lead;
        row.appendChild(day < first || day > last ? element('td', 'calendar-day calendar-empty')
          : this.renderDay_(day));
      }
      parts.body_.replaceWith(body);
      parts.body_ = body;
      if (focusInGrid) {
        this.cellOf_(this.focused_).focus();
      }
      this.renderEventList_();
    }

    // A day cell: its number, a marker for each of its first events, the count of the others, and
    // the names that a printed page shows.
    renderDay_(day) {
      const list = this.eventsOn_(day);
      const active = day === this.selected_;
      const isToday = day === this.today_;
      const cell = element('td', 'calendar-day', {
        'data-day': day,
        tabindex: day === this.focused_ ? 0 : -1,
        'aria-selected': active,
        'aria-label': this.dates_.label_(day) + (list.length ? ', ' + this.countText_(list.length) : '')
      });
      if (isToday) {
        cell.setAttribute('aria-current', 'date');
      }
      const className = 'day' + (active ? ' calendar-active' : '') +
        (isToday && this.options_.todayHighlight ? ' calendar-today' : '') +
        (list.length ? ' has-events' : '');
      const box = cell.appendChild(element('div', className, { 'aria-hidden': 'true' },
        element('span', 'day-number', null, civilDate(day).day_)));
      if (list.length) {
        const shown = list.slice(0, MAX_MARKERS);
        const more = list.length - shown.length;
        const markers = box.appendChild(element('span', 'day-markers'));
        shown.forEach((event) => {
          markers.appendChild(element('span', 'day-marker')).style.backgroundColor = event.color_;
        });
        if (more) {
          // Drawn by the stylesheet: the cell's label says the whole count.
          markers.append(element('span', 'day-more', { 'data-more': '+' + more }));
        }
        box.append(element('span', 'day-names', null,
          shown.map((event) => event.name_).concat(more ? '+' + more : []).join('\n')));
      }
      return cell;
    }

    renderEventList_() {
      const parts = this.parts_;
      const selected = this.selected_;
      const list = (this.dayEvents_ = this.eventsOn_(selected));
      parts.weekdayText_.textContent = capitalise(this.texts_.weekdays[weekday(selected)], this.lang_);
      parts.heading_.textContent = this.dates_.heading_(selected);
      parts.count_.textContent = list.length ? this.countText_(list.length) : '';
      parts.list_.textContent = ''; // which also scrolls it back to its top
      this.listed_ = 0;
      if (!list.length) {
        parts.list_.append(element('p', 'event-empty', null, this.texts_.noEvents));
      }
      this.renderMore_();
    }

    // The next screenfuls of the list, or all of it.
    renderMore_(all) {
      const list = this.dayEvents_;
      const end = all ? list.length : Math.min(list.length, this.listed_ + LIST_PIECE);
      const fragment = document.createDocumentFragment();
      for (let i = this.listed_; i < end; i++) {
        fragment.append(this.renderEvent_(list[i], i));
      }
      this.listed_ = end;
      this.parts_.list_.append(fragment);
    }

    // An entry of the list, and beside it the button that downloads it for a calendar program.
    renderEvent_(event, index) {
      const bullet = element('span', 'event-bullet');
      bullet.style.backgroundColor = event.color_; // the browser drops what is not a colour
      return element('div', 'event-item', { 'data-index': index },
        element('button', 'event-container', { type: 'button', 'data-index': index },
          element('div', 'event-icon', null, bullet),
          element('div', 'event-info', null,
            element('p', 'event-title', null, event.name_),
            element('p', 'event-time', null, formatWhen(this.texts_, this.dates_, event)))),
        element('button', 'event-add', {
          type: 'button',
          'data-index': index, 'aria-label': this.texts_.addToCalendar + ': ' + event.name_
        }));
    }

    // ---- The public methods ----

    selectDate(date) {
      const day = date instanceof Date ? localDay(date) : (parseDateText(date) || {}).day_;
      if (Number.isFinite(day)) { // not an invalid Date or date text
        this.goTo_(day);
      }
    }

    addEvents(list) {
      this.addToIndex_([].concat(list));
      this.renderMonth_();
    }

    removeEvents(removed) {
      const gone = new Set([].concat(removed)
        .filter((id) => id !== undefined && id !== null)
        .map(String));
      this.setEvents_(this.events_
        .filter((e) => !gone.has(String(e.source_.id)))
        .map((e) => e.source_));
      this.renderMonth_();
    }

    destroy() {
      this.observer_.disconnect();
      window.removeEventListener('beforeprint', this.onPrint_);
      this.$node_.off(NS).removeData(NAME);
      [this.sidebar_, this.inner_, this.eventPanel_].concat(this.$node_.children('#eventListToggler').get())
        .forEach((child) => child.remove());
      this.$node_.attr(this.savedAttributes_); // a null value removes the attribute
      this.node_.append(...this.savedNodes_);
    }
  }

  // ---- The plug-in method. ----

  const methods = ['selectDate', 'addEvents', 'removeEvents', 'destroy'];

  $.fn[NAME] = function (option, ...args) {
    if (typeof option === 'string' && !methods.includes(option)) {
      throw new Error(NAME + ": no method '" + option + "'");
    }
    return this.each(function () {
      const instance = $.data(this, NAME);
      if (typeof option === 'string') {
        if (instance) {
          instance[option](...args);
        }
        return;
      }
      // Called again with options: the calendar is built anew with them.
      if (instance) {
        instance.destroy();
      }
      $.data(this, NAME, new KaloCalendar(this, option));
    });
  };

  $.fn[NAME].defaults = defaults;
  $.fn[NAME].Constructor = KaloCalendar;
})(window.jQuery);
