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
 *
 * The entry of the widget's modules, which the build bundles into one script. jQuery is the
 * page's own; without it the script does nothing.
 */
import { LANGUAGES, capitalise, languageOf } from './languages.js';
import { civilDate, dayNumber, daysInMonth, localDay, parseDateText, sameDayIn, weekday } from './dates.js';
import { cleanEvent, eventText, formatWhen, sortDay } from './events.js';
import { contrast, parseRgb } from './colours.js';
import { element, renderEventPanel, renderMonthPanel, renderSidebar, renderToggler } from './render.js';
import { extend } from './extend.js';

const $ = window.jQuery;

const NAME = 'kaloCalendar';
const NS = '.' + NAME;
// The panels lie side by side where the side bar and the list at their narrowest (8.5 and 12 ems
// of the calendar's font) leave the month seven columns of 44 pixels; below the second width,
// three-letter weekday names no longer fit their columns.
const NARROW_EMS = 23;
const TINY_EMS = 14;
// Ranges longer than a month grid are checked per shown month instead of being indexed by day.
const LONG_RANGE_DAYS = 42;
const MAX_MARKERS = 3;
// Entries the event list draws at a time, the others as it scrolls: a few screenfuls (a wide
// calendar's list shows about five, a phone's about ten). Every month switch draws a piece for the
// day it selects, which a calendar of series fills.
const LIST_PIECE = 20;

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
  // `icsUrl`, the address of an iCalendar feed (relative to the page, same origin) whose events
  // show too, has no default.
  // Texts per language code, with the keys of LANGUAGES.en; a table may leave keys out, which
  // then come from English.
  languages: LANGUAGES
};

let instanceCount = 0;
// This script's element, beside whose file lie the recurrence, languages and add files; and the
// elements of those a calendar loaded, by their part of the name.
const SCRIPT = document.currentScript;
const loaded = {};

function loadBeside(part) {
  if (!loaded[part]) {
    SCRIPT.after(loaded[part] = element('script', null, { src: SCRIPT.src.replace(/\.min\.js/, '-' + part + '$&') }));
  }
  return loaded[part];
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
  const o = extend({}, base, $.isPlainObject(options) ? options : {});
  const firstDay = Number(o.firstDayOfWeek);
  // The options cleaned up in the copy; others (icsUrl) stay as given, for the other files.
  extend(o, {
    firstDayOfWeek: /^[0-6]$/.test(firstDay) ? firstDay : 0, // a whole number 0 to 6
    language: (typeof o.language === 'string' && o.language.trim()) || 'en',
    calendarEvents: Array.isArray(o.calendarEvents) ? o.calendarEvents : [],
    languages: $.isPlainObject(o.languages) ? o.languages : base.languages
  });
  // the options that are true or false
  Object.keys(defaults).forEach((name) => {
    if (typeof defaults[name] === 'boolean') {
      o[name] = toFlag(o[name], base[name]);
    }
  });
  return o;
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

// ---- The calendar: one instance per element, kept in its jQuery data. ----

class KaloCalendar {
  constructor(node, options) {
    this.node_ = node;
    this.$node_ = $(node);
    const o = (this.options_ = cleanOptions(options));
    extend(this, languageOf(o.language, o.languages));
    // A language without a table may be in the languages file: until it has come, English.
    if (this.missing_ && !$.fn[NAME].moreLanguages) {
      loadBeside('languages');
    }
    this.today_ = localDay(new Date());
    this.setEvents_(o.calendarEvents);
    this.show_(this.today_);
  }

  // Builds the calendar's panels in its language and shows the month of a day.
  show_(day) {
    this.narrow_ = this.tiny_ = false;
    this.build_();
    this.goTo_(day);
    this.updateLayout_();
    this.readColours_();
    if (this.options_.icsUrl) {
      this.repeat_();
    }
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
      sidebar_: base + '-sidebar', title_: base + '-title', events_: base + '-events',
      heading_: base + '-heading'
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
      this.sidebar_.append(renderToggler('sidebarToggler', ids.sidebar_, 'bars', texts.monthsLabel));
      this.toggles_.sidebar = this.sidebar_.lastChild.firstChild;
    }
    if (o.eventListToggler) {
      node.append(renderToggler('eventListToggler', ids.events_, 'chevron-arrow-right', texts.eventsLabel));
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
      // Tab from the last entry drawn draws the next ones before the focus moves on, Shift+Tab
      // from the first the ones before.
      .on('keydown' + NS, '.event-item', function (e) {
        if (e.key === 'Tab' && !(e.shiftKey ? this.previousSibling : this.nextSibling)) {
          self.drawList_(number(this, 'index') - LIST_PIECE / 2);
        }
      })
      .on('keydown' + NS, '.calendar-sidebar', (e) => this.onDrawerKey_(e));
    // The entries in view are drawn as the list scrolls, five at a time (from the first when the
    // list was drawn folded, which measures the entries), and ten more.
    $(this.parts_.list_).on('scroll' + NS, function () {
      const height = self.rowHeight_ || Infinity;
      self.drawList_(Math.floor(this.scrollTop / height / 5) * 5 - 5,
        Math.max(LIST_PIECE, Math.ceil(this.clientHeight / height) + 10));
    });
    this.onPrint_ = () => this.dayEvents_.length && this.drawList_(0, this.dayEvents_.length);
    window.addEventListener('beforeprint', this.onPrint_);
    this.observer_ = new ResizeObserver(() => this.updateLayout_());
    this.observer_.observe(this.node_);
  }

  // Text colours for the designer's fills that the chosen text colour does not read on, the
  // accent for events without a colour of their own, and the chosen day's ring: the accent where
  // it reads at 3:1 on the month panel, else black or white. Read once the calendar shows today's
  // month, where the shown month's fill is the one under the pointer too.
  readColours_() {
    const node = this.node_;
    const readable = (fill) => contrast(fill, [0, 0, 0]) > contrast(fill, [255, 255, 255]) ? '#000' : '#fff';
    const texts = {
      accent: '.calendar-year>p',
      hover: '.active-month>.month-button',
      title: '.calendar-title-text',
      text: '.calendar-header-day',
      list: '.event-header>p',
      today: '.calendar-today>.day-number'
    };
    Object.keys(texts).forEach((role) => {
      const text = node.querySelector(texts[role]);
      if (!text) {
        return; // today is not marked
      }
      const style = getComputedStyle(text);
      const size = parseFloat(style.fontSize);
      const fill = backdrop(text);
      // Large text (24 px, or 18.66 px in bold) reads at 3:1, other text at 4.5:1; the fix is
      // black or white, whichever reads better.
      if (contrast(parseRgb(style.color), fill) < (size >= 24 || (size >= 18.66 && style.fontWeight >= 700) ? 3 : 4.5)) {
        node.style.setProperty('--kc-on-' + role, readable(fill));
        this.$node_.addClass('contrast-' + role);
      }
    });
    const accent = getComputedStyle(this.sidebar_).backgroundColor;
    const panel = backdrop(this.parts_.body_);
    node.style.setProperty('--kc-accent', accent);
    node.style.setProperty('--kc-mark', contrast(parseRgb(accent), panel) < 3 ? readable(panel) : accent);
  }

  // ---- Indexing ----

  setEvents_(list) {
    this.events_ = []; // every cleaned-up event
    // day number -> its events, for events of up to LONG_RANGE_DAYS days; each list keeps in
    // `sorted_` how many of its events were in list order when it was last shown
    this.byDay_ = new Map();
    this.longEvents_ = []; // the longer ones
    this.addToIndex_(list);
  }

  addToIndex_(list) {
    const events = this.events_;
    const byDay = this.byDay_;
    list.forEach((source) => {
      const event = cleanEvent(source, events.length);
      if (!event) {
        return;
      }
      events.push(event);
      if (event.source_.rrule && this.repeat_(event)) {
        return;
      }
      if (event.end_ - event.start_ > LONG_RANGE_DAYS) {
        this.longEvents_.push(event);
        return;
      }
      for (let day = event.start_; day <= event.end_; day++) {
        (byDay.get(day) || byDay.set(day, []).get(day)).push(event);
      }
    });
  }

  // A series (an event with `rrule`), or without one the calendar's iCalendar feed (`icsUrl`):
  // the recurrence file (recurrence.js), which this method loads from beside this script, takes
  // it over and replaces the method; until it has, the series shows once. (That file also extends setEvents_, eventsOn_, download_, renderMonth_,
  // renderEvent_ and renderEventList_.)
  repeat_() {
    loadBeside('recurrence');
  }

  // The events of one day, in list order: a day is sorted when it is first shown after events
  // came.
  eventsOn_(day) {
    const indexed = this.byDay_.get(day) || [];
    if (indexed.sorted_ !== indexed.length) {
      indexed.sorted_ = sortDay(indexed, day).length;
    }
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
    this.selected_ = this.focused_ = day;
    this.showMonth_(day);
  }

  showMonth_(day) {
    const civil = civilDate(day);
    this.year_ = civil.year_;
    this.month_ = civil.month_;
    this.renderMonth_();
  }

  // The visitor chooses a day. On a narrow calendar a day with events opens the list, which is
  // brought into view when it lies below the window's edge.
  choose_(day) {
    const mark = (cell, chosen) => {
      cell.setAttribute('aria-selected', chosen);
      cell.firstChild.classList.toggle('calendar-active', chosen);
    };
    const previous = this.parts_.body_.querySelector('td[aria-selected="true"]');
    if (previous) {
      mark(previous, false);
    }
    this.selected_ = this.focused_ = day;
    const cell = this.cellOf_(day);
    if (cell) {
      mark(cell, true);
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
      this.showMonth_(target);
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

  // "Add to calendar" saves the event's iCalendar file, which the add file (add.js) writes: this
  // method loads it from beside this script on the first click, and the event is saved once it
  // has come.
  download_(index) {
    const event = this.dayEvents_[index];
    if (this.saveFile_) {
      this.saveFile_(event);
    } else {
      loadBeside('add').addEventListener('load', () => this.saveFile_(event));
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
  }

  updateLayout_() {
    const node = this.node_;
    const width = node.clientWidth;
    if (width !== this.width_) {
      // Entries wrap otherwise at another width: the list measures them again when next drawn.
      this.width_ = width;
      this.rowHeight_ = 0;
    }
    if (width > 0) {
      const em = parseFloat(getComputedStyle(node).fontSize) || 16;
      const narrow = width < NARROW_EMS * em + 7 * 44;
      const tiny = width < TINY_EMS * em;
      if (narrow !== this.narrow_ || tiny !== this.tiny_) {
        this.narrow_ = narrow;
        this.tiny_ = tiny;
        this.$node_.toggleClass('calendar-narrow', narrow).toggleClass('calendar-tiny', tiny);
        this.renderNames_();
      }
      this.renderTitle_();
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

  // A title that does not fit takes the short name of its month. Its width is read once the
  // calendar is drawn, and a title shown already is not written again, so that the layout is
  // worked out once.
  renderTitle_() {
    const title = this.parts_.title_;
    const text = this.dates_.title_(this.year_, this.month_);
    if (title.textContent !== text) {
      title.textContent = text;
    }
    if (title.scrollWidth > title.clientWidth) {
      title.textContent = this.dates_.title_(this.year_, this.month_, true);
    }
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

  // The built-in languages write numbers below 1,000 alike; Intl, whose first use is slow (see
  // languages.js), only writes larger ones.
  countText_(count) {
    return (count < 1e3 ? count : count.toLocaleString(this.lang_)) + ' ' +
      (count === 1 ? this.texts_.eventOne : this.texts_.eventMany);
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
    this.renderEventList_();
    this.renderTitle_();
    if (focusInGrid) {
      this.cellOf_(this.focused_).focus();
    }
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
    const list = (this.dayEvents_ = this.eventsOn_(selected)); // the chosen day's events, as listed
    parts.weekdayText_.textContent = capitalise(this.texts_.weekdays[weekday(selected)], this.lang_);
    parts.heading_.textContent = this.dates_.heading_(selected);
    parts.count_.textContent = list.length ? this.countText_(list.length) : '';
    parts.list_.textContent = ''; // which also scrolls it back to its top
    if (list.length) {
      parts.rows_ = parts.list_.appendChild(element('div', null, { role: 'list' }));
      this.drawList_(0);
    } else {
      parts.list_.append(element('p', 'event-empty', null, this.texts_.noEvents));
    }
  }

  // Draws `count` entries from `start` on, and in a longer list room for the others above and
  // below them, each as tall as the entries the calendar measured when it first drew a list at its
  // width (measuring every day's would lay the page out once more at each month and day), so that
  // the scroll bar stands for the whole list. The entries drawn already stay, and with them the
  // focus and an opened description.
  drawList_(start, count = LIST_PIECE) {
    const list = this.dayEvents_;
    const rows = this.parts_.rows_;
    const drawn = rows.children;
    const length = list.length;
    const place = (item) => +item.getAttribute('data-index');
    const entries = (from, to) => Array.from({ length: to - from }, (_, i) => this.renderEvent_(list[from + i], from + i));
    start = Math.max(0, Math.min(start, length - count));
    const end = Math.min(length, start + count);
    Array.from(drawn).forEach((item) => (place(item) < start || place(item) >= end) && item.remove());
    rows.prepend(...entries(start, drawn.length ? place(drawn[0]) : end));
    rows.append(...entries(place(rows.lastChild) + 1, end));
    const height = length > count && (this.rowHeight_ = this.rowHeight_ || rows.offsetHeight / (end - start));
    rows.style.padding = height ? start * height + 'px 0 ' + (length - end) * height + 'px' : '';
  }

  // An entry of the list, and beside it the button that downloads it for a calendar program; its
  // place under the time, and its description below, folded to a few lines that open.
  renderEvent_(event, index) {
    const bullet = element('span', 'event-bullet');
    const text = eventText(event.source_.description);
    bullet.style.backgroundColor = event.color_; // the browser drops what is not a colour
    return element('div', 'event-item', {
      'data-index': index, role: 'listitem', 'aria-setsize': this.dayEvents_.length, 'aria-posinset': index + 1
    },
      element('button', 'event-container', { 'data-index': index },
        element('div', 'event-icon', null, bullet),
        element('div', 'event-info', null,
          element('p', 'event-title', null, event.name_),
          element('p', 'event-time', null, formatWhen(this.texts_, this.dates_, event)),
          element('p', null, null, eventText(event.source_.location)))),
      element('button', 'event-add', {
        'data-index': index, 'aria-label': this.texts_.addToCalendar + ': ' + event.name_
      }),
      text && element('details', null, null, element('summary', null, null, text)));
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
    [this.sidebar_, this.inner_, this.eventPanel_, this.toggles_.events && this.toggles_.events.parentNode]
      .forEach((child) => child && child.remove());
    this.$node_.attr(this.savedAttributes_); // a null value removes the attribute
    this.node_.append(...this.savedNodes_);
  }
}

// ---- The plug-in method. ----

const methods = ['selectDate', 'addEvents', 'removeEvents', 'destroy'];

if ($ && $.fn) {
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
}
