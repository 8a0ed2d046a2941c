/*
 * kalo-calendar-languages: the calendar's texts in twenty more languages (translations.js), in a
 * file of its own so that a page in a built-in language loads nothing more. The widget loads it
 * from beside its own script when a calendar's language has no table; until it has come, and
 * for a language it does not hold either, the calendar is wholly English.
 *
 * It adds its tables to the plug-in's default languages, counts events by the plural rules and
 * digits of the browser's Intl where a table gives the forms (`countText_`), and builds the
 * calendars that are waiting for it anew in their language, keeping their events and chosen day.
 */
import { languageOf } from './languages.js';
import { countText, translations } from './translations.js';
import { extend } from './extend.js';

const $ = window.jQuery;

const plugin = $ && $.fn && $.fn.kaloCalendar;
if (plugin && !plugin.moreLanguages) {
  const base = plugin.Constructor.prototype;
  const { countText_ } = base;
  const languages = plugin.defaults.languages;
  const tables = translations();
  Object.keys(tables).forEach((code) => {
    languages[code] = languages[code] || tables[code];
  });
  base.countText_ = function (count) {
    const forms = this.texts_.eventForms;
    return forms ? countText(forms, this.lang_, count) : countText_.call(this, count);
  };
  plugin.moreLanguages = true; // once, whichever way the file came
  $('.kalo-calendar').each(function () {
    const calendar = $.data(this, 'kaloCalendar');
    const options = calendar && calendar.options_;
    if (options && languageOf(options.language, options.languages).lang_ !== calendar.lang_) {
      calendar.destroy();
      $.data(this, 'kaloCalendar', extend(calendar, languageOf(options.language, options.languages)));
      calendar.show_(calendar.selected_);
      if (calendar.repeats_) {
        calendar.removeEvents([]); // the words of its rules in its language
      }
    }
  });
}
