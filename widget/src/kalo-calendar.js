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
  // Below this width, in ems of the calendar's font, the panels no longer fit side by side.
  const NARROW_EMS = 42;
  // Ranges longer than a month grid are checked per shown month instead of being indexed by day.
  const LONG_RANGE_DAYS = 42;
  const MAX_MARKERS = 3;

  // The built-in languages. Name lists are words separated by spaces (or arrays); `dayMonth`
  // places a day number and a month name.
  const LANGUAGES = {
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
    // Event objects: { id, name, date, color, ... }. `date` is 'YYYY-MM-DD', optionally followed
    // by a space and 'HH:MM' or 'HH:MM:SS', or an array of a start and an end such text.
    calendarEvents: [],
    // Texts per language code, with the keys of LANGUAGES.en; a table may leave keys out, which
    // then come from English.
    languages: LANGUAGES
  };

  // The options that are true or false.
  const FLAG_OPTIONS = ['sidebarToggler', 'eventListToggler', 'sidebarDisplayDefault',
    'eventDisplayDefault', 'todayHighlight'];

  // The keys of a language table that hold a list of names.
  const NAME_LISTS = ['months', 'monthsShort', 'weekdays', 'weekdaysShort'];

  let instanceCount = 0;

  function hasOwn(object, key) {
    return Object.prototype.hasOwnProperty.call(object, key);
  }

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

  // English texts with the names that the browser knows for a language tag, or null when it
  // knows none.
  function intlTexts(tag, english) {
    let locale;
    try {
      locale = Intl.DateTimeFormat.supportedLocalesOf([tag])[0];
    } catch {
      // not a well-formed language tag
    }
    if (!locale) {
      return null;
    }
    const name = (date, options) => date.toLocaleDateString(locale, $.extend({ timeZone: 'UTC' }, options));
    const months = (style) => Array.from({ length: 12 }, (_, i) =>
      name(new Date(Date.UTC(2021, i, 15)), { month: style }));
    const weekdays = (style) => Array.from({ length: 7 }, (_, i) =>
      name(new Date(Date.UTC(2021, 0, 3 + i)), { weekday: style })); // from a Sunday
    const pattern = new Intl.DateTimeFormat(locale, { day: 'numeric', month: 'long', timeZone: 'UTC' })
      .formatToParts(new Date(Date.UTC(2021, 0, 15)))
      .map((part) => part.type === 'day' ? '{day}' : part.type === 'month' ? '{month}' : part.value)
      .join('');
    return $.extend({}, english, {
      months: months('long'),
      monthsShort: months('short'),
      weekdays: weekdays('long'),
      weekdaysShort: weekdays('short'),
      dayMonth: pattern
    });
  }

  // The texts of a language tag and the language they are in, as a pair: a table of `languages`
  // for the tag's primary language, else the browser's names, else English.
  function textsFor(tag, languages) {
    const primary = tag.toLowerCase().split(/[-_]/)[0];
    const english = withNameLists(languages.en || LANGUAGES.en);
    if (hasOwn(languages, primary)) {
      return [$.extend(english, withNameLists(languages[primary])), primary];
    }
    const intl = intlTexts(tag, english);
    return intl ? [intl, tag] : [english, 'en'];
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
      source_: source,
      seq_: seq,
      name_: eventText(source.name),
      color_: eventText(source.color),
      start_: start.day_,
      end_: end ? end.day_ : start.day_,
      startSeconds_: start.seconds_,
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

  function formatDayMonth(texts, number, names) {
    const date = civilDate(number);
    return texts.dayMonth.replace('{day}', String(date.day_)).replace('{month}', names[date.month_]);
  }

  // The time line of an entry in the list.
  function formatWhen(texts, event) {
    if (event.end_ !== event.start_) {
      const years = civilDate(event.start_).year_ !== civilDate(event.end_).year_;
      const part = (day, time) => {
        return formatDayMonth(texts, day, texts.monthsShort) +
          (years ? ' ' + civilDate(day).year_ : '') + (time ? ' ' + time : '');
      };
      return part(event.start_, event.startTime_) + ' – ' + part(event.end_, event.endTime_);
    }
    if (event.startTime_ && event.endTime_) {
      return event.startTime_ + ' – ' + event.endTime_;
    }
    return event.startTime_ || texts.allDay;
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

  function iconButton(arrowClass, attributes) {
    return element('button', 'icon-button', $.extend({ type: 'button' }, attributes),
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
        iconButton('chevron-arrow-left', {
          'data-action': 'previous-year', 'aria-label': texts.previousYear
        }),
        (parts.yearText_ = element('p', null, { 'aria-live': 'polite' })),
        iconButton('chevron-arrow-right', { 'data-action': 'next-year', 'aria-label': texts.nextYear })),
      element('div', 'month-list', null,
        element('ul', 'calendar-months', { 'aria-label': texts.monthsLabel },
          ...parts.monthButtons_.map((button) => element('li', null, null, button)))));
  }

  function renderToggler(id, controls, arrowClass, label) {
    return element('span', null, { id: id },
      iconButton(arrowClass, { 'data-action': 'toggle', 'aria-controls': controls, 'aria-label': label }));
  }

  function renderMonthPanel(ids, texts, firstDay, lang, parts) {
    const names = [];
    for (let i = 0; i < 7; i++) {
      names.push(element('th', 'calendar-header-day', { scope: 'col' },
        capitalise(texts.weekdaysShort[(firstDay + i) % 7], lang)));
    }
    return element('div', 'calendar-inner', null,
      element('table', 'calendar-table', { role: 'grid', 'aria-labelledby': ids.title },
        element('thead', null, null,
          element('tr', 'calendar-title', null,
            element('th', null, { colspan: '7', id: ids.title, 'aria-live': 'polite' },
              (parts.title_ = element('span', 'calendar-title-text')))),
          element('tr', 'calendar-header', null, ...names)),
        (parts.body_ = element('tbody'))));
  }

  function renderEventPanel(ids, parts) {
    return element('div', 'calendar-events', {
      id: ids.events, role: 'region', 'aria-labelledby': ids.heading
    },
    element('div', 'event-header', null,
      (parts.weekdayText_ = element('span', 'event-weekday')),
      (parts.heading_ = element('p', null, { id: ids.heading }))),
    (parts.list_ = element('div', 'event-list')));
  }

  function renderEvent(texts, event, index) {
    const bullet = element('span', 'event-bullet');
    bullet.style.backgroundColor = event.color_; // the browser drops what is not a colour
    return element('div', 'event-container', { role: 'button', tabindex: '0', 'data-index': index },
      element('div', 'event-icon', null, bullet),
      element('div', 'event-info', null,
        element('p', 'event-title', null, event.name_),
        element('p', 'event-time', null, formatWhen(texts, event))));
  }

  // ---- The calendar: one instance per element, kept in its jQuery data. ----

  class KaloCalendar {
    constructor(node, options) {
      this.node_ = node;
      this.$node_ = $(node);
      this.options_ = cleanOptions(options);
      [this.texts_, this.lang_] = textsFor(this.options_.language, this.options_.languages);
      this.today_ = localDay(new Date());
      this.narrow_ = false;
      this.dayEvents_ = []; // the chosen day's events, as listed
      this.build_();
      this.setEvents_(this.options_.calendarEvents);
      this.updateLayout_();
      this.goTo_(this.today_);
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
      const attributes = { lang: this.lang_, role: 'region', 'aria-label': texts.calendarLabel };
      // What destroy puts back: the children, and the attributes as they were (null: none).
      this.savedNodes_ = Array.from(node.childNodes);
      this.savedAttributes_ = {};
      Object.keys(attributes).forEach((name) => {
        this.savedAttributes_[name] = node.getAttribute(name);
      });
      this.$node_.attr(attributes).addClass('kalo-calendar');

      const parts = (this.parts_ = {});
      this.sidebar_ = renderSidebar(ids, texts, parts);
      this.inner_ = renderMonthPanel(ids, texts, o.firstDayOfWeek, this.lang_, parts);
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
      this.renderMonthNames_();
      this.bind_();
    }

    bind_() {
      const self = this;
      const number = (target, name) => +target.getAttribute('data-' + name);
      const choosing = (e) => {
        const yes = e.key === 'Enter' || e.key === ' ';
        if (yes) {
          e.preventDefault();
        }
        return yes;
      };
      this.$node_
        .on('click' + NS, 'button[data-action]', function () {
          self.onAction_(this);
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
        .on('keydown' + NS, 'td[data-day]', function (e) {
          if (choosing(e)) {
            self.choose_(number(this, 'day'));
          } else {
            self.onDayKey_(e, number(this, 'day'));
          }
        })
        .on('keydown' + NS, '.event-container', function (e) {
          if (choosing(e)) {
            self.selectEvent_(number(this, 'index'));
          }
        })
        .on('keydown' + NS, '.calendar-sidebar', (e) => {
          if (e.key === 'Escape' && this.sidebarIsDrawer_()) {
            this.closeDrawer_();
          }
        });
      if (typeof ResizeObserver === 'function') {
        this.observer_ = new ResizeObserver(() => this.updateLayout_());
        this.observer_.observe(this.node_);
      }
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

    onAction_(button) {
      const action = button.getAttribute('data-action');
      if (action === 'toggle') {
        const panel = button === this.toggles_.sidebar ? 'sidebar' : 'events';
        this.setOpen_(panel, !this.panels_()[panel]);
      } else {
        this.show_(this.year_ + (action === 'next-year' ? 1 : -1), this.month_);
      }
    }

    onMonth_(month) {
      this.show_(this.year_, month);
      if (this.sidebarIsDrawer_()) {
        this.closeDrawer_();
      }
    }

    // Shows a month and chooses the same day in it (the last day of a shorter month).
    show_(year, month) {
      const chosen = civilDate(this.selected_).day_;
      this.goTo_(dayNumber(year, month, Math.min(chosen, daysInMonth(year, month))));
    }

    // Shows the month of a day and chooses the day.
    goTo_(day) {
      const civil = civilDate(day);
      this.year_ = civil.year_;
      this.month_ = civil.month_;
      this.selected_ = this.focused_ = day;
      this.renderMonth_();
    }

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
    }

    onDayKey_(e, day) {
      const year = this.year_;
      const month = this.month_;
      const first = dayNumber(year, month, 1);
      const last = first + daysInMonth(year, month) - 1;
      const column = (weekday(day) - this.options_.firstDayOfWeek + 7) % 7;
      const moves = {
        ArrowLeft: -1, ArrowRight: 1, ArrowUp: -7, ArrowDown: 7,
        Home: -column, End: 6 - column,
        PageUp: -daysInMonth(year, month === 0 ? 11 : month - 1),
        PageDown: daysInMonth(year, month)
      };
      if (!hasOwn(moves, e.key)) {
        return;
      }
      e.preventDefault();
      const target = day + moves[e.key];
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

    applyPanels_() {
      const shown = this.panels_();
      this.$node_
        .toggleClass('sidebar-closed', !shown.sidebar)
        .toggleClass('events-closed', !shown.events);
      $.each(this.toggles_, (panel, button) => button.setAttribute('aria-expanded', shown[panel]));
    }

    updateLayout_() {
      const node = this.node_;
      const width = node.clientWidth;
      if (width > 0) {
        const em = parseFloat(getComputedStyle(node).fontSize) || 16;
        const narrow = width < NARROW_EMS * em;
        if (narrow !== this.narrow_) {
          this.narrow_ = narrow;
          this.$node_.toggleClass('calendar-narrow', narrow);
          this.renderMonthNames_();
        }
      }
      this.applyPanels_();
    }

    // ---- Rendering ----

    renderMonthNames_() {
      const names = this.narrow_ ? this.texts_.monthsShort : this.texts_.months;
      this.parts_.monthButtons_.forEach((button, i) => {
        button.textContent = capitalise(names[i], this.lang_);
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

    dayLabel_(day, count) {
      const texts = this.texts_;
      let label = capitalise(texts.weekdays[weekday(day)], this.lang_) + ', ' +
        formatDayMonth(texts, day, texts.months) + ' ' + civilDate(day).year_;
      if (count) {
        label += ', ' + count + ' ' + (count === 1 ? texts.eventOne : texts.eventMany);
      }
      return label;
    }

    renderMonth_() {
      const parts = this.parts_;
      const year = this.year_;
      const month = this.month_;
      const first = dayNumber(year, month, 1);
      const length = daysInMonth(year, month);
      const last = first + length - 1;
      if (this.focused_ < first || this.focused_ > last) {
        this.focused_ = first + Math.min(civilDate(this.focused_).day_, length) - 1;
      }
      const focusInGrid = parts.body_.contains(document.activeElement);

      parts.yearText_.textContent = year;
      parts.title_.textContent = capitalise(this.texts_.months[month], this.lang_) + ' ' + year;
      parts.monthButtons_.forEach((button, i) => {
        const isShown = i === month;
        button.parentNode.className = isShown ? 'active-month' : '';
        $(button).attr('aria-current', isShown ? 'true' : null);
      });

      const body = element('tbody');
      const lead = (weekday(first) - this.options_.firstDayOfWeek + 7) % 7;
      let row = null;
      for (let slot = 0; slot < lead + length || slot % 7 !== 0; slot++) {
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

    renderDay_(day) {
      const list = this.eventsOn_(day);
      const active = day === this.selected_;
      const isToday = day === this.today_;
      const cell = element('td', 'calendar-day', {
        'data-day': day,
        tabindex: day === this.focused_ ? 0 : -1,
        'aria-selected': active,
        'aria-label': this.dayLabel_(day, list.length)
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
        const markers = box.appendChild(element('span', 'day-markers'));
        for (let i = 0; i < list.length && i < MAX_MARKERS; i++) {
          markers.appendChild(element('span', 'day-marker')).style.backgroundColor = list[i].color_;
        }
      }
      return cell;
    }

    renderEventList_() {
      const parts = this.parts_;
      const texts = this.texts_;
      const selected = this.selected_;
      const list = (this.dayEvents_ = this.eventsOn_(selected));
      parts.weekdayText_.textContent = capitalise(texts.weekdays[weekday(selected)], this.lang_);
      parts.heading_.textContent = capitalise(formatDayMonth(texts, selected, texts.months), this.lang_);
      const fragment = document.createDocumentFragment();
      if (!list.length) {
        fragment.append(element('p', 'event-empty', null, texts.noEvents));
      }
      for (let i = 0; i < list.length; i++) {
        fragment.append(renderEvent(texts, list[i], i));
      }
      parts.list_.textContent = '';
      parts.list_.append(fragment);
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
      if (this.observer_) {
        this.observer_.disconnect();
      }
      this.$node_.off(NS).removeData(NAME)
        .removeClass('kalo-calendar calendar-narrow sidebar-closed events-closed');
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
