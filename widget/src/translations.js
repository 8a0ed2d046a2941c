// The calendar's texts in twenty languages beyond the six built in (the most used on the web
// after them), for the languages file: its months, weekdays and dates come from the browser's
// Intl, its counts follow the plural categories of Intl.PluralRules and its numbers
// Intl.NumberFormat.
import { dayNumber } from './dates.js';
import { DAYS_IN_INTL, capitalise } from './languages.js';
import { extend } from './extend.js';

// The texts of a table, written in this order and separated by "|"; then the count's forms, each
// a plural category and its text, separated by ";", where "#" stands for the number. A category
// without a form of its own takes "other"'s.
const KEYS = ('calendarLabel noEvents allDay previousYear nextYear previousMonth nextMonth monthsLabel ' +
  'eventsLabel addToCalendar').split(' ');

const TABLES = {
  ja: 'カレンダー|予定はありません|終日|前年|翌年|前月|翌月|月|予定|カレンダーに追加|other #件の予定',
  ru: 'Календарь|Нет событий|Весь день|Предыдущий год|Следующий год|Предыдущий месяц|Следующий месяц|' +
    'Месяцы|События|Добавить в календарь|one # событие;few # события;many # событий;other # события',
  it: 'Calendario|Nessun evento|Tutto il giorno|Anno precedente|Anno successivo|Mese precedente|' +
    'Mese successivo|Mesi|Eventi|Aggiungi al calendario|one # evento;many # di eventi;other # eventi',
  pl: 'Kalendarz|Brak wydarzeń|Cały dzień|Poprzedni rok|Następny rok|Poprzedni miesiąc|Następny miesiąc|' +
    'Miesiące|Wydarzenia|Dodaj do kalendarza|one # wydarzenie;few # wydarzenia;many # wydarzeń;other # wydarzenia',
  tr: 'Takvim|Etkinlik yok|Tüm gün|Önceki yıl|Sonraki yıl|Önceki ay|Sonraki ay|Aylar|Etkinlikler|' +
    'Takvime ekle|other # etkinlik',
  zh: '日历|没有活动|全天|上一年|下一年|上个月|下个月|月份|活动|添加到日历|other # 个活动',
  fa: 'تقویم|رویدادی نیست|تمام روز|سال قبل|سال بعد|ماه قبل|ماه بعد|ماه‌ها|رویدادها|افزودن به تقویم|' +
    'other # رویداد',
  vi: 'Lịch|Không có sự kiện|Cả ngày|Năm trước|Năm sau|Tháng trước|Tháng sau|Các tháng|Sự kiện|' +
    'Thêm vào lịch|other # sự kiện',
  id: 'Kalender|Tidak ada acara|Sepanjang hari|Tahun sebelumnya|Tahun berikutnya|Bulan sebelumnya|' +
    'Bulan berikutnya|Bulan|Acara|Tambahkan ke kalender|other # acara',
  cs: 'Kalendář|Žádné události|Celý den|Předchozí rok|Následující rok|Předchozí měsíc|Následující měsíc|' +
    'Měsíce|Události|Přidat do kalendáře|one # událost;few # události;other # událostí',
  ko: '캘린더|일정 없음|종일|이전 연도|다음 연도|이전 달|다음 달|월|일정|캘린더에 추가|other 일정 #개',
  uk: 'Календар|Немає подій|Увесь день|Попередній рік|Наступний рік|Попередній місяць|Наступний місяць|' +
    'Місяці|Події|Додати до календаря|one # подія;few # події;many # подій;other # події',
  ar: 'التقويم|لا توجد أحداث|طوال اليوم|السنة السابقة|السنة التالية|الشهر السابق|الشهر التالي|الأشهر|' +
    'الأحداث|إضافة إلى التقويم|zero # حدث;one حدث واحد;two حدثان;few # أحداث;many # حدثًا;other # حدث',
  hu: 'Naptár|Nincs esemény|Egész nap|Előző év|Következő év|Előző hónap|Következő hónap|Hónapok|' +
    'Események|Hozzáadás a naptárhoz|other # esemény',
  sv: 'Kalender|Inga händelser|Heldag|Föregående år|Nästa år|Föregående månad|Nästa månad|Månader|' +
    'Händelser|Lägg till i kalendern|one # händelse;other # händelser',
  el: 'Ημερολόγιο|Δεν υπάρχουν εκδηλώσεις|Ολοήμερο|Προηγούμενο έτος|Επόμενο έτος|Προηγούμενος μήνας|' +
    'Επόμενος μήνας|Μήνες|Εκδηλώσεις|Προσθήκη στο ημερολόγιο|one # εκδήλωση;other # εκδηλώσεις',
  ro: 'Calendar|Niciun eveniment|Toată ziua|Anul anterior|Anul următor|Luna anterioară|Luna următoare|' +
    'Luni|Evenimente|Adaugă în calendar|one # eveniment;few # evenimente;other # de evenimente',
  da: 'Kalender|Ingen begivenheder|Hele dagen|Forrige år|Næste år|Forrige måned|Næste måned|Måneder|' +
    'Begivenheder|Føj til kalender|one # begivenhed;other # begivenheder',
  he: 'לוח שנה|אין אירועים|כל היום|השנה הקודמת|השנה הבאה|החודש הקודם|החודש הבא|חודשים|אירועים|' +
    'הוספה ללוח השנה|one אירוע אחד;two שני אירועים;other # אירועים',
  fi: 'Kalenteri|Ei tapahtumia|Koko päivä|Edellinen vuosi|Seuraava vuosi|Edellinen kuukausi|' +
    'Seuraava kuukausi|Kuukaudet|Tapahtumat|Lisää kalenteriin|one # tapahtuma;other # tapahtumaa'
};

// A language's dates from the browser, which knows each language's order and grammatical forms
// ("22 декабря", "2026年12月").
export function intlDates(locale) {
  const format = (options) => {
    const formatter = new Intl.DateTimeFormat(locale, extend({}, DAYS_IN_INTL, options));
    return (number) => capitalise(formatter.format(new Date(number * 864e5)), locale);
  };
  const title = format({ year: 'numeric', month: 'long' });
  const shortTitle = format({ year: 'numeric', month: 'short' });
  const short = format({ day: 'numeric', month: 'short' });
  const shortWithYear = format({ day: 'numeric', month: 'short', year: 'numeric' });
  return {
    title_: (year, month, isShort) => (isShort ? shortTitle : title)(dayNumber(year, month, 1)),
    heading_: format({ day: 'numeric', month: 'long' }),
    short_: (number, withYear) => (withYear ? shortWithYear : short)(number),
    label_: format({ weekday: 'long', day: 'numeric', month: 'long', year: 'numeric' })
  };
}

// The tables as the calendar reads them: the texts by their keys, `eventForms` the count's form
// per plural category, and the browser's dates.
export function translations() {
  const tables = {};
  Object.keys(TABLES).forEach((code) => {
    const parts = TABLES[code].split('|');
    const table = (tables[code] = { eventForms: {}, dates_: intlDates });
    KEYS.forEach((key, i) => {
      table[key] = parts[i];
    });
    parts[KEYS.length].split(';').forEach((form) => {
      const space = form.indexOf(' ');
      table.eventForms[form.slice(0, space)] = form.slice(space + 1);
    });
  });
  return tables;
}

// The count of a day's events in a language: the form of its plural category with the number
// written in the language's digits.
const formats = {};
export function countText(forms, lang, count) {
  const format = (formats[lang] = formats[lang] || {
    plural_: new Intl.PluralRules(lang),
    number_: new Intl.NumberFormat(lang)
  });
  return (forms[format.plural_.select(count)] || forms.other).replace('#', format.number_.format(count));
}
