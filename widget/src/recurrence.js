/*
 * kalo-calendar-recurrence: repeating events for the kalo-calendar widget, in a file of its own so
 * that a page without them loads nothing more. A page that has one includes it right after
 * kalo-calendar.min.js; for events the page could not know of (a feed's), the widget loads it
 * from beside its own script when it meets one.
 *
 * It extends the calendar's class ($.fn.kaloCalendar.Constructor) with a calendar's series
 * (repeats.js): it takes them over where the calendar would show them once (`repeat_`), adds
 * their occurrences to each day's events (`eventsOn_`), the words of the rule under an
 * occurrence's name (`renderEvent_`), a note to a day's list when a series has more occurrences
 * in the month than are shown (`renderEventList_`), the next months' occurrences worked out
 * while the page is idle (`renderMonth_`), and downloads an occurrence's series. It also reads
 * a calendar's iCalendar feed (`icsUrl`, feed.js), whose events it adds to the calendar's.
 */
import { dayNumber } from './dates.js';
import { icsTime } from './ics.js';
import { dayKey } from './events.js';
import { extend } from './extend.js';
import { element } from './render.js';
import { Repeats } from './repeats.js';
import { decodeFeed, readFeed } from './feed.js';
import { zoneNote } from './rule-words.js';
import { visitorZone } from './zones.js';

const $ = window.jQuery;

// Milliseconds of reading a feed at a time, between which the page goes on.
const SLICE = 30;

const plugin = $ && $.fn && $.fn.kaloCalendar;
if (plugin && !plugin.recurrence) {
  const base = plugin.Constructor.prototype;
  const { setEvents_, eventsOn_, download_, renderMonth_, renderEvent_, renderEventList_ } = base;
  const idle = window.requestIdleCallback ? (work) => requestIdleCallback(work, { timeout: 1000 })
    : (work) => setTimeout(work, 50);
  extend(base, {
    // A series, or without one (from the constructor) the calendar's feed.
    repeat_(event) {
      if (!event) {
        this.feed_();
        return false;
      }
      (this.repeats_ = this.repeats_ || new Repeats(this)).add_(event);
      return true;
    },
    setEvents_(list) {
      this.repeats_ = null;
      setEvents_.call(this, list);
    },
    // Both lists come in the day's order: they are merged.
    eventsOn_(day) {
      const list = eventsOn_.call(this, day);
      const repeats = this.repeats_ ? this.repeats_.on_(day) : [];
      if (!repeats.length || !list.length) {
        return list.length ? list : repeats;
      }
      const merged = [];
      let i = 0;
      let j = 0;
      while (i < list.length && j < repeats.length) {
        const a = list[i];
        const b = repeats[j];
        merged.push((dayKey(a, day) - dayKey(b, day) || a.seq_ - b.seq_) < 0 ? list[i++] : repeats[j++]);
      }
      return merged.concat(list.slice(i), repeats.slice(j));
    },
    // The months the buttons and keys show next (a month and a year on and back) are worked out
    // one at a time while the page is idle, so that showing one is no more than drawing it.
    renderMonth_() {
      renderMonth_.call(this);
      const { repeats_: repeats, year_: year, month_: month } = this;
      if (repeats) {
        [1, -1, 12, -12].forEach((step) => idle(() => repeats.on_(dayNumber(year, month + step, 1))));
      }
    },
    // An occurrence's file is its series'.
    download_(index) {
      const list = this.dayEvents_;
      const event = list[index];
      list[index] = event.series_ ? event.series_.file_ : event;
      download_.call(this, index);
      list[index] = event;
    },
    renderEvent_(event, index) {
      const item = renderEvent_.call(this, event, index);
      const words = event.series_ && event.series_.words_;
      if (words) {
        // into .event-info, the last child of the entry's first button
        item.firstChild.lastChild.append(element('p', 'event-repeat', null, words));
      }
      return item;
    },
    // The feed's events join the calendar's (of a calendar still on the page), first those of the
    // shown month. A feed that cannot be fetched or is no iCalendar is
    // one line on the console, as is one that is cut short or has VEVENTs that cannot be read,
    // which are left out.
    feed_() {
      const visitor = visitorZone();
      const here = () => $.data(this.node_, 'kaloCalendar') === this;
      // the shown month and a week either side, as YYYYMMDD
      const day = (months, days) => icsTime(dayNumber(this.year_, this.month_ + months, 1) + days, 0).slice(0, 8);
      let noted = false;
      const add = (events, zone) => {
        if (here()) {
          // The zone is named once, when it is not the visitor's.
          if (zone !== visitor && !noted) {
            this.parts_.list_.before(element('p', 'event-empty', null, zoneNote(this.lang_, this.texts_, zone)));
          }
          noted = true;
          this.addEvents(events);
        }
      };
      fetch(this.options_.icsUrl, { credentials: 'same-origin' })
        .then((response) => (response.ok ? response.arrayBuffer() : null))
        .then((buffer) => buffer && readFeed(decodeFeed(new Uint8Array(buffer)), visitor, add,
          { slice: SLICE, from: day(0, -7), to: day(1, 6) }))
        .then((feed) => {
          if (!feed) {
            throw new Error();
          }
          if (feed.left_) {
            console.error('ICS FEED INCOMPLETE');
          }
        })
        .catch(() => console.error('ICS FEED ERROR'));
    },
    renderEventList_() {
      renderEventList_.call(this);
      const note = this.repeats_ && this.repeats_.note_(this.selected_);
      if (note) {
        this.parts_.list_.prepend(element('p', 'event-empty', null, note));
      }
    }
  });
  plugin.recurrence = true; // the class is extended once, whichever way the file came
  // Calendars built before this file came show their series once: they take their events again;
  // and read their feeds.
  $('.kalo-calendar').each(function () {
    const calendar = $.data(this, 'kaloCalendar');
    if (calendar && calendar.events_.some((event) => event.source_.rrule)) {
      calendar.removeEvents([]);
    }
    if (calendar && calendar.options_.icsUrl) {
      calendar.feed_();
    }
  });
}
