// The calendar's texts in twenty languages beyond the six built in (the most used on the web
// after them), for the languages file: its months, weekdays and dates come from the browser's
// Intl, its counts follow the plural categories of Intl.PluralRules and its numbers
// Intl.NumberFormat.
import { dayNumber } from './dates.js';
import { DAYS_IN_INTL, capitalise } from './languages.js';
import { extend } from './extend.js';
import { RULE_WORDS } from './more-rule-words.js';

// The texts of a table, written in this order and separated by "|"; then the count's forms, each
// a plural category and its text, separated by ";", where "#" stands for the number. A category
// without a form of its own takes "other"'s.
const KEYS = ('calendarLabel noEvents allDay previousYear nextYear previousMonth nextMonth monthsLabel ' +
  'eventsLabel addToCalendar subscribe download copyLink linkCopied upcoming month more noUpcoming').split(' ');

const TABLES = {
  ja: 'カレンダー|予定はありません|終日|前年|翌年|前月|翌月|月|予定|カレンダーに追加|' +
    '購読|ダウンロード|リンクをコピー|リンクをコピーしました|今後の予定|月|さらに表示|今後の予定はありません|' +
    'other #件の予定',
  ru: 'Календарь|Нет событий|Весь день|Предыдущий год|Следующий год|Предыдущий месяц|' +
    'Следующий месяц|Месяцы|События|Добавить в календарь|Подписаться|Скачать|' +
    'Копировать ссылку|Ссылка скопирована|Предстоящие события|Месяц|Показать ещё|' +
    'Нет предстоящих событий|one # событие;few # события;many # событий;other # события',
  it: 'Calendario|Nessun evento|Tutto il giorno|Anno precedente|Anno successivo|' +
    'Mese precedente|Mese successivo|Mesi|Eventi|Aggiungi al calendario|Iscriviti|Scarica|' +
    'Copia link|Link copiato|Prossimi eventi|Mese|Altri|Nessun evento in programma|' +
    'one # evento;many # di eventi;other # eventi',
  pl: 'Kalendarz|Brak wydarzeń|Cały dzień|Poprzedni rok|Następny rok|Poprzedni miesiąc|' +
    'Następny miesiąc|Miesiące|Wydarzenia|Dodaj do kalendarza|Subskrybuj|Pobierz|Kopiuj link|' +
    'Skopiowano link|Nadchodzące wydarzenia|Miesiąc|Pokaż więcej|Brak nadchodzących wydarzeń|' +
    'one # wydarzenie;few # wydarzenia;many # wydarzeń;other # wydarzenia',
  tr: 'Takvim|Etkinlik yok|Tüm gün|Önceki yıl|Sonraki yıl|Önceki ay|Sonraki ay|Aylar|' +
    'Etkinlikler|Takvime ekle|Abone ol|İndir|Bağlantıyı kopyala|Bağlantı kopyalandı|' +
    'Yaklaşan etkinlikler|Ay|Daha fazla göster|Yaklaşan etkinlik yok|other # etkinlik',
  zh: '日历|没有活动|全天|上一年|下一年|上个月|下个月|月份|活动|添加到日历|' +
    '订阅|下载|复制链接|链接已复制|即将举行的活动|月|更多|没有即将举行的活动|other # 个活动',
  fa: 'تقویم|رویدادی نیست|تمام روز|سال قبل|سال بعد|ماه قبل|ماه بعد|ماه‌ها|رویدادها|' +
    'افزودن به تقویم|اشتراک|دانلود|کپی پیوند|پیوند کپی شد|رویدادهای پیش‌رو|ماه|بیشتر|' +
    'رویداد پیش‌رویی نیست|other # رویداد',
  vi: 'Lịch|Không có sự kiện|Cả ngày|Năm trước|Năm sau|Tháng trước|Tháng sau|Các tháng|Sự kiện|' +
    'Thêm vào lịch|Đăng ký|Tải xuống|Sao chép liên kết|Đã sao chép liên kết|Sự kiện sắp tới|' +
    'Tháng|Xem thêm|Không có sự kiện sắp tới|other # sự kiện',
  id: 'Kalender|Tidak ada acara|Sepanjang hari|Tahun sebelumnya|Tahun berikutnya|' +
    'Bulan sebelumnya|Bulan berikutnya|Bulan|Acara|Tambahkan ke kalender|Berlangganan|Unduh|' +
    'Salin tautan|Tautan disalin|Acara mendatang|Bulan|Lainnya|Tidak ada acara mendatang|' +
    'other # acara',
  cs: 'Kalendář|Žádné události|Celý den|Předchozí rok|Následující rok|Předchozí měsíc|' +
    'Následující měsíc|Měsíce|Události|Přidat do kalendáře|Odebírat|Stáhnout|Kopírovat odkaz|' +
    'Odkaz zkopírován|Nadcházející události|Měsíc|Zobrazit další|Žádné nadcházející události|' +
    'one # událost;few # události;other # událostí',
  ko: '캘린더|일정 없음|종일|이전 연도|다음 연도|이전 달|다음 달|월|일정|캘린더에 추가|' +
    '구독|다운로드|링크 복사|링크 복사됨|다가오는 일정|월|더 보기|다가오는 일정 없음|other 일정 #개',
  uk: 'Календар|Немає подій|Увесь день|Попередній рік|Наступний рік|Попередній місяць|' +
    'Наступний місяць|Місяці|Події|Додати до календаря|Підписатися|Завантажити|' +
    'Копіювати посилання|Посилання скопійовано|Найближчі події|Місяць|Показати ще|' +
    'Немає найближчих подій|one # подія;few # події;many # подій;other # події',
  ar: 'التقويم|لا توجد أحداث|طوال اليوم|السنة السابقة|السنة التالية|الشهر السابق|الشهر التالي|' +
    'الأشهر|الأحداث|إضافة إلى التقويم|اشتراك|تنزيل|نسخ الرابط|تم نسخ الرابط|الأحداث القادمة|' +
    'الشهر|المزيد|لا توجد أحداث قادمة|' +
    'zero # حدث;one حدث واحد;two حدثان;few # أحداث;many # حدثًا;other # حدث',
  hu: 'Naptár|Nincs esemény|Egész nap|Előző év|Következő év|Előző hónap|Következő hónap|' +
    'Hónapok|Események|Hozzáadás a naptárhoz|Feliratkozás|Letöltés|Link másolása|' +
    'Link másolva|Közelgő események|Hónap|Továbbiak|Nincs közelgő esemény|other # esemény',
  sv: 'Kalender|Inga händelser|Heldag|Föregående år|Nästa år|Föregående månad|Nästa månad|' +
    'Månader|Händelser|Lägg till i kalendern|Prenumerera|Ladda ned|Kopiera länk|' +
    'Länken har kopierats|Kommande händelser|Månad|Visa fler|Inga kommande händelser|' +
    'one # händelse;other # händelser',
  el: 'Ημερολόγιο|Δεν υπάρχουν εκδηλώσεις|Ολοήμερο|Προηγούμενο έτος|Επόμενο έτος|' +
    'Προηγούμενος μήνας|Επόμενος μήνας|Μήνες|Εκδηλώσεις|Προσθήκη στο ημερολόγιο|Συνδρομή|' +
    'Λήψη|Αντιγραφή συνδέσμου|Ο σύνδεσμος αντιγράφηκε|Επερχόμενες εκδηλώσεις|Μήνας|' +
    'Περισσότερα|Δεν υπάρχουν επερχόμενες εκδηλώσεις|one # εκδήλωση;other # εκδηλώσεις',
  ro: 'Calendar|Niciun eveniment|Toată ziua|Anul anterior|Anul următor|Luna anterioară|' +
    'Luna următoare|Luni|Evenimente|Adaugă în calendar|Abonează-te|Descarcă|Copiază linkul|' +
    'Linkul a fost copiat|Evenimente viitoare|Lună|Mai multe|Niciun eveniment viitor|' +
    'one # eveniment;few # evenimente;other # de evenimente',
  da: 'Kalender|Ingen begivenheder|Hele dagen|Forrige år|Næste år|Forrige måned|Næste måned|' +
    'Måneder|Begivenheder|Føj til kalender|Abonnér|Hent|Kopiér link|Linket er kopieret|' +
    'Kommende begivenheder|Måned|Vis flere|Ingen kommende begivenheder|' +
    'one # begivenhed;other # begivenheder',
  he: 'לוח שנה|אין אירועים|כל היום|השנה הקודמת|השנה הבאה|החודש הקודם|החודש הבא|חודשים|אירועים|' +
    'הוספה ללוח השנה|הרשמה|הורדה|העתקת קישור|הקישור הועתק|אירועים קרובים|חודש|עוד|' +
    'אין אירועים קרובים|one אירוע אחד;two שני אירועים;other # אירועים',
  fi: 'Kalenteri|Ei tapahtumia|Koko päivä|Edellinen vuosi|Seuraava vuosi|Edellinen kuukausi|' +
    'Seuraava kuukausi|Kuukaudet|Tapahtumat|Lisää kalenteriin|Tilaa|Lataa|Kopioi linkki|' +
    'Linkki kopioitu|Tulevat tapahtumat|Kuukausi|Näytä lisää|Ei tulevia tapahtumia|' +
    'one # tapahtuma;other # tapahtumaa'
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
// per plural category, the browser's dates and the words of repeating events (`ruleWords`, for
// the languages that have them).
export function translations() {
  const tables = {};
  Object.keys(TABLES).forEach((code) => {
    const parts = TABLES[code].split('|');
    const table = (tables[code] = { eventForms: {}, dates_: intlDates, ruleWords: RULE_WORDS[code] });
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
