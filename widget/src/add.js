/*
 * kalo-calendar-add: "Add to calendar", in a file of its own that the widget loads from beside its
 * own script when a visitor first asks for an event's file, so that a page loads nothing more
 * until then.
 *
 * It gives the calendar's class ($.fn.kaloCalendar.Constructor) `saveFile_`, which writes one
 * event's iCalendar file (ics.js) and hands it to the browser as a download.
 */
import { icsFile } from './ics.js';
import { element } from './render.js';

const $ = window.jQuery;

const plugin = $ && $.fn && $.fn.kaloCalendar;
if (plugin) {
  plugin.Constructor.prototype.saveFile_ = (event) => {
    // The event's link goes in as the page resolves it.
    const ics = icsFile(event, new Date(), location.hostname || 'kalo-calendar',
      (url) => element('a', null, { href: url }).href);
    const link = element('a', null, {
      href: URL.createObjectURL(new Blob([ics], { type: 'text/calendar' })),
      // A name for any file system: no controls, path or reserved characters.
      // eslint-disable-next-line no-control-regex
      download: (event.name_.replace(/[\s\0-\x1f\\/:*?"<>|]+/g, ' ').trim().slice(0, 80) || 'event') + '.ics'
    });
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
  };
}
