// Time zones of iCalendar feeds, converted with the browser's Intl time-zone data: a zone's
// offset from UTC at an instant, a wall-clock time of a zone as an instant and back, and the
// IANA name of a TZID (Outlook writes Windows names, Mozilla a prefixed IANA name).
//
// Times are seconds: an instant since 1970-01-01 UTC, or a wall-clock time written the same way
// (the seconds of that date and time as if it were UTC).

// Windows time-zone names and the IANA zone each stands for (the "001" entries of Unicode CLDR's
// windowsZones table).
const WINDOWS = {
  'Dateline Standard Time': 'Etc/GMT+12', 'UTC-11': 'Etc/GMT+11', 'Aleutian Standard Time': 'America/Adak',
  'Hawaiian Standard Time': 'Pacific/Honolulu', 'Marquesas Standard Time': 'Pacific/Marquesas',
  'Alaskan Standard Time': 'America/Anchorage', 'UTC-09': 'Etc/GMT+9', 'UTC-08': 'Etc/GMT+8',
  'Pacific Standard Time (Mexico)': 'America/Tijuana', 'Pacific Standard Time': 'America/Los_Angeles',
  'US Mountain Standard Time': 'America/Phoenix', 'Mountain Standard Time (Mexico)': 'America/Mazatlan',
  'Mountain Standard Time': 'America/Denver', 'Yukon Standard Time': 'America/Whitehorse',
  'Central America Standard Time': 'America/Guatemala', 'Central Standard Time': 'America/Chicago',
  'Easter Island Standard Time': 'Pacific/Easter', 'Central Standard Time (Mexico)': 'America/Mexico_City',
  'Canada Central Standard Time': 'America/Regina', 'SA Pacific Standard Time': 'America/Bogota',
  'Eastern Standard Time (Mexico)': 'America/Cancun', 'Eastern Standard Time': 'America/New_York',
  'Haiti Standard Time': 'America/Port-au-Prince', 'Cuba Standard Time': 'America/Havana',
  'US Eastern Standard Time': 'America/Indianapolis', 'Turks And Caicos Standard Time': 'America/Grand_Turk',
  'Paraguay Standard Time': 'America/Asuncion', 'Atlantic Standard Time': 'America/Halifax',
  'Venezuela Standard Time': 'America/Caracas', 'Central Brazilian Standard Time': 'America/Cuiaba',
  'SA Western Standard Time': 'America/La_Paz', 'Pacific SA Standard Time': 'America/Santiago',
  'Newfoundland Standard Time': 'America/St_Johns', 'Tocantins Standard Time': 'America/Araguaina',
  'E. South America Standard Time': 'America/Sao_Paulo', 'SA Eastern Standard Time': 'America/Cayenne',
  'Argentina Standard Time': 'America/Buenos_Aires', 'Greenland Standard Time': 'America/Godthab',
  'Montevideo Standard Time': 'America/Montevideo', 'Magallanes Standard Time': 'America/Punta_Arenas',
  'Saint Pierre Standard Time': 'America/Miquelon', 'Bahia Standard Time': 'America/Bahia',
  'UTC-02': 'Etc/GMT+2', 'Azores Standard Time': 'Atlantic/Azores', 'Cape Verde Standard Time': 'Atlantic/Cape_Verde',
  'UTC': 'Etc/UTC', 'GMT Standard Time': 'Europe/London', 'Greenwich Standard Time': 'Atlantic/Reykjavik',
  'Sao Tome Standard Time': 'Africa/Sao_Tome', 'Morocco Standard Time': 'Africa/Casablanca',
  'W. Europe Standard Time': 'Europe/Berlin', 'Central Europe Standard Time': 'Europe/Budapest',
  'Romance Standard Time': 'Europe/Paris', 'Central European Standard Time': 'Europe/Warsaw',
  'W. Central Africa Standard Time': 'Africa/Lagos', 'Jordan Standard Time': 'Asia/Amman',
  'GTB Standard Time': 'Europe/Bucharest', 'Middle East Standard Time': 'Asia/Beirut',
  'Egypt Standard Time': 'Africa/Cairo', 'E. Europe Standard Time': 'Europe/Chisinau',
  'Syria Standard Time': 'Asia/Damascus', 'West Bank Standard Time': 'Asia/Hebron',
  'South Africa Standard Time': 'Africa/Johannesburg', 'FLE Standard Time': 'Europe/Kiev',
  'Israel Standard Time': 'Asia/Jerusalem', 'South Sudan Standard Time': 'Africa/Juba',
  'Kaliningrad Standard Time': 'Europe/Kaliningrad', 'Sudan Standard Time': 'Africa/Khartoum',
  'Libya Standard Time': 'Africa/Tripoli', 'Namibia Standard Time': 'Africa/Windhoek',
  'Arabic Standard Time': 'Asia/Baghdad', 'Turkey Standard Time': 'Europe/Istanbul',
  'Arab Standard Time': 'Asia/Riyadh', 'Belarus Standard Time': 'Europe/Minsk',
  'Russian Standard Time': 'Europe/Moscow', 'E. Africa Standard Time': 'Africa/Nairobi',
  'Volgograd Standard Time': 'Europe/Volgograd', 'Iran Standard Time': 'Asia/Tehran',
  'Arabian Standard Time': 'Asia/Dubai', 'Astrakhan Standard Time': 'Europe/Astrakhan',
  'Azerbaijan Standard Time': 'Asia/Baku', 'Russia Time Zone 3': 'Europe/Samara',
  'Mauritius Standard Time': 'Indian/Mauritius', 'Saratov Standard Time': 'Europe/Saratov',
  'Georgian Standard Time': 'Asia/Tbilisi', 'Caucasus Standard Time': 'Asia/Yerevan',
  'Afghanistan Standard Time': 'Asia/Kabul', 'West Asia Standard Time': 'Asia/Tashkent',
  'Qyzylorda Standard Time': 'Asia/Qyzylorda', 'Ekaterinburg Standard Time': 'Asia/Yekaterinburg',
  'Pakistan Standard Time': 'Asia/Karachi', 'India Standard Time': 'Asia/Calcutta',
  'Sri Lanka Standard Time': 'Asia/Colombo', 'Nepal Standard Time': 'Asia/Katmandu',
  'Central Asia Standard Time': 'Asia/Bishkek', 'Bangladesh Standard Time': 'Asia/Dhaka',
  'Omsk Standard Time': 'Asia/Omsk', 'Myanmar Standard Time': 'Asia/Rangoon',
  'SE Asia Standard Time': 'Asia/Bangkok', 'Altai Standard Time': 'Asia/Barnaul',
  'W. Mongolia Standard Time': 'Asia/Hovd', 'North Asia Standard Time': 'Asia/Krasnoyarsk',
  'N. Central Asia Standard Time': 'Asia/Novosibirsk', 'Tomsk Standard Time': 'Asia/Tomsk',
  'China Standard Time': 'Asia/Shanghai', 'North Asia East Standard Time': 'Asia/Irkutsk',
  'Singapore Standard Time': 'Asia/Singapore', 'W. Australia Standard Time': 'Australia/Perth',
  'Taipei Standard Time': 'Asia/Taipei', 'Ulaanbaatar Standard Time': 'Asia/Ulaanbaatar',
  'Aus Central W. Standard Time': 'Australia/Eucla', 'Transbaikal Standard Time': 'Asia/Chita',
  'Tokyo Standard Time': 'Asia/Tokyo', 'North Korea Standard Time': 'Asia/Pyongyang',
  'Korea Standard Time': 'Asia/Seoul', 'Yakutsk Standard Time': 'Asia/Yakutsk',
  'Cen. Australia Standard Time': 'Australia/Adelaide', 'AUS Central Standard Time': 'Australia/Darwin',
  'E. Australia Standard Time': 'Australia/Brisbane', 'AUS Eastern Standard Time': 'Australia/Sydney',
  'West Pacific Standard Time': 'Pacific/Port_Moresby', 'Tasmania Standard Time': 'Australia/Hobart',
  'Vladivostok Standard Time': 'Asia/Vladivostok', 'Lord Howe Standard Time': 'Australia/Lord_Howe',
  'Bougainville Standard Time': 'Pacific/Bougainville', 'Russia Time Zone 10': 'Asia/Srednekolymsk',
  'Magadan Standard Time': 'Asia/Magadan', 'Norfolk Standard Time': 'Pacific/Norfolk',
  'Sakhalin Standard Time': 'Asia/Sakhalin', 'Central Pacific Standard Time': 'Pacific/Guadalcanal',
  'Russia Time Zone 11': 'Asia/Kamchatka', 'New Zealand Standard Time': 'Pacific/Auckland',
  'UTC+12': 'Etc/GMT-12', 'Fiji Standard Time': 'Pacific/Fiji', 'Chatham Islands Standard Time': 'Pacific/Chatham',
  'UTC+13': 'Etc/GMT-13', 'Tonga Standard Time': 'Pacific/Tongatapu', 'Samoa Standard Time': 'Pacific/Apia',
  'Line Islands Standard Time': 'Pacific/Kiritimati'
};

const formats = new Map(); // zone -> its Intl format, or null when Intl does not know it
const offsets = new Map(); // zone -> (day -> its offset, or null; 'q' quarter hour -> offset)
const names = new Map(); // TZID -> IANA name, or ''

function formatOf(zone) {
  let format = formats.get(zone);
  if (format === undefined) {
    try {
      format = new Intl.DateTimeFormat('en-US', {
        timeZone: zone, hourCycle: 'h23', year: 'numeric', month: 'numeric', day: 'numeric',
        hour: 'numeric', minute: 'numeric', second: 'numeric'
      });
    } catch {
      format = null;
    }
    formats.set(zone, format);
  }
  return format;
}

// The IANA name Intl knows for a TZID ('Europe/Berlin', 'W. Europe Standard Time',
// '/mozilla.org/20050126_1/Europe/Berlin'), its own canonical spelling; '' for none.
export function zoneName(tzid) {
  let name = names.get(tzid);
  if (name === undefined) {
    const text = String(tzid).trim().replace(/^"|"$/g, '');
    // the name itself, a Windows name, or the end of a path ('/.../Europe/Berlin')
    const parts = text.split('/');
    const candidates = [WINDOWS[text] || text].concat(parts.map((_, i) => parts.slice(i + 1).join('/')));
    const known = candidates.find(formatOf);
    name = known ? formatOf(known).resolvedOptions().timeZone : '';
    names.set(tzid, name);
  }
  return name;
}

// The visitor's own zone.
export const visitorZone = () => new Intl.DateTimeFormat().resolvedOptions().timeZone;

// The zone's offset from UTC, in seconds, at `instant`, as Intl reads it.
function readOffset(zone, instant) {
  const parts = {};
  formatOf(zone).formatToParts(new Date(instant * 1000)).forEach((part) => {
    parts[part.type] = +part.value;
  });
  return Date.UTC(parts.year, parts.month - 1, parts.day, parts.hour, parts.minute, parts.second) / 1000 - instant;
}

// The zone's offset from UTC, in seconds, at `instant`. The clocks change at most once a day and
// at quarter hours at the finest: a day (of UTC) that ends with the offset it begins with has it
// throughout; on another, the offset is read per quarter hour. What is read is kept.
export function offsetAt(zone, instant) {
  if (zone === 'UTC' || zone === 'Etc/UTC') {
    return 0;
  }
  let known = offsets.get(zone);
  if (!known) {
    offsets.set(zone, (known = new Map()));
  }
  const day = Math.floor(instant / 86400);
  let offset = known.get(day);
  if (offset === undefined) {
    const first = readOffset(zone, day * 86400);
    offset = first === readOffset(zone, day * 86400 + 86399) ? first : null;
    known.set(day, offset);
  }
  if (offset === null) {
    const quarter = 'q' + Math.floor(instant / 900);
    offset = known.get(quarter);
    if (offset === undefined) {
      offset = readOffset(zone, Math.floor(instant / 900) * 900);
      known.set(quarter, offset);
    }
  }
  return offset;
}

// The instant of a wall-clock time of `zone`. A time the clocks skip (02:30 when they go from
// 02:00 to 03:00) is taken with the offset before the change, as RFC 5545 asks (03:30); of a
// time they pass twice, the first.
export function instantOf(wall, zone) {
  const before = wall - offsetAt(zone, wall - 86400);
  const after = wall - offsetAt(zone, wall + 86400);
  if (before === after) {
    return before;
  }
  // Around a change: the first of the two readings that gives this wall-clock time, else the
  // reading with the offset before the change.
  for (const instant of [Math.min(before, after), Math.max(before, after)]) {
    if (instant + offsetAt(zone, instant) === wall) {
      return instant;
    }
  }
  return before;
}

// The wall-clock time of `zone` at an instant.
export const wallAt = (instant, zone) => instant + offsetAt(zone, instant);
