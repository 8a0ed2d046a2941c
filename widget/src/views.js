/*
 * kalo-calendar-views: the subscription menu and the list of upcoming events for the
 * kalo-calendar widget, in a file of its own that only pages using them include, right after
 * kalo-calendar.min.js (and after kalo-calendar-recurrence.min.js where that is included).
 *
 * Options it reads, beside the calendar's own:
 *   subscribe: 'URL'     the calendar's iCalendar feed (relative to the page): a "Subscribe" button
 *                        under the title opens a menu of links that add the feed to the visitor's
 *                        calendar program, download it or copy its address
 *   view: 'upcoming'     start with the list of upcoming events; 'auto': with the list on a
 *                        calendar below AUTO_WIDTH pixels, the month otherwise; 'month': the month.
 *                        With any of them (or `upcoming`) a button under the title switches between
 *                        the month and the list.
 *   upcoming: N          events the list shows, and "More" adds (1 to 100, default 10)
 *
 * It extends the calendar's class ($.fn.kaloCalendar.Constructor): the views its options ask for
 * each time the calendar is built (`show_`: when made, and again in its language when the
 * languages file has come), the list's title in place of the month's (`renderTitle_`), the list
 * drawn again when the events change (`renderMonth_`), its entries chosen through the calendar's
 * own handler (`selectEvent_`), the start of an 'auto' calendar that has no width yet
 * (`updateLayout_`) and the menu shut on `destroy`.
 */
// views.css, minified: the build gives the stylesheet this name.
import css from 'kalo-calendar-views.css';
import { civilDate } from './dates.js';
import { formatWhen } from './events.js';
import { extend } from './extend.js';
import { element } from './render.js';
import { subscribeLinks } from './subscribe.js';
import { dayHeading, eventCount, eventLocation, lastDay, startView, upcomingEvents } from './upcoming.js';

const $ = window.jQuery;
const NAME = 'kaloCalendar';
const NS = '.' + NAME;

// The texts of the views per built-in language, in the order of TEXT_KEYS. A language table gives
// them under the same keys: those of the languages file do, and so may a page's `languages`. A
// calendar in a language known to neither is English throughout, its views too.
const TEXT_KEYS = 'subscribe download copyLink linkCopied upcoming month more noUpcoming'.split(' ');
const TEXTS = {
  en: 'Subscribe|Download|Copy link|Link copied|Upcoming events|Month|More|No upcoming events',
  es: 'Suscribirse|Descargar|Copiar enlace|Enlace copiado|Próximos eventos|Mes|Más|No hay próximos eventos',
  de: 'Abonnieren|Herunterladen|Link kopieren|Link kopiert|Nächste Termine|Monat|Mehr|Keine kommenden Termine',
  pt: 'Assinar|Baixar|Copiar link|Link copiado|Próximos eventos|Mês|Mais|Nenhum evento próximo',
  fr: 'S’abonner|Télécharger|Copier le lien|Lien copié|Événements à venir|Mois|Plus|Aucun événement à venir',
  nl: 'Abonneren|Downloaden|Link kopiëren|Link gekopieerd|Komende evenementen|Maand|Meer|Geen komende evenementen'
};
// The programs' names, the same in every language.
const WEBCAL_TEXT = 'Apple Calendar, Outlook';

function textsOf(calendar) {
  const table = (TEXTS[calendar.lang_.toLowerCase().split(/[-_]/)[0]] || TEXTS.en).split('|');
  const texts = {};
  TEXT_KEYS.forEach((key, i) => {
    const own = calendar.texts_[key];
    texts[key] = typeof own === 'string' ? own : table[i];
  });
  return texts;
}

// The address copied: through the clipboard where the page may write to it, else through a
// selected field.
function copy(text) {
  if (navigator.clipboard && window.isSecureContext) {
    return navigator.clipboard.writeText(text);
  }
  const field = document.body.appendChild(element('textarea', null, { readonly: '', style: 'position:fixed;opacity:0' }));
  field.value = text;
  field.select();
  const copied = document.execCommand('copy');
  field.remove();
  return copied ? Promise.resolve() : Promise.reject(new Error('not copied'));
}

let styled = false;

// The views of one calendar, for the options it was built with; none for options that ask for
// neither, so that such a calendar stays as it is.
function addViews(calendar) {
  const options = calendar.options_;
  const links = typeof options.subscribe === 'string' && options.subscribe.trim() &&
    subscribeLinks(options.subscribe.trim(), location.href, document.title.trim());
  const hasList = ['month', 'upcoming', 'auto'].includes(options.view) || options.upcoming !== undefined;
  if (!links && !hasList) {
    return;
  }
  if (!styled) {
    document.head.append(element('style', null, null, css));
    styled = true;
  }
  const texts = textsOf(calendar);
  const count = eventCount(options.upcoming);
  const base = calendar.parts_.title_.id.replace(/title$/, '');
  const views = (calendar.views_ = {
    texts_: texts, count_: count, limit_: count, upcoming_: false, auto_: false, entries_: [],
    tools_: element('div', 'calendar-views'),
    box_: element('div', 'views-list', { role: 'region', 'aria-labelledby': calendar.parts_.title_.id })
  });
  // The text colour that reads on the month panel, as the calendar checked it for the weekdays.
  calendar.node_.style.setProperty('--kc-views-text',
    getComputedStyle(calendar.node_.querySelector('.calendar-header-day')).color);
  if (hasList) {
    views.toggle_ = views.tools_.appendChild(element('button', 'views-button views-toggle'));
    calendar.inner_.append(views.box_);
  }
  if (links) {
    views.links_ = links;
    views.button_ = views.tools_.appendChild(element('button', 'views-button views-subscribe', {
      id: base + 'subscribe', 'aria-haspopup': 'menu', 'aria-expanded': 'false',
      'aria-controls': base + 'subscribe-menu'
    }, texts.subscribe));
    const item = (tag, text, attributes) => element('li', null, { role: 'none' },
      element(tag, 'views-item', extend({ role: 'menuitem', tabindex: '-1' }, attributes), text));
    const away = { target: '_blank', rel: 'noopener' };
    views.menu_ = views.tools_.appendChild(element('ul', 'views-menu', {
      id: base + 'subscribe-menu', role: 'menu', 'aria-labelledby': base + 'subscribe', hidden: ''
    },
    item('a', WEBCAL_TEXT, { href: links.webcal_ }),
    item('a', 'Google Calendar', extend({ href: links.google_ }, away)),
    item('a', 'Outlook.com', extend({ href: links.outlook_ }, away)),
    item('a', texts.download, { href: links.file_, download: '' }),
    item('button', texts.copyLink, { 'data-copy': '' })));
    views.status_ = views.tools_.appendChild(element('span', 'views-status', { role: 'status' }));
  }
  calendar.parts_.title_.parentNode.after(views.tools_);
  calendar.bindViews_();
  const start = startView(options.view, calendar.node_.clientWidth);
  calendar.setView_(start === 'upcoming');
  views.auto_ = !start; // decided once the calendar has a width
}

const plugin = $ && $.fn && $.fn[NAME];
if (plugin && !plugin.views) {
  const base = plugin.Constructor.prototype;
  const { show_, renderTitle_, renderMonth_, selectEvent_, updateLayout_, destroy } = base;
  extend(base, {
    show_(day) {
      this.views_ = null; // those of a calendar built before are gone with its panels
      show_.call(this, day);
      addViews(this);
    },

    bindViews_() {
      const self = this;
      const views = this.views_;
      this.$node_
        .on('click' + NS, '.views-toggle', () => this.setView_(!views.upcoming_))
        .on('click' + NS, '.views-more', () => this.showMore_())
        .on('click' + NS, '.views-subscribe', () => this.openMenu_(!views.menu_.hidden ? null : 0))
        .on('keydown' + NS, '.views-subscribe', (e) => {
          if (e.key === 'ArrowDown' || e.key === 'ArrowUp') {
            e.preventDefault();
            this.openMenu_(e.key === 'ArrowDown' ? 0 : -1);
          }
        })
        .on('keydown' + NS, '.views-menu', (e) => this.onMenuKey_(e))
        .on('click' + NS, '.views-item', function () {
          self.onMenuItem_(this);
        })
        .on('focusout' + NS, '.calendar-views', (e) => {
          if (views.menu_ && !views.tools_.contains(e.relatedTarget)) {
            this.openMenu_(null);
          }
        });
    },

    // ---- The views ----

    setView_(upcoming) {
      const views = this.views_;
      views.upcoming_ = upcoming;
      views.auto_ = false;
      if (upcoming && this.sidebarIsDrawer_() && this.panels_().sidebar) {
        this.setOpen_('sidebar', false);
      }
      this.$node_.toggleClass('view-upcoming', upcoming);
      // The list is no grid: the table keeps only its title there.
      $(this.parts_.body_.parentNode).attr({
        role: upcoming ? 'presentation' : 'grid', 'aria-labelledby': upcoming ? null : this.parts_.title_.id
      });
      if (views.toggle_) {
        views.toggle_.textContent = upcoming ? views.texts_.month : views.texts_.upcoming;
      }
      this.renderTitle_();
      if (upcoming) {
        this.renderUpcoming_();
      }
    },

    renderTitle_() {
      if (this.views_ && this.views_.upcoming_) {
        this.parts_.title_.textContent = this.views_.texts_.upcoming;
      } else {
        renderTitle_.call(this);
      }
    },

    renderMonth_() {
      renderMonth_.call(this);
      if (this.views_ && this.views_.upcoming_) {
        this.renderUpcoming_();
      }
    },

    updateLayout_() {
      updateLayout_.call(this);
      const views = this.views_;
      const start = views && views.auto_ && startView('auto', this.node_.clientWidth);
      if (start) {
        this.setView_(start === 'upcoming');
      }
    },

    // The next events from today, under their days: each entry a button named with its day, its
    // times and place.
    renderUpcoming_() {
      const views = this.views_;
      const from = this.today_;
      const found = upcomingEvents((day) => this.eventsOn_(day), from, lastDay(this.events_, from, this.repeats_),
        views.limit_);
      const year = civilDate(from).year_;
      const entries = (views.entries_ = []);
      const box = views.box_;
      box.textContent = '';
      found.groups_.forEach((group) => {
        box.append(element('h3', 'views-day', null, dayHeading(this.lang_, group.day_, year)),
          element('ul', 'views-events', null, ...group.events_.map((event) => {
            const bullet = element('span', 'event-bullet');
            bullet.style.backgroundColor = event.color_;
            const place = eventLocation(event);
            // The day goes into the entry's name unseen, after the event's.
            return element('li', null, null, element('button', 'event-container', {
              'data-index': entries.push(event) - 1
            },
            element('div', 'event-icon', null, bullet),
            element('div', 'event-info', null,
              element('p', 'event-title', null, event.name_,
                element('span', 'views-unseen', null, ', ' + this.dates_.label_(group.day_))),
              element('p', 'event-time', null, formatWhen(this.texts_, this.dates_, event)),
              ...(place ? [element('p', 'event-location', null, place)] : []))));
          })));
      });
      if (!entries.length) {
        box.append(element('p', 'event-empty', null, views.texts_.noUpcoming));
      }
      if (found.more_) {
        box.append(element('button', 'views-button views-more', null, views.texts_.more));
      }
    },

    // "More": the next events, the focus on the first of them.
    showMore_() {
      const views = this.views_;
      const first = views.entries_.length;
      views.limit_ += views.count_;
      this.renderUpcoming_();
      const entry = views.box_.querySelectorAll('.event-container')[first];
      if (entry) {
        entry.focus();
      }
    },

    // An entry of the list is chosen like one of a day's list.
    selectEvent_(index) {
      const views = this.views_;
      const list = this.dayEvents_;
      if (views && views.upcoming_) {
        this.dayEvents_ = views.entries_;
      }
      selectEvent_.call(this, index);
      this.dayEvents_ = list;
    },

    // ---- The subscription menu ----

    // Opens the menu with the focus on its item `index` (-1: the last), or shuts it (null).
    openMenu_(index) {
      const views = this.views_;
      const open = index !== null;
      if (!views.menu_ || open === !views.menu_.hidden) {
        if (open) {
          this.focusItem_(index);
        }
        return;
      }
      views.menu_.hidden = !open;
      views.button_.setAttribute('aria-expanded', open);
      if (open) {
        this.onOutside_ = (e) => {
          if (!views.tools_.contains(e.target)) {
            this.openMenu_(null);
          }
        };
        document.addEventListener('pointerdown', this.onOutside_, true);
        this.focusItem_(index);
      } else {
        document.removeEventListener('pointerdown', this.onOutside_, true);
      }
    },

    menuItems_() {
      return Array.from(this.views_.menu_.querySelectorAll('.views-item'));
    },

    // The focus on item `index`, counted round from either end.
    focusItem_(index) {
      const items = this.menuItems_();
      items[((index % items.length) + items.length) % items.length].focus();
    },

    // The arrow keys, Home and End move through the items, round at the ends; Escape shuts the
    // menu and gives the focus back to its button, and so does Tab before the focus moves on.
    onMenuKey_(e) {
      const at = this.menuItems_().indexOf(document.activeElement);
      const targets = { ArrowDown: at + 1, ArrowUp: at - 1, Home: 0, End: -1 };
      if (targets[e.key] !== undefined) {
        e.preventDefault();
        this.focusItem_(targets[e.key]);
      } else if (e.key === 'Escape' || e.key === 'Tab') {
        if (e.key === 'Escape') {
          e.preventDefault();
        }
        this.openMenu_(null);
        this.views_.button_.focus();
      }
    },

    // A link goes where it leads (the browser follows it); "Copy link" copies the feed's address
    // and says so, or shows the address where the page may not copy.
    onMenuItem_(item) {
      const views = this.views_;
      this.openMenu_(null);
      views.button_.focus();
      if (item.hasAttribute('data-copy')) {
        const say = (text) => {
          views.status_.textContent = text;
          clearTimeout(views.said_);
          views.said_ = setTimeout(() => {
            views.status_.textContent = '';
          }, 5000);
        };
        copy(views.links_.file_).then(() => say(views.texts_.linkCopied), () => say(views.links_.file_));
      }
    },

    destroy() {
      if (this.views_) {
        this.openMenu_(null);
        clearTimeout(this.views_.said_);
      }
      destroy.call(this);
    }
  });

  plugin.views = true; // the class is extended once, whichever way the file came
}
