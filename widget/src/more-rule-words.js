// The words of recurrence rules (see WORDS in rule-words.js) in the twenty languages of the
// languages file. A language's words take a weekday in the form its phrases need from
// `dayValues` (Sunday first), and ordinals agree with the weekday's gender `g`.

// The frequencies' words for 1 and for more, per frequency from seconds to years.
const FREQUENCIES = 'SECONDLY MINUTELY HOURLY DAILY WEEKLY MONTHLY YEARLY'.split(' ');
function frequencies(...pairs) {
  const every = {};
  FREQUENCIES.forEach((freq, i) => {
    every[freq] = pairs[i];
  });
  return every;
}

// Russian and Ukrainian nouns after a number (21, 2, 5), "other" (fractions) as after 2.
function slavic(template, one, few, many) {
  return { one: template.replace('#', one), few: template.replace('#', few), many: template.replace('#', many),
    other: template.replace('#', few) };
}
// Italian nouns after a million and more take "di".
function italian(template) {
  return { other: template.replace('#', ''), many: template.replace('#', 'di ') };
}

export const RULE_WORDS = {
  ja: {
    every: frequencies(['毎秒', '{n}秒ごと'], ['毎分', '{n}分ごと'], ['毎時', '{n}時間ごと'], ['毎日', '{n}日ごと'],
      ['毎週', '{n}週間ごと'], ['毎月', '{n}か月ごと'], ['毎年', '{n}年ごと']),
    one: '毎週{day}',
    frame: '{every}の{list}',
    days: '{day}',
    monthDays: '{n}日',
    last: ['最終日', '最終日の前日'],
    nth: '{nth}{day}',
    nthWords: ['第1', '第2', '第3', '第4', '第5', '最終', '最後から2番目の'],
    date: '{date}',
    of: '{every}{months}の{list}',
    until: '、{date}まで',
    count: ['、1回', '、{n}回'],
    custom: '{every}（カスタム）',
    capped: 'この月の「{name}」の繰り返しは最初の{n}件だけを表示しています。',
    zone: '{zone}の時刻'
  },
  zh: {
    every: frequencies(['每秒', '每 {n} 秒'], ['每分钟', '每 {n} 分钟'], ['每小时', '每 {n} 小时'], ['每天', '每 {n} 天'],
      ['每周', '每 {n} 周'], ['每月', '每 {n} 个月'], ['每年', '每 {n} 年']),
    one: '每{day}',
    frame: '{every}的{list}',
    days: '{day}',
    monthDays: '{n}日',
    last: ['最后一天', '倒数第二天'],
    nth: '{nth}个{day}',
    nthWords: ['第一', '第二', '第三', '第四', '第五', '最后一', '倒数第二'],
    date: '{date}',
    of: '{every}{months}的{list}',
    until: '，直到{date}',
    count: ['，仅 1 次', '，共 {n} 次'],
    custom: '{every}（自定义）',
    capped: '本月只显示“{name}”的前 {n} 次重复。',
    zone: '{zone}时间'
  },
  ko: {
    every: frequencies(['매초', '{n}초마다'], ['매분', '{n}분마다'], ['매시간', '{n}시간마다'], ['매일', '{n}일마다'],
      ['매주', '{n}주마다'], ['매월', '{n}개월마다'], ['매년', '{n}년마다']),
    one: '매주 {day}',
    frame: '{every} {list}',
    days: '{day}',
    monthDays: '{n}일',
    last: ['마지막 날', '마지막 날 전날'],
    nth: '{nth} {day}',
    nthWords: ['첫째', '둘째', '셋째', '넷째', '다섯째', '마지막', '끝에서 두 번째'],
    date: '{date}',
    of: '{every} {months} {list}',
    until: ', {date}까지',
    count: [', 1회', ', {n}회'],
    custom: '{every} (사용자 지정)',
    capped: '이번 달에는 “{name}”의 반복 중 처음 {n}개만 표시됩니다.',
    zone: '{zone} 기준 시간'
  },
  vi: {
    every: frequencies(['Mỗi giây', 'Mỗi {n} giây'], ['Mỗi phút', 'Mỗi {n} phút'], ['Mỗi giờ', 'Mỗi {n} giờ'],
      ['Hằng ngày', 'Mỗi {n} ngày'], ['Hằng tuần', 'Mỗi {n} tuần'], ['Hằng tháng', 'Mỗi {n} tháng'],
      ['Hằng năm', 'Mỗi {n} năm']),
    one: 'Vào {day} hằng tuần',
    frame: '{every} vào {list}',
    days: '{day}',
    monthDays: 'ngày {n}',
    last: ['ngày cuối cùng', 'ngày áp chót'],
    nth: '{day} {nth}',
    nthWords: ['đầu tiên', 'thứ hai', 'thứ ba', 'thứ tư', 'thứ năm', 'cuối cùng', 'áp chót'],
    date: 'ngày {date}',
    of: '{every} vào {list} của {months}',
    until: ', đến hết ngày {date}',
    count: [', 1 lần', ', {n} lần'],
    custom: '{every} (tùy chỉnh)',
    capped: 'Chỉ hiển thị {n} lần lặp lại đầu tiên của “{name}” trong tháng này.',
    zone: 'Giờ theo múi giờ {zone}'
  },
  id: {
    every: frequencies(['Setiap detik', 'Setiap {n} detik'], ['Setiap menit', 'Setiap {n} menit'],
      ['Setiap jam', 'Setiap {n} jam'], ['Setiap hari', 'Setiap {n} hari'], ['Setiap minggu', 'Setiap {n} minggu'],
      ['Setiap bulan', 'Setiap {n} bulan'], ['Setiap tahun', 'Setiap {n} tahun']),
    one: 'Setiap hari {day}',
    frame: '{every} pada {list}',
    days: 'hari {day}',
    monthDays: 'tanggal {n}',
    last: ['hari terakhir', 'hari kedua dari terakhir'],
    nth: 'hari {day} {nth}',
    nthWords: ['pertama', 'kedua', 'ketiga', 'keempat', 'kelima', 'terakhir', 'kedua dari terakhir'],
    date: 'tanggal {date}',
    of: '{every} pada {list} di bulan {months}',
    until: ', sampai {date}',
    count: [', 1 kali', ', {n} kali'],
    custom: '{every} (kustom)',
    capped: 'Hanya {n} pengulangan pertama “{name}” di bulan ini yang ditampilkan.',
    zone: 'Waktu menurut zona {zone}'
  },
  it: {
    every: frequencies(['Ogni secondo', italian('Ogni {n} #secondi')], ['Ogni minuto', italian('Ogni {n} #minuti')],
      ['Ogni ora', italian('Ogni {n} #ore')], ['Ogni giorno', italian('Ogni {n} #giorni')],
      ['Ogni settimana', italian('Ogni {n} #settimane')], ['Ogni mese', italian('Ogni {n} #mesi')],
      ['Ogni anno', italian('Ogni {n} #anni')]),
    // domenica is feminine, the other weekdays masculine
    dayValues: { il: 'la il il il il il il', o: 'a o o o o o o' },
    one: 'Ogni {day}',
    frame: '{every} {list}',
    days: '{il} {day}',
    monthDays: 'il giorno {n}',
    last: ['l’ultimo giorno', 'il penultimo giorno'],
    nth: '{nth} {day}',
    nthWords: ['{il} prim{o}', '{il} second{o}', '{il} terz{o}', '{il} quart{o}', '{il} quint{o}', 'l’ultim{o}',
      '{il} penultim{o}'],
    date: 'il giorno {date}',
    of: '{every} {list} di {months}',
    until: ', fino al giorno {date}',
    count: [', una volta', italian(', {n} #volte')],
    custom: '{every} (regola personalizzata)',
    capped: italian('Sono mostrate solo le prime {n} #ripetizioni di “{name}” in questo mese.'),
    zone: 'Orari nel fuso {zone}'
  },
  sv: {
    every: frequencies(['Varje sekund', 'Med {n} sekunders mellanrum'], ['Varje minut', 'Med {n} minuters mellanrum'],
      ['Varje timme', 'Med {n} timmars mellanrum'], ['Varje dag', 'Med {n} dagars mellanrum'],
      ['Varje vecka', 'Med {n} veckors mellanrum'], ['Varje månad', 'Med {n} månaders mellanrum'],
      ['Varje år', 'Med {n} års mellanrum']),
    one: 'Varje {day}',
    frame: '{every} {list}',
    days: 'på {day}ar',
    monthDays: 'den {n}',
    last: ['den sista dagen', 'den näst sista dagen'],
    nth: 'den {nth} {day}en',
    nthWords: ['första', 'andra', 'tredje', 'fjärde', 'femte', 'sista', 'näst sista'],
    date: 'den {date}',
    of: '{every} {list} i {months}',
    until: ', till och med den {date}',
    count: [', en gång', ', {n} gånger'],
    custom: '{every} (anpassad)',
    capped: 'Bara de första {n} upprepningarna av ”{name}” i den här månaden visas.',
    zone: 'Tider i {zone}'
  },
  da: {
    every: frequencies(['Hvert sekund', 'Hvert {n}. sekund'], ['Hvert minut', 'Hvert {n}. minut'],
      ['Hver time', 'Hver {n}. time'], ['Hver dag', 'Hver {n}. dag'], ['Hver uge', 'Hver {n}. uge'],
      ['Hver måned', 'Hver {n}. måned'], ['Hvert år', 'Hvert {n}. år']),
    one: 'Hver {day}',
    frame: '{every} {list}',
    days: 'om {day}en',
    monthDays: 'den {n}.',
    last: ['den sidste dag', 'den næstsidste dag'],
    nth: 'den {nth} {day}',
    nthWords: ['første', 'anden', 'tredje', 'fjerde', 'femte', 'sidste', 'næstsidste'],
    date: 'den {date}',
    of: '{every} {list} i {months}',
    until: ', til og med den {date}',
    count: [', én gang', ', {n} gange'],
    custom: '{every} (tilpasset)',
    capped: 'Kun de første {n} gentagelser af »{name}« i denne måned vises.',
    zone: 'Tidspunkter i {zone}'
  },
  ru: {
    every: frequencies(['Каждую секунду', slavic('Раз в {n} #', 'секунду', 'секунды', 'секунд')],
      ['Каждую минуту', slavic('Раз в {n} #', 'минуту', 'минуты', 'минут')],
      ['Каждый час', slavic('Раз в {n} #', 'час', 'часа', 'часов')],
      ['Каждый день', slavic('Раз в {n} #', 'день', 'дня', 'дней')],
      ['Каждую неделю', slavic('Раз в {n} #', 'неделю', 'недели', 'недель')],
      ['Каждый месяц', slavic('Раз в {n} #', 'месяц', 'месяца', 'месяцев')],
      ['Каждый год', slavic('Раз в {n} #', 'год', 'года', 'лет')]),
    // every (accusative) and on (dative plural) the weekday, its gender
    dayValues: {
      each: 'Каждое Каждый Каждый Каждую Каждый Каждую Каждую',
      acc: 'воскресенье понедельник вторник среду четверг пятницу субботу',
      dat: 'воскресеньям понедельникам вторникам средам четвергам пятницам субботам',
      g: 'n m m f m f f'
    },
    one: '{each} {acc}',
    frame: '{every} {list}',
    days: 'по {dat}',
    monthDays: '{n}-го числа',
    last: ['в последний день', 'в предпоследний день'],
    nth: '{nth} {acc}',
    nthWords: {
      m: ['в первый', 'во второй', 'в третий', 'в четвёртый', 'в пятый', 'в последний', 'в предпоследний'],
      f: ['в первую', 'во вторую', 'в третью', 'в четвёртую', 'в пятую', 'в последнюю', 'в предпоследнюю'],
      n: ['в первое', 'во второе', 'в третье', 'в четвёртое', 'в пятое', 'в последнее', 'в предпоследнее']
    },
    date: '{date}',
    of: '{every} {list} {months}',
    months: 'января февраля марта апреля мая июня июля августа сентября октября ноября декабря',
    until: ', до {date}',
    count: [', один раз', slavic(', {n} #', 'раз', 'раза', 'раз')],
    custom: '{every} (особое правило)',
    capped: slavic('Показаны только первые {n} # «{name}» в этом месяце.', 'повторение', 'повторения', 'повторений'),
    zone: 'Время в поясе {zone}'
  },
  uk: {
    every: frequencies(['Щосекунди', slavic('Раз на {n} #', 'секунду', 'секунди', 'секунд')],
      ['Щохвилини', slavic('Раз на {n} #', 'хвилину', 'хвилини', 'хвилин')],
      ['Щогодини', slavic('Раз на {n} #', 'годину', 'години', 'годин')],
      ['Щодня', slavic('Раз на {n} #', 'день', 'дні', 'днів')],
      ['Щотижня', slavic('Раз на {n} #', 'тиждень', 'тижні', 'тижнів')],
      ['Щомісяця', slavic('Раз на {n} #', 'місяць', 'місяці', 'місяців')],
      ['Щороку', slavic('Раз на {n} #', 'рік', 'роки', 'років')]),
    // every (genitive), on (locative plural) and in (accusative) the weekday, its gender
    dayValues: {
      each: 'Кожної Кожного Кожного Кожної Кожного Кожної Кожної',
      gen: 'неділі понеділка вівторка середи четверга пʼятниці суботи',
      loc: 'неділях понеділках вівторках середах четвергах пʼятницях суботах',
      acc: 'неділю понеділок вівторок середу четвер пʼятницю суботу',
      g: 'f m m f m f f'
    },
    one: '{each} {gen}',
    frame: '{every} {list}',
    days: 'по {loc}',
    monthDays: '{n}-го числа',
    last: ['в останній день', 'в передостанній день'],
    nth: '{nth} {acc}',
    nthWords: {
      m: ['в перший', 'в другий', 'в третій', 'в четвертий', 'в пʼятий', 'в останній', 'в передостанній'],
      f: ['в першу', 'в другу', 'в третю', 'в четверту', 'в пʼяту', 'в останню', 'в передостанню']
    },
    date: '{date}',
    of: '{every} {list} {months}',
    months: 'січня лютого березня квітня травня червня липня серпня вересня жовтня листопада грудня',
    until: ', до {date}',
    count: [', один раз', slavic(', {n} #', 'раз', 'рази', 'разів')],
    custom: '{every} (особливе правило)',
    capped: slavic('Показано лише перші {n} # «{name}» у цьому місяці.', 'повторення', 'повторення', 'повторень'),
    zone: 'Час у поясі {zone}'
  },
  pl: {
    every: frequencies(['Co sekundę', { few: 'Co {n} sekundy', other: 'Co {n} sekund' }],
      ['Co minutę', { few: 'Co {n} minuty', other: 'Co {n} minut' }],
      ['Co godzinę', { few: 'Co {n} godziny', other: 'Co {n} godzin' }],
      ['Codziennie', 'Co {n} dni'],
      ['Co tydzień', { few: 'Co {n} tygodnie', other: 'Co {n} tygodni' }],
      ['Co miesiąc', { few: 'Co {n} miesiące', other: 'Co {n} miesięcy' }],
      ['Co roku', { few: 'Co {n} lata', other: 'Co {n} lat' }]),
    // every and in (accusative) the weekday, "we" before "wt", its gender
    dayValues: {
      each: 'każdą każdy każdy każdą każdy każdy każdą',
      acc: 'niedzielę poniedziałek wtorek środę czwartek piątek sobotę',
      w: 'w w we w w w w',
      g: 'f m m f m m f'
    },
    one: 'W {each} {acc}',
    frame: '{every} {list}',
    days: '{w} {acc}',
    monthDays: 'dnia {n}.',
    last: ['ostatniego dnia', 'przedostatniego dnia'],
    nth: '{nth} {acc}',
    nthWords: {
      m: ['w pierwszy', 'w drugi', 'w trzeci', 'w czwarty', 'w piąty', 'w ostatni', 'w przedostatni'],
      f: ['w pierwszą', 'w drugą', 'w trzecią', 'w czwartą', 'w piątą', 'w ostatnią', 'w przedostatnią']
    },
    date: '{date}',
    of: '{every} {list} {months}',
    months: 'stycznia lutego marca kwietnia maja czerwca lipca sierpnia września października listopada grudnia',
    until: ', do {date}',
    count: [', jeden raz', ', {n} razy'],
    custom: '{every} (niestandardowo)',
    capped: {
      few: 'Wyświetlane są tylko pierwsze {n} powtórzenia „{name}” w tym miesiącu.',
      other: 'Wyświetlanych jest tylko pierwszych {n} powtórzeń „{name}” w tym miesiącu.'
    },
    zone: 'Godziny w strefie {zone}'
  },
  cs: {
    every: frequencies(['Každou sekundu', { few: 'Každé {n} sekundy', other: 'Každých {n} sekund' }],
      ['Každou minutu', { few: 'Každé {n} minuty', other: 'Každých {n} minut' }],
      ['Každou hodinu', { few: 'Každé {n} hodiny', other: 'Každých {n} hodin' }],
      ['Každý den', { few: 'Každé {n} dny', other: 'Každých {n} dní' }],
      ['Každý týden', { few: 'Každé {n} týdny', other: 'Každých {n} týdnů' }],
      ['Každý měsíc', { few: 'Každé {n} měsíce', other: 'Každých {n} měsíců' }],
      ['Každý rok', { few: 'Každé {n} roky', other: 'Každých {n} let' }]),
    // every and in (accusative) the weekday, "ve" before "st" and "čt", its gender
    dayValues: {
      each: 'Každou Každé Každé Každou Každý Každý Každou',
      acc: 'neděli pondělí úterý středu čtvrtek pátek sobotu',
      v: 'v v v ve ve v v',
      g: 'f n n f m m f'
    },
    one: '{each} {acc}',
    frame: '{every} {list}',
    days: '{v} {acc}',
    monthDays: 'dne {n}.',
    last: ['poslední den', 'předposlední den'],
    nth: '{nth} {acc}',
    nthWords: {
      m: ['první', 'druhý', 'třetí', 'čtvrtý', 'pátý', 'poslední', 'předposlední'],
      n: ['první', 'druhé', 'třetí', 'čtvrté', 'páté', 'poslední', 'předposlední'],
      f: ['první', 'druhou', 'třetí', 'čtvrtou', 'pátou', 'poslední', 'předposlední']
    },
    date: '{date}',
    of: '{every} {list} v {months}',
    months: 'lednu únoru březnu dubnu květnu červnu červenci srpnu září říjnu listopadu prosinci',
    until: ', do {date}',
    count: [', jednou', ', {n}krát'],
    custom: '{every} (vlastní pravidlo)',
    capped: 'V tomto měsíci se zobrazuje jen prvních {n} opakování „{name}“.',
    zone: 'Časy v pásmu {zone}'
  },
  ro: {
    every: frequencies(['În fiecare secundă', { few: 'La fiecare {n} secunde', other: 'La fiecare {n} de secunde' }],
      ['În fiecare minut', { few: 'La fiecare {n} minute', other: 'La fiecare {n} de minute' }],
      ['În fiecare oră', { few: 'La fiecare {n} ore', other: 'La fiecare {n} de ore' }],
      ['Zilnic', { few: 'La fiecare {n} zile', other: 'La fiecare {n} de zile' }],
      ['Săptămânal', { few: 'La fiecare {n} săptămâni', other: 'La fiecare {n} de săptămâni' }],
      ['Lunar', { few: 'La fiecare {n} luni', other: 'La fiecare {n} de luni' }],
      ['Anual', { few: 'La fiecare {n} ani', other: 'La fiecare {n} de ani' }]),
    // on the weekday: its articled form ("marțea")
    dayValues: { art: 'duminica lunea marțea miercurea joia vinerea sâmbăta' },
    one: 'În fiecare {day}',
    frame: '{every} {list}',
    days: '{art}',
    monthDays: 'pe {n}',
    last: ['în ultima zi', 'în penultima zi'],
    nth: 'în {nth} {day}',
    nthWords: ['prima', 'a doua', 'a treia', 'a patra', 'a cincea', 'ultima', 'penultima'],
    date: 'pe {date}',
    of: '{every} {list} din {months}',
    until: ', până la {date}',
    count: [', o dată', { few: ', de {n} ori', other: ', de {n} de ori' }],
    custom: '{every} (personalizat)',
    capped: {
      few: 'Sunt afișate doar primele {n} repetări ale „{name}” din această lună.',
      other: 'Sunt afișate doar primele {n} de repetări ale „{name}” din această lună.'
    },
    zone: 'Ore în fusul {zone}'
  },
  el: {
    every: frequencies(['Κάθε δευτερόλεπτο', 'Κάθε {n} δευτερόλεπτα'], ['Κάθε λεπτό', 'Κάθε {n} λεπτά'],
      ['Κάθε ώρα', 'Κάθε {n} ώρες'], ['Κάθε μέρα', 'Κάθε {n} μέρες'], ['Κάθε εβδομάδα', 'Κάθε {n} εβδομάδες'],
      ['Κάθε μήνα', 'Κάθε {n} μήνες'], ['Κάθε χρόνο', 'Κάθε {n} χρόνια']),
    // the weekday's article in the accusative, its gender
    dayValues: { art: 'την τη την την την την το', g: 'f f f f f f n' },
    one: 'Κάθε {day}',
    frame: '{every} {list}',
    days: '{art} {day}',
    monthDays: 'στις {n}',
    last: ['την τελευταία ημέρα', 'την προτελευταία ημέρα'],
    nth: '{nth} {day}',
    nthWords: {
      f: ['την πρώτη', 'τη δεύτερη', 'την τρίτη', 'την τέταρτη', 'την πέμπτη', 'την τελευταία', 'την προτελευταία'],
      n: ['το πρώτο', 'το δεύτερο', 'το τρίτο', 'το τέταρτο', 'το πέμπτο', 'το τελευταίο', 'το προτελευταίο']
    },
    date: 'στις {date}',
    of: '{every} {list} του {months}',
    months: 'Ιανουαρίου Φεβρουαρίου Μαρτίου Απριλίου Μαΐου Ιουνίου Ιουλίου Αυγούστου Σεπτεμβρίου Οκτωβρίου ' +
      'Νοεμβρίου Δεκεμβρίου',
    until: ', έως τις {date}',
    count: [', μία φορά', ', {n} φορές'],
    custom: '{every} (προσαρμοσμένο)',
    capped: 'Εμφανίζονται μόνο οι πρώτες {n} επαναλήψεις του «{name}» σε αυτόν τον μήνα.',
    zone: 'Ώρες ζώνης {zone}'
  },
  tr: {
    every: frequencies(['Her saniye', '{n} saniyede bir'], ['Her dakika', '{n} dakikada bir'],
      ['Her saat', '{n} saatte bir'], ['Her gün', '{n} günde bir'], ['Her hafta', '{n} haftada bir'],
      ['Her ay', '{n} ayda bir'], ['Her yıl', '{n} yılda bir']),
    one: 'Her {day}',
    frame: '{every}, {list}',
    days: '{day}',
    monthDays: 'ayın {n}. günü',
    last: ['ayın son günü', 'ayın sondan ikinci günü'],
    nth: '{nth} {day}',
    nthWords: ['ilk', 'ikinci', 'üçüncü', 'dördüncü', 'beşinci', 'son', 'sondan ikinci'],
    date: '{date}',
    of: '{every}, {months} ayında {list}',
    until: ', {date} tarihine kadar',
    count: [', 1 kez', ', {n} kez'],
    custom: '{every} (özel)',
    capped: 'Bu ay “{name}” etkinliğinin yalnızca ilk {n} tekrarı gösteriliyor.',
    zone: 'Saatler {zone} saat dilimine göre'
  },
  hu: {
    every: frequencies(['Másodpercenként', '{n} másodpercenként'], ['Percenként', '{n} percenként'],
      ['Óránként', '{n} óránként'], ['Naponta', '{n} naponta'], ['Hetente', '{n} hetente'],
      ['Havonta', '{n} havonta'], ['Évente', '{n} évente']),
    // on the weekday
    dayValues: { on: 'vasárnap hétfőn kedden szerdán csütörtökön pénteken szombaton' },
    one: 'Minden {on}',
    frame: '{every} {list}',
    days: '{on}',
    monthDays: 'a hónap {n}. napján',
    last: ['a hónap utolsó napján', 'a hónap utolsó előtti napján'],
    nth: '{nth} {on}',
    nthWords: ['az első', 'a második', 'a harmadik', 'a negyedik', 'az ötödik', 'az utolsó', 'az utolsó előtti'],
    date: '{date} napján',
    of: '{every} {months} {list}',
    months: 'januárban februárban márciusban áprilisban májusban júniusban júliusban augusztusban szeptemberben ' +
      'októberben novemberben decemberben',
    until: ', {date} napjáig',
    count: [', egyszer', ', {n} alkalommal'],
    custom: '{every} (egyéni szabály)',
    capped: 'A(z) „{name}” ismétlődései közül ebben a hónapban csak az első {n} látható.',
    zone: 'Időpontok: {zone}'
  },
  fi: {
    every: frequencies(['Joka sekunti', '{n} sekunnin välein'], ['Joka minuutti', '{n} minuutin välein'],
      ['Joka tunti', '{n} tunnin välein'], ['Joka päivä', '{n} päivän välein'], ['Joka viikko', '{n} viikon välein'],
      ['Joka kuukausi', '{n} kuukauden välein'], ['Joka vuosi', '{n} vuoden välein']),
    // on the weekdays, and on one of them
    dayValues: {
      on: 'sunnuntaisin maanantaisin tiistaisin keskiviikkoisin torstaisin perjantaisin lauantaisin',
      ess: 'sunnuntaina maanantaina tiistaina keskiviikkona torstaina perjantaina lauantaina'
    },
    one: 'Joka {day}',
    frame: '{every} {list}',
    days: '{on}',
    monthDays: '{n}. päivänä',
    last: ['viimeisenä päivänä', 'toiseksi viimeisenä päivänä'],
    nth: '{nth} {ess}',
    nthWords: ['ensimmäisenä', 'toisena', 'kolmantena', 'neljäntenä', 'viidentenä', 'viimeisenä', 'toiseksi viimeisenä'],
    date: '{date}',
    of: '{every} {months} {list}',
    months: 'tammikuun helmikuun maaliskuun huhtikuun toukokuun kesäkuun heinäkuun elokuun syyskuun lokakuun ' +
      'marraskuun joulukuun',
    until: ', {date} asti',
    count: [', kerran', ', {n} kertaa'],
    custom: '{every} (mukautettu)',
    capped: 'Tässä kuussa näytetään vain tapahtuman ”{name}” {n} ensimmäistä toistoa.',
    zone: 'Ajat aikavyöhykkeellä {zone}'
  },
  he: {
    every: frequencies(['כל שנייה', { two: 'כל שתי שניות', other: 'כל {n} שניות' }],
      ['כל דקה', { two: 'כל שתי דקות', other: 'כל {n} דקות' }],
      ['כל שעה', { two: 'כל שעתיים', other: 'כל {n} שעות' }],
      ['כל יום', { two: 'כל יומיים', other: 'כל {n} ימים' }],
      ['כל שבוע', { two: 'כל שבועיים', other: 'כל {n} שבועות' }],
      ['כל חודש', { two: 'כל חודשיים', other: 'כל {n} חודשים' }],
      ['כל שנה', { two: 'כל שנתיים', other: 'כל {n} שנים' }]),
    one: 'כל {day}',
    frame: '{every} {list}',
    days: 'ב{day}',
    monthDays: 'ב-{n} בחודש',
    last: ['ביום האחרון בחודש', 'ביום שלפני האחרון בחודש'],
    nth: 'ב{day} {nth}',
    nthWords: ['הראשון', 'השני', 'השלישי', 'הרביעי', 'החמישי', 'האחרון', 'שלפני האחרון'],
    date: 'ב-{date}',
    of: '{every} {list} של {months}',
    until: ', עד {date}',
    count: [', פעם אחת', { two: ', פעמיים', other: ', {n} פעמים' }],
    custom: '{every} (מותאם אישית)',
    capped: 'בחודש זה מוצגות רק {n} החזרות הראשונות של “{name}”.',
    zone: 'השעות לפי {zone}'
  },
  ar: {
    every: frequencies(
      ['كل ثانية', { two: 'كل ثانيتين', few: 'كل {n} ثوانٍ', other: 'كل {n} ثانية' }],
      ['كل دقيقة', { two: 'كل دقيقتين', few: 'كل {n} دقائق', other: 'كل {n} دقيقة' }],
      ['كل ساعة', { two: 'كل ساعتين', few: 'كل {n} ساعات', other: 'كل {n} ساعة' }],
      ['كل يوم', { two: 'كل يومين', few: 'كل {n} أيام', many: 'كل {n} يومًا', other: 'كل {n} يوم' }],
      ['كل أسبوع', { two: 'كل أسبوعين', few: 'كل {n} أسابيع', many: 'كل {n} أسبوعًا', other: 'كل {n} أسبوع' }],
      ['كل شهر', { two: 'كل شهرين', few: 'كل {n} أشهر', many: 'كل {n} شهرًا', other: 'كل {n} شهر' }],
      ['كل سنة', { two: 'كل سنتين', few: 'كل {n} سنوات', other: 'كل {n} سنة' }]),
    // the weekday without its article, its gender
    dayValues: { bare: 'أحد اثنين ثلاثاء أربعاء خميس جمعة سبت', g: 'm m m m m f m' },
    one: 'كل يوم {bare}',
    frame: '{every} {list}',
    days: 'يوم {day}',
    monthDays: 'في اليوم {n}',
    last: ['في اليوم الأخير', 'في اليوم قبل الأخير'],
    nth: 'في {day} {nth}',
    nthWords: {
      m: ['الأول', 'الثاني', 'الثالث', 'الرابع', 'الخامس', 'الأخير', 'قبل الأخير'],
      f: ['الأولى', 'الثانية', 'الثالثة', 'الرابعة', 'الخامسة', 'الأخيرة', 'قبل الأخيرة']
    },
    date: 'في {date}',
    of: '{every} {list} من {months}',
    until: '، حتى {date}',
    count: ['، مرة واحدة', { two: '، مرتين', few: '، {n} مرات', other: '، {n} مرة' }],
    custom: '{every} (مخصص)',
    capped: {
      few: 'لا تظهر في هذا الشهر إلا أول {n} تكرارات لـ«{name}».',
      many: 'لا يظهر في هذا الشهر إلا أول {n} تكرارًا لـ«{name}».',
      other: 'لا يظهر في هذا الشهر إلا أول {n} تكرار لـ«{name}».'
    },
    zone: 'الأوقات بتوقيت {zone}'
  },
  fa: {
    every: frequencies(['هر ثانیه', 'هر {n} ثانیه'], ['هر دقیقه', 'هر {n} دقیقه'], ['هر ساعت', 'هر {n} ساعت'],
      ['هر روز', 'هر {n} روز'], ['هر هفته', 'هر {n} هفته'], ['هر ماه', 'هر {n} ماه'], ['هر سال', 'هر {n} سال']),
    one: 'هر {day}',
    frame: '{every}، {list}',
    days: '{day}\u200cها',
    monthDays: 'روز {n}',
    last: ['روز آخر', 'روز یکی مانده به آخر'],
    nth: '{nth} {day}',
    nthWords: ['اولین', 'دومین', 'سومین', 'چهارمین', 'پنجمین', 'آخرین', 'یکی مانده به آخرین'],
    date: '{date}',
    of: '{every}، {list} در {months}',
    until: '، تا {date}',
    count: ['، یک بار', '، {n} بار'],
    custom: '{every} (سفارشی)',
    capped: 'در این ماه فقط {n} تکرار نخست «{name}» نمایش داده می‌شود.',
    zone: 'زمان‌ها به وقت {zone}'
  }
};
