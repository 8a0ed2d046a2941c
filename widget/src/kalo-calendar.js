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
 */
(function ($) {
  'use strict';

  if (!$ || !$.fn) {
    return;
  }

  const NAME = 'kaloCalendar';
  const NS = '.' + NAME;
  // Below this width, in ems of the calendar's font, the panels no longer fit side by side.
  const NARROW_EMS = 42;
  // Ranges longer than a month grid are checked per shown month instead of being indexed by day.
  const LONG_RANGE_DAYS = 42;
  const MAX_MARKERS = 3;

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
    // Event objects: { id, name, date, color, ... }. `date` is 'YYYY-MM-DD', optionally followed
    // by a space and 'HH:MM' or 'HH:MM:SS', or an array of a start and an end such text.
    calendarEvents: [],
    // Texts per language. Name lists are words separated by spaces; `dayMonth` places a day
    // number and a month name.
    languages: {
      en: {
        months: 'January February March April May June July August September October November December',
        monthsShort: 'Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec',
        weekdays: 'Sunday Monday Tuesday Wednesday Thursday Friday Saturday',
        weekdaysShort: 'Sun Mon Tue Wed Thu Fri Sat',
        dayMonth: '{month} {day}',
        calendarLabel: 'Calendar',
        noEvents: 'No events',
        allDay: 'All day',
        previousYear: 'Previous year',
        nextYear: 'Next year',
        monthsLabel: 'Months',
        eventsLabel: 'Events',
        eventOne: 'event',
        eventMany: 'events'
      },
      es: {
        months: 'enero febrero marzo abril mayo junio julio agosto septiembre octubre noviembre diciembre',
        monthsShort: 'ene feb mar abr may jun jul ago sept oct nov dic',
        weekdays: 'domingo lunes martes miércoles jueves viernes sábado',
        weekdaysShort: 'dom lun mar mié jue vie sáb',
        dayMonth: '{day} de {month}',
        calendarLabel: 'Calendario',
        noEvents: 'No hay eventos',
        allDay: 'Todo el día',
        previousYear: 'Año anterior',
        nextYear: 'Año siguiente',
        monthsLabel: 'Meses',
        eventsLabel: 'Eventos',
        eventOne: 'evento',
        eventMany: 'eventos'
      },
      de: {
        months: 'Januar Februar März April Mai Juni Juli August September Oktober November Dezember',
        monthsShort: 'Jan Feb Mär Apr Mai Jun Jul Aug Sep Okt Nov Dez',
        weekdays: 'Sonntag Montag Dienstag Mittwoch Donnerstag Freitag Samstag',
        weekdaysShort: 'So Mo Di Mi Do Fr Sa',
        dayMonth: '{day}. {month}',
        calendarLabel: 'Kalender',
        noEvents: 'Keine Termine',
        allDay: 'Ganztägig',
        previousYear: 'Vorheriges Jahr',
        nextYear: 'Nächstes Jahr',
        monthsLabel: 'Monate',
        eventsLabel: 'Termine',
        eventOne: 'Termin',
        eventMany: 'Termine'
      },
      pt: {
        months: 'janeiro fevereiro março abril maio junho julho agosto setembro outubro novembro dezembro',
        monthsShort: 'jan fev mar abr mai jun jul ago set out nov dez',
        weekdays: 'domingo segunda-feira terça-feira quarta-feira quinta-feira sexta-feira sábado',
        weekdaysShort: 'dom seg ter qua qui sex sáb',
        dayMonth: '{day} de {month}',
        calendarLabel: 'Calendário',
        noEvents: 'Sem eventos',
        allDay: 'Dia inteiro',
        previousYear: 'Ano anterior',
        nextYear: 'Próximo ano',
        monthsLabel: 'Meses',
        eventsLabel: 'Eventos',
        eventOne: 'evento',
        eventMany: 'eventos'
      },
      fr: {
        months: 'janvier février mars avril mai juin juillet août septembre octobre novembre décembre',
        monthsShort: 'janv. févr. mars avr. mai juin juil. août sept. oct. nov. déc.',
        weekdays: 'dimanche lundi mardi mercredi jeudi vendredi samedi',
        weekdaysShort: 'dim. lun. mar. mer. jeu. ven. sam.',
        dayMonth: '{day} {month}',
        calendarLabel: 'Calendrier',
        noEvents: 'Aucun événement',
        allDay: 'Toute la journée',
        previousYear: 'Année précédente',
        nextYear: 'Année suivante',
        monthsLabel: 'Mois',
        eventsLabel: 'Événements',
        eventOne: 'événement',
        eventMany: 'événements'
      },
      nl: {
        months: 'januari februari maart april mei juni juli augustus september oktober november december',
        monthsShort: 'jan feb mrt apr mei jun jul aug sep okt nov dec',
        weekdays: 'zondag maandag dinsdag woensdag donderdag vrijdag zaterdag',
        weekdaysShort: 'zo ma di wo do vr za',
        dayMonth: '{day} {month}',
        calendarLabel: 'Kalender',
        noEvents: 'Geen evenementen',
        allDay: 'Hele dag',
        previousYear: 'Vorig jaar',
        nextYear: 'Volgend jaar',
        monthsLabel: 'Maanden',
        eventsLabel: 'Evenementen',
        eventOne: 'evenement',
        eventMany: 'evenementen'
      }
    }
  };

  let instanceCount = 0;

  // ---- Days as numbers: days since 1970-01-01, free of time zones and daylight saving. ----

  function isLeap(year) {
    return (year % 4 === 0 && year % 100 !== 0) || year % 400 === 0;
  }

  function daysInMonth(year, month) {
    return [31, isLeap(year) ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31][month];
  }

  // month is 0 to 11.
  function dayNumber(year, month, day) {
    const y = month < 2 ? year - 1 : year;
    const era = Math.floor(y / 400);
    const yearOfEra = y - era * 400;
    const dayOfYear = Math.floor((153 * (month + (month < 2 ? 10 : -2)) + 2) / 5) + day - 1;
    const dayOfEra = yearOfEra * 365 + Math.floor(yearOfEra / 4) - Math.floor(yearOfEra / 100) +
      dayOfYear;
    return era * 146097 + dayOfEra - 719468;
  }

  function civilDate(number) {
    const z = number + 719468;
    const era = Math.floor(z / 146097);
    const dayOfEra = z - era * 146097;
    const yearOfEra = Math.floor((dayOfEra - Math.floor(dayOfEra / 1460) +
      Math.floor(dayOfEra / 36524) - Math.floor(dayOfEra / 146096)) / 365);
    const dayOfYear = dayOfEra - (365 * yearOfEra + Math.floor(yearOfEra / 4) -
      Math.floor(yearOfEra / 100));
    const mp = Math.floor((5 * dayOfYear + 2) / 153);
    const month = mp < 10 ? mp + 2 : mp - 10;
    return {
      year: yearOfEra + era * 400 + (month < 2 ? 1 : 0),
      month: month,
      day: dayOfYear - Math.floor((153 * mp + 2) / 5) + 1
    };
  }

  function weekday(number) {
    return (((number + 4) % 7) + 7) % 7; // 1970-01-01 was a Thursday
  }

  function todayNumber() {
    const now = new Date();
    return dayNumber(now.getFullYear(), now.getMonth(), now.getDate());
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
    if (month < 0 || month > 11 || day < 1 || day > daysInMonth(year, month)) {
      return null;
    }
    const result = { day: dayNumber(year, month, day), seconds: null, time: null };
    const time = match[4] === undefined ? null : TIME_TEXT.exec(match[4]);
    if (time) {
      const hours = +time[1];
      const minutes = +time[2];
      const seconds = time[3] === undefined ? 0 : +time[3];
      if (hours <= 23 && minutes <= 59 && seconds <= 59) {
        result.seconds = hours * 3600 + minutes * 60 + seconds;
        result.time = (hours < 10 ? '0' : '') + hours + ':' + time[2];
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
    const o = $.extend({}, $.fn[NAME].defaults, $.isPlainObject(options) ? options : {});
    const firstDay = Number(o.firstDayOfWeek);
    const base = $.fn[NAME].defaults;
    return {
      firstDayOfWeek: firstDay >= 0 && firstDay <= 6 && firstDay % 1 === 0 ? firstDay : 0,
      language: typeof o.language === 'string' && o.language.trim() ? o.language.trim() : 'en',
      sidebarToggler: toFlag(o.sidebarToggler, base.sidebarToggler),
      eventListToggler: toFlag(o.eventListToggler, base.eventListToggler),
      sidebarDisplayDefault: toFlag(o.sidebarDisplayDefault, base.sidebarDisplayDefault),
      eventDisplayDefault: toFlag(o.eventDisplayDefault, base.eventDisplayDefault),
      todayHighlight: toFlag(o.todayHighlight, base.todayHighlight),
      calendarEvents: Array.isArray(o.calendarEvents) ? o.calendarEvents : [],
      languages: $.isPlainObject(o.languages) ? o.languages : base.languages
    };
  }

  function intlTexts(tag, english) {
    let locale;
    try {
      locale = Intl.DateTimeFormat.supportedLocalesOf([tag])[0];
    } catch (e) {
      return null; // not a well-formed language tag
    }
    if (!locale) {
      return null;
    }
    const names = (options, count, dateOf) => {
      const format = new Intl.DateTimeFormat(locale, $.extend({ timeZone: 'UTC' }, options));
      const list = [];
      for (let i = 0; i < count; i++) {
        list.push(format.format(dateOf(i)));
      }
      return list;
    };
    const monthDate = (i) => new Date(Date.UTC(2021, i, 15));
    const weekdayDate = (i) => new Date(Date.UTC(2021, 0, 3 + i)); // a Sunday
    const pattern = new Intl.DateTimeFormat(locale, { day: 'numeric', month: 'long', timeZone: 'UTC' })
      .formatToParts(monthDate(0))
      .map((part) => part.type === 'day' ? '{day}' : part.type === 'month' ? '{month}' : part.value)
      .join('');
    return $.extend({}, english, {
      months: names({ month: 'long' }, 12, monthDate),
      monthsShort: names({ month: 'short' }, 12, monthDate),
      weekdays: names({ weekday: 'long' }, 7, weekdayDate),
      weekdaysShort: names({ weekday: 'short' }, 7, weekdayDate),
      dayMonth: pattern
    });
  }

  const NAME_LISTS = ['months', 'monthsShort', 'weekdays', 'weekdaysShort'];

  function withNameLists(table) {
    const texts = $.extend({}, table);
    NAME_LISTS.forEach((key) => {
      if (typeof texts[key] === 'string') {
        texts[key] = texts[key].split(' ');
      }
    });
    return texts;
  }

  // The texts of a language tag and the language they are in: a table of `languages` for the
  // tag's primary language, else the browser's names, else English.
  function textsFor(tag, languages) {
    const primary = tag.toLowerCase().split(/[-_]/)[0];
    const english = withNameLists(languages.en || defaults.languages.en);
    if (Object.prototype.hasOwnProperty.call(languages, primary)) {
      return { texts: $.extend(english, withNameLists(languages[primary])), lang: primary };
    }
    const intl = intlTexts(tag, english);
    return intl ? { texts: intl, lang: tag } : { texts: english, lang: 'en' };
  }

  function capitalise(text, lang) {
    return text.charAt(0).toLocaleUpperCase(lang) + text.slice(1);
  }

  // ---- Events: cleaned up once, then indexed by day. ----

  function eventText(value) {
    return typeof value === 'string' ? value : typeof value === 'number' ? String(value) : '';
  }

  // One cleaned-up event, or null when it has no usable start date.
  function cleanEvent(source, seq) {
    if (!source || typeof source !== 'object') {
      return null;
    }
    const date = source.date;
    const startText = Array.isArray(date) ? date[0] : date;
    const start = parseDateText(startText);
    if (!start) {
      return null;
    }
    let end = Array.isArray(date) && date.length > 1 ? parseDateText(date[1]) : null;
    // An end before the start is ignored: the event shows on its start day.
    if (end && (end.day < start.day ||
        (end.day === start.day && end.seconds !== null && start.seconds !== null &&
         end.seconds < start.seconds))) {
      end = null;
    }
    return {
      source: source,
      seq: seq,
      name: eventText(source.name),
      color: eventText(source.color),
      start: start.day,
      end: end ? end.day : start.day,
      startSeconds: start.seconds,
      startTime: start.time,
      endTime: end ? end.time : null
    };
  }

  // Order of a day's list: entries running on from an earlier day, then all-day entries, then by
  // start time; in the given order where these are equal.
  function sortDay(list, day) {
    const key = (event) => {
      return event.start < day ? -2 : event.startSeconds === null ? -1 : event.startSeconds;
    };
    return list.sort((a, b) => key(a) - key(b) || a.seq - b.seq);
  }

  function formatDayMonth(texts, number, names) {
    const date = civilDate(number);
    return texts.dayMonth.replace('{day}', String(date.day)).replace('{month}', names[date.month]);
  }

  // The time line of an entry in the list.
  function formatWhen(texts, event) {
    if (event.end !== event.start) {
      const years = civilDate(event.start).year !== civilDate(event.end).year;
      const part = (day, time) => {
        return formatDayMonth(texts, day, texts.monthsShort) +
          (years ? ' ' + civilDate(day).year : '') + (time ? ' ' + time : '');
      };
      return part(event.start, event.startTime) + ' – ' + part(event.end, event.endTime);
    }
    if (event.startTime && event.endTime) {
      return event.startTime + ' – ' + event.endTime;
    }
    return event.startTime || texts.allDay;
  }

  // ---- Markup pieces. ----

  function element(tag, className, attributes) {
    const node = document.createElement(tag);
    if (className) {
      node.className = className;
    }
    if (attributes) {
      Object.keys(attributes).forEach((name) => node.setAttribute(name, attributes[name]));
    }
    return node;
  }

  function withText(node, text) {
    node.textContent = text;
    return node;
  }

  function iconButton(arrowClass, attributes) {
    const button = element('button', 'icon-button', $.extend({ type: 'button' }, attributes));
    button.appendChild(element('span', arrowClass, { 'aria-hidden': 'true' }));
    return button;
  }

  function renderSidebar(ids, texts) {
    const sidebar = element('div', 'calendar-sidebar', { id: ids.sidebar });
    const year = element('div', 'calendar-year');
    year.appendChild(iconButton('chevron-arrow-left', {
      'data-action': 'previous-year', 'aria-label': texts.previousYear
    }));
    year.appendChild(element('p', null, { 'aria-live': 'polite' }));
    year.appendChild(iconButton('chevron-arrow-right', {
      'data-action': 'next-year', 'aria-label': texts.nextYear
    }));
    sidebar.appendChild(year);
    const list = element('div', 'month-list');
    const months = element('ul', 'calendar-months', { 'aria-label': texts.monthsLabel });
    for (let i = 0; i < 12; i++) {
      const item = element('li');
      item.appendChild(element('button', 'month-button', { type: 'button', 'data-month': i }));
      months.appendChild(item);
    }
    list.appendChild(months);
    sidebar.appendChild(list);
    return sidebar;
  }

  function renderToggler(id, controls, arrowClass, label) {
    const toggler = element('span', null, { id: id });
    toggler.appendChild(iconButton(arrowClass, {
      'data-action': 'toggle', 'aria-controls': controls, 'aria-label': label
    }));
    return toggler;
  }

  function renderMonthPanel(ids, texts, firstDay, lang) {
    const inner = element('div', 'calendar-inner');
    const table = element('table', 'calendar-table', { role: 'grid', 'aria-labelledby': ids.title });
    const head = element('thead');
    const titleRow = element('tr', 'calendar-title');
    const title = element('th', null, { colspan: '7', id: ids.title, 'aria-live': 'polite' });
    title.appendChild(element('span', 'calendar-title-text'));
    titleRow.appendChild(title);
    head.appendChild(titleRow);
    const names = element('tr', 'calendar-header');
    for (let i = 0; i < 7; i++) {
      const day = (firstDay + i) % 7;
      names.appendChild(withText(element('th', 'calendar-header-day', { scope: 'col' }),
        capitalise(texts.weekdaysShort[day], lang)));
    }
    head.appendChild(names);
    table.appendChild(head);
    table.appendChild(element('tbody'));
    inner.appendChild(table);
    return inner;
  }

  function renderEventPanel(ids) {
    const panel = element('div', 'calendar-events', {
      id: ids.events, role: 'region', 'aria-labelledby': ids.heading
    });
    const header = element('div', 'event-header');
    header.appendChild(element('span', 'event-weekday'));
    header.appendChild(element('p', null, { id: ids.heading }));
    panel.appendChild(header);
    panel.appendChild(element('div', 'event-list'));
    return panel;
  }

  function renderEvent(texts, event, index) {
    const entry = element('div', 'event-container', {
      role: 'button', tabindex: '0', 'data-index': index
    });
    const icon = element('div', 'event-icon');
    const bullet = element('span', 'event-bullet');
    bullet.style.backgroundColor = event.color; // the browser drops what is not a colour
    icon.appendChild(bullet);
    entry.appendChild(icon);
    const info = element('div', 'event-info');
    info.appendChild(withText(element('p', 'event-title'), event.name));
    info.appendChild(withText(element('p', 'event-time'), formatWhen(texts, event)));
    entry.appendChild(info);
    return entry;
  }

  // ---- The calendar. ----

  class KaloCalendar {
    constructor(node, options) {
      this.element = node;
      this.$element = $(node);
      this.options = cleanOptions(options);
      const language = textsFor(this.options.language, this.options.languages);
      this.texts = language.texts;
      this.lang = language.lang;
      this.uid = ++instanceCount;

      this.events = [];
      this.byDay = new Map();
      this.longEvents = [];
      this.addToIndex(this.options.calendarEvents);

      this.today = todayNumber();
      this.selected = this.today;
      this.focused = this.today;
      const today = civilDate(this.today);
      this.year = today.year;
      this.month = today.month;
      this.dayEvents = [];

      this.narrow = false;
      // Open panels per layout, so that a narrow calendar that grows wide gets its own state back.
      this.open = {
        wide: { sidebar: this.options.sidebarDisplayDefault, events: this.options.eventDisplayDefault },
        narrow: {
          sidebar: this.options.sidebarDisplayDefault && !this.options.sidebarToggler,
          events: this.options.eventDisplayDefault && !this.options.eventListToggler
        }
      };

      this.build();
      this.bind();
      this.updateLayout();
      this.renderMonth();
    }

    build() {
      const o = this.options;
      const base = 'kalo-calendar-' + this.uid;
      const ids = {
        sidebar: base + '-sidebar', title: base + '-title', events: base + '-events',
        heading: base + '-heading'
      };
      const attributes = { lang: this.lang, role: 'region', 'aria-label': this.texts.calendarLabel };
      this.saved = { nodes: Array.prototype.slice.call(this.element.childNodes), attributes: {} };
      Object.keys(attributes).forEach((name) => {
        this.saved.attributes[name] = this.element.getAttribute(name);
        this.element.setAttribute(name, attributes[name]);
      });
      this.saved.nodes.forEach((child) => child.parentNode.removeChild(child));
      this.$element.addClass('kalo-calendar');

      this.sidebar = renderSidebar(ids, this.texts);
      if (o.sidebarToggler) {
        this.sidebar.appendChild(renderToggler('sidebarToggler', ids.sidebar, 'bars',
          this.texts.monthsLabel));
      }
      this.inner = renderMonthPanel(ids, this.texts, o.firstDayOfWeek, this.lang);
      this.eventPanel = renderEventPanel(ids);
      const fragment = document.createDocumentFragment();
      fragment.appendChild(this.sidebar);
      fragment.appendChild(this.inner);
      fragment.appendChild(this.eventPanel);
      if (o.eventListToggler) {
        fragment.appendChild(renderToggler('eventListToggler', ids.events, 'chevron-arrow-right',
          this.texts.eventsLabel));
      }
      this.element.appendChild(fragment);

      this.yearText = this.sidebar.querySelector('.calendar-year > p');
      this.monthButtons = this.sidebar.querySelectorAll('.month-button');
      this.title = this.inner.querySelector('.calendar-title-text');
      this.body = this.inner.querySelector('tbody');
      this.weekdayText = this.eventPanel.querySelector('.event-weekday');
      this.heading = this.eventPanel.querySelector('.event-header > p');
      this.list = this.eventPanel.querySelector('.event-list');
      this.renderMonthNames();
    }

    bind() {
      const self = this;
      this.$element
        .on('click' + NS, 'button[data-action]', function () {
          self.onAction(this);
        })
        .on('click' + NS, '.month-button', function () {
          self.onMonth(Number(this.getAttribute('data-month')));
        })
        .on('click' + NS, 'td[data-day]', function () {
          self.choose(Number(this.getAttribute('data-day')));
        })
        .on('click' + NS, '.event-container', function () {
          self.selectEvent(Number(this.getAttribute('data-index')));
        })
        .on('keydown' + NS, 'td[data-day]', function (e) {
          self.onDayKey(e, Number(this.getAttribute('data-day')));
        })
        .on('keydown' + NS, '.event-container', function (e) {
          if (e.key === 'Enter' || e.key === ' ') {
            e.preventDefault();
            self.selectEvent(Number(this.getAttribute('data-index')));
          }
        })
        .on('keydown' + NS, '.calendar-sidebar', function (e) {
          if (e.key === 'Escape' && self.sidebarIsDrawer()) {
            self.setOpen('sidebar', false);
            self.focusToggler('sidebarToggler');
          }
        });
      if (typeof ResizeObserver === 'function') {
        this.observer = new ResizeObserver(() => this.updateLayout());
        this.observer.observe(this.element);
      }
    }

    destroy() {
      if (this.observer) {
        this.observer.disconnect();
      }
      this.$element.off(NS).removeData(NAME)
        .removeClass('kalo-calendar calendar-narrow sidebar-closed events-closed');
      [this.sidebar, this.inner, this.eventPanel].concat(this.$element.children('#eventListToggler').get())
        .forEach((node) => node.parentNode.removeChild(node));
      const node = this.element;
      const saved = this.saved.attributes;
      Object.keys(saved).forEach((name) => {
        if (saved[name] === null) {
          node.removeAttribute(name);
        } else {
          node.setAttribute(name, saved[name]);
        }
      });
      this.saved.nodes.forEach((child) => node.appendChild(child));
    }

    // ---- Events ----

    addToIndex(list) {
      const touched = new Set();
      for (let i = 0; i < list.length; i++) {
        const event = cleanEvent(list[i], this.events.length);
        if (!event) {
          continue;
        }
        this.events.push(event);
        if (event.end - event.start > LONG_RANGE_DAYS) {
          this.longEvents.push(event);
          continue;
        }
        for (let day = event.start; day <= event.end; day++) {
          let bucket = this.byDay.get(day);
          if (!bucket) {
            bucket = [];
            this.byDay.set(day, bucket);
          }
          bucket.push(event);
          touched.add(day);
        }
      }
      touched.forEach((day) => sortDay(this.byDay.get(day), day));
    }

    // The events of one day, in list order.
    eventsOn(day) {
      const indexed = this.byDay.get(day) || [];
      const long = this.longEvents.filter((e) => e.start <= day && e.end >= day);
      return long.length ? sortDay(long.concat(indexed), day) : indexed;
    }

    addEvents(events) {
      this.addToIndex(Array.isArray(events) ? events : [events]);
      this.renderMonth();
    }

    removeEvents(ids) {
      const gone = new Set((Array.isArray(ids) ? ids : [ids])
        .filter((id) => id !== undefined && id !== null)
        .map(String));
      const kept = this.events
        .filter((e) => !gone.has(String(e.source.id)))
        .map((e) => e.source);
      this.events = [];
      this.byDay = new Map();
      this.longEvents = [];
      this.addToIndex(kept);
      this.renderMonth();
    }

    selectEvent(index) {
      const event = this.dayEvents[index];
      if (event) {
        this.$element.trigger('selectEvent', [event.source]);
      }
    }

    // ---- Navigation ----

    onAction(button) {
      const action = button.getAttribute('data-action');
      if (action === 'previous-year' || action === 'next-year') {
        this.show(this.year + (action === 'next-year' ? 1 : -1), this.month);
      } else if (action === 'toggle') {
        const panel = button.parentNode.id === 'sidebarToggler' ? 'sidebar' : 'events';
        this.setOpen(panel, !this.open[this.layout()][panel]);
      }
    }

    onMonth(month) {
      this.show(this.year, month);
      if (this.sidebarIsDrawer()) {
        this.setOpen('sidebar', false);
        this.focusToggler('sidebarToggler');
      }
    }

    // Shows a month and chooses the same day in it (the last day of a shorter month).
    show(year, month) {
      const chosen = civilDate(this.selected);
      this.year = year;
      this.month = month;
      this.selected = dayNumber(year, month, Math.min(chosen.day, daysInMonth(year, month)));
      this.focused = this.selected;
      this.renderMonth();
    }

    selectDate(date) {
      let day = null;
      if (date instanceof Date && !isNaN(date.getTime())) {
        day = dayNumber(date.getFullYear(), date.getMonth(), date.getDate());
      } else {
        const parsed = parseDateText(date);
        day = parsed && parsed.day;
      }
      if (day !== null) {
        const civil = civilDate(day);
        this.year = civil.year;
        this.month = civil.month;
        this.selected = this.focused = day;
        this.renderMonth();
      }
    }

    choose(day) {
      const previous = this.body.querySelector('td[aria-selected="true"]');
      if (previous) {
        previous.setAttribute('aria-selected', 'false');
        previous.firstChild.classList.remove('calendar-active');
      }
      this.selected = this.focused = day;
      const cell = this.cell(day);
      if (cell) {
        cell.setAttribute('aria-selected', 'true');
        cell.firstChild.classList.add('calendar-active');
        this.setFocusable(cell);
      }
      this.renderEventList();
    }

    onDayKey(e, day) {
      const first = dayNumber(this.year, this.month, 1);
      const last = first + daysInMonth(this.year, this.month) - 1;
      const column = (weekday(day) - this.options.firstDayOfWeek + 7) % 7;
      const moves = {
        ArrowLeft: -1, ArrowRight: 1, ArrowUp: -7, ArrowDown: 7,
        Home: -column, End: 6 - column,
        PageUp: -daysInMonth(this.year, this.month === 0 ? 11 : this.month - 1),
        PageDown: daysInMonth(this.year, this.month)
      };
      if (e.key === 'Enter' || e.key === ' ') {
        e.preventDefault();
        this.choose(day);
        return;
      }
      if (!Object.prototype.hasOwnProperty.call(moves, e.key)) {
        return;
      }
      e.preventDefault();
      const target = day + moves[e.key];
      this.focused = target;
      if (target < first || target > last) {
        const civil = civilDate(target);
        this.year = civil.year;
        this.month = civil.month;
        this.renderMonth();
      }
      const cell = this.cell(target);
      this.setFocusable(cell);
      cell.focus();
    }

    // ---- Panels and layout ----

    layout() {
      return this.narrow ? 'narrow' : 'wide';
    }

    sidebarIsDrawer() {
      return this.narrow && this.options.sidebarToggler;
    }

    setOpen(panel, open) {
      this.open[this.layout()][panel] = open;
      this.applyPanels();
    }

    focusToggler(id) {
      const button = this.$element.find('#' + id + ' > button').get(0);
      if (button) {
        button.focus();
      }
    }

    applyPanels() {
      const open = this.open[this.layout()];
      this.$element
        .toggleClass('sidebar-closed', !open.sidebar)
        .toggleClass('events-closed', !open.events);
      this.$element.find('#sidebarToggler > button').attr('aria-expanded', String(open.sidebar));
      this.$element.find('#eventListToggler > button').attr('aria-expanded', String(open.events));
    }

    updateLayout() {
      const width = this.element.clientWidth;
      if (width > 0) {
        const em = parseFloat(window.getComputedStyle(this.element).fontSize) || 16;
        const narrow = width < NARROW_EMS * em;
        if (narrow !== this.narrow) {
          this.narrow = narrow;
          this.$element.toggleClass('calendar-narrow', narrow);
          this.renderMonthNames();
        }
      }
      this.applyPanels();
    }

    // ---- Rendering ----

    renderMonthNames() {
      const names = this.narrow ? this.texts.monthsShort : this.texts.months;
      for (let i = 0; i < 12; i++) {
        this.monthButtons[i].textContent = capitalise(names[i], this.lang);
      }
    }

    cell(day) {
      return this.body.querySelector('td[data-day="' + day + '"]');
    }

    setFocusable(cell) {
      const current = this.body.querySelector('td[tabindex="0"]');
      if (current && current !== cell) {
        current.setAttribute('tabindex', '-1');
      }
      cell.setAttribute('tabindex', '0');
    }

    dayLabel(day, count) {
      const t = this.texts;
      const civil = civilDate(day);
      let label = capitalise(t.weekdays[weekday(day)], this.lang) + ', ' +
        formatDayMonth(t, day, t.months) + ' ' + civil.year;
      if (count > 0) {
        label += ', ' + count + ' ' + (count === 1 ? t.eventOne : t.eventMany);
      }
      return label;
    }

    renderMonth() {
      const t = this.texts;
      const first = dayNumber(this.year, this.month, 1);
      const length = daysInMonth(this.year, this.month);
      const last = first + length - 1;
      if (this.focused < first || this.focused > last) {
        this.focused = first + Math.min(civilDate(this.focused).day, length) - 1;
      }
      const focusInGrid = this.body.contains(document.activeElement);

      this.yearText.textContent = String(this.year);
      this.title.textContent = capitalise(t.months[this.month], this.lang) + ' ' + this.year;
      for (let i = 0; i < 12; i++) {
        const item = this.monthButtons[i].parentNode;
        item.className = i === this.month ? 'active-month' : '';
        if (i === this.month) {
          this.monthButtons[i].setAttribute('aria-current', 'true');
        } else {
          this.monthButtons[i].removeAttribute('aria-current');
        }
      }

      const body = element('tbody');
      const lead = (weekday(first) - this.options.firstDayOfWeek + 7) % 7;
      let row = null;
      for (let slot = 0; slot < lead + length || slot % 7 !== 0; slot++) {
        if (slot % 7 === 0) {
          row = body.appendChild(element('tr', 'calendar-body'));
        }
        const day = first + slot - lead;
        row.appendChild(day < first || day > last ? element('td', 'calendar-day calendar-empty')
          : this.renderDay(day));
      }
      this.inner.querySelector('table').replaceChild(body, this.body);
      this.body = body;
      if (focusInGrid) {
        this.cell(this.focused).focus();
      }
      this.renderEventList();
    }

    renderDay(day) {
      const events = this.eventsOn(day);
      const active = day === this.selected;
      const cell = element('td', 'calendar-day', {
        'data-day': day,
        tabindex: day === this.focused ? '0' : '-1',
        'aria-selected': String(active),
        'aria-label': this.dayLabel(day, events.length)
      });
      if (day === this.today) {
        cell.setAttribute('aria-current', 'date');
      }
      let className = 'day';
      if (active) {
        className += ' calendar-active';
      }
      if (day === this.today && this.options.todayHighlight) {
        className += ' calendar-today';
      }
      if (events.length) {
        className += ' has-events';
      }
      const box = element('div', className, { 'aria-hidden': 'true' });
      box.appendChild(withText(element('span', 'day-number'), String(civilDate(day).day)));
      if (events.length) {
        const markers = element('span', 'day-markers');
        for (let i = 0; i < events.length && i < MAX_MARKERS; i++) {
          const marker = markers.appendChild(element('span', 'day-marker'));
          marker.style.backgroundColor = events[i].color;
        }
        box.appendChild(markers);
      }
      cell.appendChild(box);
      return cell;
    }

    renderEventList() {
      const t = this.texts;
      this.dayEvents = this.eventsOn(this.selected);
      this.weekdayText.textContent = capitalise(t.weekdays[weekday(this.selected)], this.lang);
      this.heading.textContent = capitalise(formatDayMonth(t, this.selected, t.months), this.lang);
      const fragment = document.createDocumentFragment();
      if (!this.dayEvents.length) {
        fragment.appendChild(withText(element('p', 'event-empty'), t.noEvents));
      }
      for (let i = 0; i < this.dayEvents.length; i++) {
        fragment.appendChild(renderEvent(t, this.dayEvents[i], i));
      }
      this.list.textContent = '';
      this.list.appendChild(fragment);
    }
  }

  // ---- The plug-in method. ----

  const methods = ['selectDate', 'addEvents', 'removeEvents', 'destroy'];

  $.fn[NAME] = function (option) {
    const args = Array.prototype.slice.call(arguments, 1);
    if (typeof option === 'string' && methods.indexOf(option) < 0) {
      throw new Error(NAME + ": no method '" + option + "'");
    }
    return this.each(function () {
      const instance = $.data(this, NAME);
      if (typeof option === 'string') {
        if (instance) {
          instance[option].apply(instance, args);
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
