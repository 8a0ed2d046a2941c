// Days as numbers: days since 1970-01-01, free of time zones and daylight saving.

// month is 0 to 11; days and months past their end run on, as in Date. Worked out by counting
// years from 1 March (so that a leap day ends its year) in cycles of 400 years (146097 days),
// which is the Gregorian calendar of Date.UTC for every year, without a call into Date for each
// of the many dates a calendar takes in.
export function dayNumber(year, month, day) {
  const march = (month % 12 + 12) % 12 - 2; // months from March: -2 January, 9 December
  const y = year + Math.floor(month / 12) - (march < 0);
  const era = Math.floor(y / 400);
  const inEra = y - era * 400;
  return era * 146097 + inEra * 365 + Math.floor(inEra / 4) - Math.floor(inEra / 100) +
    Math.floor((153 * ((march + 12) % 12) + 2) / 5) + day - 719469;
}

export const daysInMonth = (year, month) => dayNumber(year, month + 1, 1) - dayNumber(year, month, 1);

export function civilDate(number) {
  const date = new Date(number * 864e5);
  return { year_: date.getUTCFullYear(), month_: date.getUTCMonth(), day_: date.getUTCDate() };
}

export const weekday = (number) => (((number + 4) % 7) + 7) % 7; // 1970-01-01 was a Thursday

// The day of a Date in the browser's time zone.
export const localDay = (date) => dayNumber(date.getFullYear(), date.getMonth(), date.getDate());

// The same day of the month `months` later (earlier when negative), or the last day of that
// month when it is shorter: 31 January and one month give 28 or 29 February.
export function sameDayIn(number, months) {
  const date = civilDate(number);
  const first = civilDate(dayNumber(date.year_, date.month_ + months, 1));
  return dayNumber(first.year_, first.month_,
    Math.min(date.day_, daysInMonth(first.year_, first.month_)));
}

// The time is read when all that follows the date is one (and blanks).
const DATE_TEXT = /^\s*(\d{4})-(\d{1,2})-(\d{1,2})(?:[ T]+(?:(\d{1,2}):(\d{2})(?::(\d{2}))?|.*?))?\s*$/;

// 'YYYY-MM-DD', optionally followed by ' HH:MM' or ' HH:MM:SS': { day, seconds, time }, or null
// when there is no valid date. A date with no valid time has null seconds and time.
export function parseDateText(text) {
  const match = typeof text === 'string' && DATE_TEXT.exec(text);
  if (!match) {
    return null;
  }
  const year = +match[1];
  const month = match[2] - 1;
  const day = +match[3];
  const number = dayNumber(year, month, day);
  if (month < 0 || month > 11 || day < 1 || number >= dayNumber(year, month + 1, 1)) {
    return null;
  }
  // without a time, match[4] is undefined and the comparison false
  const time = match[4] < 24 && match[5] < 60 && !(match[6] > 59);
  return {
    day_: number,
    seconds_: time ? match[4] * 3600 + match[5] * 60 + (match[6] | 0) : null,
    time_: time ? match[4].padStart(2, '0') + ':' + match[5] : null
  };
}
