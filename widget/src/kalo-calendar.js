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
    // Texts per language, a key of `languages` each: see TEXT_KEYS.
    languages: {}
  };

  // The texts of the built-in languages, in this order. Name lists are words separated by spaces;
  // a number in place of a list of short names takes that many first letters of each full name.
  // `dayMonth` places a day number and a month name.
  const TEXT_KEYS = ('months monthsShort weekdays weekdaysShort dayMonth calendarLabel noEvents allDay ' +
    'previousYear nextYear monthsLabel eventsLabel eventOne eventMany').split(' ');
  const BUILT_IN_TEXTS = {
    en: [
      'January February March April May June July August September October November December',
      3,
      'Sunday Monday Tuesday Wednesday Thursday Friday Saturday',
      3,
      '{month} {day}',
      'Calendar', 'No events', 'All day', 'Previous year', 'Next year', 'Months', 'Events',
      'event', 'events'
    ],
    es: [
      'enero febrero marzo abril mayo junio julio agosto septiembre octubre noviembre diciembre',
      'ene feb mar abr may jun jul ago sept oct nov dic',
      'domingo lunes martes miércoles jueves viernes sábado',
      3,
      '{day} de {month}',
      'Calendario', 'No hay eventos', 'Todo el día', 'Año anterior', 'Año siguiente', 'Meses',
      'Eventos', 'evento', 'eventos'
    ],
    de: [
      'Januar Februar März April Mai Juni Juli August September Oktober November Dezember',
      3,
      'Sonntag Montag Dienstag Mittwoch Donnerstag Freitag Samstag',
      2,
      '{day}. {month}',
      'Kalender', 'Keine Termine', 'Ganztägig', 'Vorheriges Jahr', 'Nächstes Jahr', 'Monate',
      'Termine', 'Termin', 'Termine'
    ],
    pt: [
      'janeiro fevereiro março abril maio junho julho agosto setembro outubro novembro dezembro',
      3,
      'domingo segunda-feira terça-feira quarta-feira quinta-feira sexta-feira sábado',
      3,
      '{day} de {month}',
      'Calendário', 'Sem eventos', 'Dia inteiro', 'Ano anterior', 'Próximo ano', 'Meses',
      'Eventos', 'evento', 'eventos'
    ],
    fr: [
      'janvier février mars avril mai juin juillet août septembre octobre novembre décembre',
      'janv. févr. mars avr. mai juin juil. août sept. oct. nov. déc.',
      'dimanche lundi mardi mercredi jeudi vendredi samedi',
      'dim. lun. mar. mer. jeu. ven. sam.',
      '{day} {month}',
      'Calendrier', 'Aucun événement', 'Toute la journée', 'Année précédente', 'Année suivante',
      'Mois', 'Événements', 'événement', 'événements'
    ],
    nl: [
      'januari februari maart april mei juni juli augustus september oktober november december',
      'jan feb mrt apr mei jun jul aug sep okt nov dec',
      'zondag maandag dinsdag woensdag donderdag vrijdag zaterdag',
      2,
      '{day} {month}',
      'Kalender', 'Geen evenementen', 'Hele dag', 'Vorig jaar', 'Volgend jaar', 'Maanden',
      'Evenementen', 'evenement', 'evenementen'
    ]
  };
  Object.keys(BUILT_IN_TEXTS).forEach((code) => {
    const table = (defaults.languages[code] = {});
    TEXT_KEYS.forEach((key, i) => {
      table[key] = BUILT_IN_TEXTS[code][i];
    });
  });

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
    // The options are flags, but for the four set after them.
    const clean = {};
    Object.keys(defaults).forEach((name) => {
      clean[name] = toFlag(o[name], base[name]);
    });
    return $.extend(clean, {
      firstDayOfWeek: firstDay >= 0 && firstDay <= 6 && firstDay % 1 === 0 ? firstDay : 0,
      language: typeof o.language === 'string' && o.language.trim() ? o.language.trim() : 'en',
      calendarEvents: Array.isArray(o.calendarEvents) ? o.calendarEvents : [],
      languages: $.isPlainObject(o.languages) ? o.languages : base.languages
    });
  }

  function intlTexts(tag, english) {
    let locale;
    try {
      locale = Intl.DateTimeFormat.supportedLocalesOf([tag])[0];
    } catch (e) {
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

  const NAME_LISTS = TEXT_KEYS.slice(0, 4); // months, monthsShort, weekdays, weekdaysShort

  function withNameLists(table) {
    const texts = $.extend({}, table);
    NAME_LISTS.forEach((key) => {
      const full = texts[key.replace('Short', '')];
      if (typeof texts[key] === 'string') {
        texts[key] = texts[key].split(' ');
      } else if (typeof texts[key] === 'number' && Array.isArray(full)) {
        texts[key] = full.map((name) => name.slice(0, texts[key]));
      }
    });
    return texts;
  }

  // The texts of a language tag and the language they are in, as a pair: a table of `languages`
  // for the tag's primary language, else the browser's names, else English.
  function textsFor(tag, languages) {
    const primary = tag.toLowerCase().split(/[-_]/)[0];
    const english = withNameLists(languages.en || defaults.languages.en);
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

  // ---- The calendar. ----

  // Builds the calendar inside `node`; returns its methods.
  function KaloCalendar(node, options) {
    const $node = $(node);
    const o = cleanOptions(options);
    const [texts, lang] = textsFor(o.language, o.languages);
    const today = localDay(new Date());
    // Open panels per layout, so that a narrow calendar that grows wide gets its own state back.
    const open = {
      wide: { sidebar: o.sidebarDisplayDefault, events: o.eventDisplayDefault },
      narrow: {
        sidebar: o.sidebarDisplayDefault && !o.sidebarToggler,
        events: o.eventDisplayDefault && !o.eventListToggler
      }
    };
    let events; // every cleaned-up event
    let byDay; // day number -> the events of that day, for events of up to LONG_RANGE_DAYS days
    let longEvents; // the longer ones
    let year;
    let month; // the month shown
    let selected; // the chosen day
    let focused; // the day cell that takes the focus
    let dayEvents = []; // the chosen day's events, as listed
    let narrow = false;

    // ---- Building ----

    const base = 'kalo-calendar-' + ++instanceCount;
    const ids = {
      sidebar: base + '-sidebar', title: base + '-title', events: base + '-events',
      heading: base + '-heading'
    };
    const attributes = { lang: lang, role: 'region', 'aria-label': texts.calendarLabel };
    // What destroy puts back: the children, and the attributes as they were (null: none).
    const savedNodes = Array.from(node.childNodes);
    const savedAttributes = {};
    Object.keys(attributes).forEach((name) => {
      savedAttributes[name] = node.getAttribute(name);
    });
    $node.attr(attributes).addClass('kalo-calendar');

    const parts = {};
    const sidebar = renderSidebar(ids, texts, parts);
    const inner = renderMonthPanel(ids, texts, o.firstDayOfWeek, lang, parts);
    const eventPanel = renderEventPanel(ids, parts);
    const monthButtons = parts.monthButtons_;
    let body = parts.body_;
    node.textContent = '';
    node.append(sidebar, inner, eventPanel);
    // The toggles' buttons by the panel they fold, for the toggles that are shown.
    const toggles = {};
    if (o.sidebarToggler) {
      sidebar.append(renderToggler('sidebarToggler', ids.sidebar, 'bars', texts.monthsLabel));
      toggles.sidebar = sidebar.lastChild.firstChild;
    }
    if (o.eventListToggler) {
      node.append(renderToggler('eventListToggler', ids.events, 'chevron-arrow-right', texts.eventsLabel));
      toggles.events = node.lastChild.firstChild;
    }
    renderMonthNames();

    const number = (target, name) => +target.getAttribute('data-' + name);
    const choosing = (e) => {
      const yes = e.key === 'Enter' || e.key === ' ';
      if (yes) {
        e.preventDefault();
      }
      return yes;
    };
    $node
      .on('click' + NS, 'button[data-action]', function () {
        onAction(this);
      })
      .on('click' + NS, '.month-button', function () {
        onMonth(number(this, 'month'));
      })
      .on('click' + NS, 'td[data-day]', function () {
        choose(number(this, 'day'));
      })
      .on('click' + NS, '.event-container', function () {
        selectEvent(number(this, 'index'));
      })
      .on('keydown' + NS, 'td[data-day]', function (e) {
        if (choosing(e)) {
          choose(number(this, 'day'));
        } else {
          onDayKey(e, number(this, 'day'));
        }
      })
      .on('keydown' + NS, '.event-container', function (e) {
        if (choosing(e)) {
          selectEvent(number(this, 'index'));
        }
      })
      .on('keydown' + NS, '.calendar-sidebar', (e) => {
        if (e.key === 'Escape' && sidebarIsDrawer()) {
          closeDrawer();
        }
      });
    const observer = typeof ResizeObserver === 'function' ? new ResizeObserver(updateLayout) : null;
    if (observer) {
      observer.observe(node);
    }

    setEvents(o.calendarEvents);
    updateLayout();
    goTo(today);

    // ---- Events ----

    function setEvents(list) {
      events = [];
      byDay = new Map();
      longEvents = [];
      addToIndex(list);
    }

    function addToIndex(list) {
      const touched = new Set();
      for (let i = 0; i < list.length; i++) {
        const event = cleanEvent(list[i], events.length);
        if (!event) {
          continue;
        }
        events.push(event);
        if (event.end_ - event.start_ > LONG_RANGE_DAYS) {
          longEvents.push(event);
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
    function eventsOn(day) {
      const indexed = byDay.get(day) || [];
      const long = longEvents.filter((e) => e.start_ <= day && e.end_ >= day);
      return long.length ? sortDay(long.concat(indexed), day) : indexed;
    }

    function selectEvent(index) {
      const event = dayEvents[index];
      if (event) {
        $node.trigger('selectEvent', [event.source_]);
      }
    }

    // ---- Navigation ----

    function onAction(button) {
      const action = button.getAttribute('data-action');
      if (action === 'toggle') {
        const panel = button === toggles.sidebar ? 'sidebar' : 'events';
        setOpen(panel, !panels()[panel]);
      } else {
        show(year + (action === 'next-year' ? 1 : -1), month);
      }
    }

    function onMonth(shownMonth) {
      show(year, shownMonth);
      if (sidebarIsDrawer()) {
        closeDrawer();
      }
    }

    // Shows a month and chooses the same day in it (the last day of a shorter month).
    function show(newYear, newMonth) {
      const chosen = civilDate(selected).day_;
      goTo(dayNumber(newYear, newMonth, Math.min(chosen, daysInMonth(newYear, newMonth))));
    }

    // Shows the month of a day and chooses the day.
    function goTo(day) {
      const civil = civilDate(day);
      year = civil.year_;
      month = civil.month_;
      selected = focused = day;
      renderMonth();
    }

    function choose(day) {
      const previous = body.querySelector('td[aria-selected="true"]');
      if (previous) {
        previous.setAttribute('aria-selected', 'false');
        previous.firstChild.classList.remove('calendar-active');
      }
      selected = focused = day;
      const cell = cellOf(day);
      if (cell) {
        cell.setAttribute('aria-selected', 'true');
        cell.firstChild.classList.add('calendar-active');
        setFocusable(cell);
      }
      renderEventList();
    }

    function onDayKey(e, day) {
      const first = dayNumber(year, month, 1);
      const last = first + daysInMonth(year, month) - 1;
      const column = (weekday(day) - o.firstDayOfWeek + 7) % 7;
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
      focused = target;
      if (target < first || target > last) {
        const civil = civilDate(target);
        year = civil.year_;
        month = civil.month_;
        renderMonth();
      }
      const cell = cellOf(target);
      setFocusable(cell);
      cell.focus();
    }

    // ---- Panels and layout ----

    // The open panels of the present layout.
    function panels() {
      return open[narrow ? 'narrow' : 'wide'];
    }

    function sidebarIsDrawer() {
      return narrow && o.sidebarToggler;
    }

    function setOpen(panel, isOpen) {
      panels()[panel] = isOpen;
      applyPanels();
    }

    // The month drawer closes and gives the focus back to its toggle.
    function closeDrawer() {
      setOpen('sidebar', false);
      toggles.sidebar.focus();
    }

    function applyPanels() {
      const shown = panels();
      $node
        .toggleClass('sidebar-closed', !shown.sidebar)
        .toggleClass('events-closed', !shown.events);
      $.each(toggles, (panel, button) => button.setAttribute('aria-expanded', shown[panel]));
    }

    function updateLayout() {
      const width = node.clientWidth;
      if (width > 0) {
        const em = parseFloat(getComputedStyle(node).fontSize) || 16;
        const isNarrow = width < NARROW_EMS * em;
        if (isNarrow !== narrow) {
          narrow = isNarrow;
          $node.toggleClass('calendar-narrow', narrow);
          renderMonthNames();
        }
      }
      applyPanels();
    }

    // ---- Rendering ----

    function renderMonthNames() {
      const names = narrow ? texts.monthsShort : texts.months;
      monthButtons.forEach((button, i) => {
        button.textContent = capitalise(names[i], lang);
      });
    }

    function cellOf(day) {
      return body.querySelector('td[data-day="' + day + '"]');
    }

    function setFocusable(cell) {
      const current = body.querySelector('td[tabindex="0"]');
      if (current && current !== cell) {
        current.setAttribute('tabindex', '-1');
      }
      cell.setAttribute('tabindex', '0');
    }

    function dayLabel(day, count) {
      let label = capitalise(texts.weekdays[weekday(day)], lang) + ', ' +
        formatDayMonth(texts, day, texts.months) + ' ' + civilDate(day).year_;
      if (count) {
        label += ', ' + count + ' ' + (count === 1 ? texts.eventOne : texts.eventMany);
      }
      return label;
    }

    function renderMonth() {
      const first = dayNumber(year, month, 1);
      const length = daysInMonth(year, month);
      const last = first + length - 1;
      if (focused < first || focused > last) {
        focused = first + Math.min(civilDate(focused).day_, length) - 1;
      }
      const focusInGrid = body.contains(document.activeElement);

      parts.yearText_.textContent = year;
      parts.title_.textContent = capitalise(texts.months[month], lang) + ' ' + year;
      monthButtons.forEach((button, i) => {
        const isShown = i === month;
        button.parentNode.className = isShown ? 'active-month' : '';
        $(button).attr('aria-current', isShown ? 'true' : null);
      });

      const newBody = element('tbody');
      const lead = (weekday(first) - o.firstDayOfWeek + 7) % 7;
      let row = null;
      for (let slot = 0; slot < lead + length || slot % 7 !== 0; slot++) {
        if (slot % 7 === 0) {
          row = newBody.appendChild(element('tr', 'calendar-body'));
        }
        const day = first + slot - lead;
        row.appendChild(day < first || day > last ? element('td', 'calendar-day calendar-empty')
          : renderDay(day));
      }
      body.replaceWith(newBody);
      body = newBody;
      if (focusInGrid) {
        cellOf(focused).focus();
      }
      renderEventList();
    }

    function renderDay(day) {
      const list = eventsOn(day);
      const active = day === selected;
      const isToday = day === today;
      const cell = element('td', 'calendar-day', {
        'data-day': day,
        tabindex: day === focused ? 0 : -1,
        'aria-selected': active,
        'aria-label': dayLabel(day, list.length)
      });
      if (isToday) {
        cell.setAttribute('aria-current', 'date');
      }
      const className = 'day' + (active ? ' calendar-active' : '') +
        (isToday && o.todayHighlight ? ' calendar-today' : '') +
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

    function renderEventList() {
      dayEvents = eventsOn(selected);
      parts.weekdayText_.textContent = capitalise(texts.weekdays[weekday(selected)], lang);
      parts.heading_.textContent = capitalise(formatDayMonth(texts, selected, texts.months), lang);
      const fragment = document.createDocumentFragment();
      if (!dayEvents.length) {
        fragment.append(element('p', 'event-empty', null, texts.noEvents));
      }
      for (let i = 0; i < dayEvents.length; i++) {
        fragment.append(renderEvent(texts, dayEvents[i], i));
      }
      parts.list_.textContent = '';
      parts.list_.append(fragment);
    }

    // ---- The methods ----

    return {
      selectDate(date) {
        const day = date instanceof Date ? localDay(date) : (parseDateText(date) || {}).day_;
        if (Number.isFinite(day)) { // not an invalid Date or date text
          goTo(day);
        }
      },

      addEvents(list) {
        addToIndex([].concat(list));
        renderMonth();
      },

      removeEvents(removed) {
        const gone = new Set([].concat(removed)
          .filter((id) => id !== undefined && id !== null)
          .map(String));
        setEvents(events
          .filter((e) => !gone.has(String(e.source_.id)))
          .map((e) => e.source_));
        renderMonth();
      },

      destroy() {
        if (observer) {
          observer.disconnect();
        }
        $node.off(NS).removeData(NAME)
          .removeClass('kalo-calendar calendar-narrow sidebar-closed events-closed');
        [sidebar, inner, eventPanel].concat($node.children('#eventListToggler').get())
          .forEach((child) => child.remove());
        $node.attr(savedAttributes); // a null value removes the attribute
        node.append(...savedNodes);
      }
    };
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
          instance[option].apply(instance, args);
        }
        return;
      }
      // Called again with options: the calendar is built anew with them.
      if (instance) {
        instance.destroy();
      }
      $.data(this, NAME, KaloCalendar(this, option));
    });
  };

  $.fn[NAME].defaults = defaults;
  $.fn[NAME].Constructor = KaloCalendar;
})(window.jQuery);
