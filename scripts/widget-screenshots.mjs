// Writes the screenshots of docs/screenshots/ from pages published by kalo-host: the default
// calendar and a restyled one at a wide and a 320-pixel phone width, the phone with its list open
// after a tap, a tablet, a wide screen, a light accent and a dark page, a right-to-left language,
// a 200-pixel side column and the print preview; and the views of a club's calendar on a fixed
// day: the upcoming list wide, on a phone and in a side column, and the Subscribe menu; and the
// club's iCalendar file of examples/ published beside its page. Run after the build (NAME...
// makes only those, e.g. ics-feed):
//   node scripts/widget-screenshots.mjs [NAME...]
import fs from 'node:fs';
import path from 'node:path';
import { day, launch, openPage, publish, scratchFile, sourceDir, startServer } from '../tests/browser/helper.mjs';

const out = path.join(sourceDir, 'docs/screenshots');
const restyled = [
  'm_clrAccent=#0F766E', 'm_clrAccentHover=#14A394', 'm_clrAccentText=#FFFFFF', 'm_clrText=#1F2937',
  'm_clrEvents=#F3FAF8', 'm_clrDayHover=#D5F2EC', 'm_clrBorder=#D6DEE3', 'm_nBorderRadius=14',
  'm_strFontFamily=DejaVu Sans', 'm_nFontSize=12', 'm_nHeaderFontSize=20', 'm_bTodayHighlight=1',
  'm_nWeekStart=1', 'm_strLanguage=de'
];

const lightAccent = ['m_clrAccent=#FFE680', 'm_clrAccentHover=#FFF3B0', 'm_clrAccentText=#FFFFFF'];
const dark = ['m_clrBackground=#1E1E1E', 'm_clrEvents=#262626', 'm_clrText=#5A5A5A', 'm_clrAccent=#BB86FC'];

// A club's events around the day its views are pictured on, a Sunday.
const clubDay = new Date('2027-01-10T10:00:00');
const club = `m_arrEvents=@${scratchFile('club.txt', [
  'Winter exhibition|2027-01-05||2027-01-20||#2E7D32',
  'Choir rehearsal|2026-09-01|19:00|2026-09-01|21:00|#3788D8||FREQ=WEEKLY;BYDAY=TU|',
  'New Year concert|2027-01-12|18:00|2027-01-12|19:30|#AA00AA',
  'Café evening|2027-01-15|20:00|2027-01-15|23:00|#E67E22',
  'Junior league|2027-01-16|10:00|2027-01-16|12:00|#C0392B',
  'Members\' meeting|2027-01-21|19:30|||#3788D8'
].join('\n') + '\n')}`;
const views = [club, 'subscribe=1', 'upcoming=5'];
const clubPage = { now: clubDay };
// A 200-pixel side column from the start, as the page's own style would make it.
const clubColumn = {
  now: clubDay,
  init: `document.addEventListener('DOMContentLoaded', () => document.head.append(Object.assign(
    document.createElement('style'), { textContent: '#KaloCalendar1_container { width: 200px !important; }' })));`
};

// name, settings, viewport width, what is done before the picture, and how the page is opened
// (openPage's clock and script; today and nothing by default).
const shots = [
  ['default-wide', [], 1200, (page) => day(page, 12).click()],
  ['default-phone', [], 320, async (page) => {
    await page.click('#eventListToggler > button');
    await day(page, 12).click();
  }],
  ['restyled-wide', restyled, 1200, (page) => day(page, 12).click()],
  ['restyled-phone', restyled, 320, async (page) => {
    await page.click('#eventListToggler > button');
    await day(page, 12).click();
  }],
  // A tap on a day with events opens the folded list.
  ['phone-tap', [], 375, (page) => day(page, 12).tap()],
  ['phone-months', [], 375, (page) => page.click('#sidebarToggler > button')],
  ['tablet', [], 768, (page) => day(page, 12).tap()],
  ['widest', [], 2560, (page) => day(page, 12).tap()],
  ['light-accent', lightAccent, 1200, (page) => day(page, 12).tap()],
  ['dark', dark, 375, async (page) => {
    await page.click('#eventListToggler > button');
    await day(page, 12).tap();
  }],
  ['hebrew', ['m_strLanguage=he'], 1200, (page) => day(page, 12).click()],
  ['side-column', [], 600, async (page) => {
    await page.addStyleTag({ content: '#KaloCalendar1_container { width: 200px !important; }' });
    await page.waitForFunction(() => document.getElementById('KaloCalendar1').classList.contains('calendar-tiny'));
    await day(page, 12).click();
  }],
  ['print', [], 900, async (page) => {
    await day(page, 12).click();
    await page.emulateMedia({ media: 'print' });
  }],
  ['upcoming-wide', [...views, 'start=upcoming'], 1200, () => {}, clubPage],
  ['upcoming-phone', [...views, 'start=upcoming'], 320, () => {}, clubPage],
  // An 'auto' calendar 200 pixels wide starts with the list.
  ['upcoming-side-column', [...views, 'start=auto'], 600, () => {}, clubColumn],
  ['subscribe-menu', [...views, 'start=auto'], 1200, (page) => page.click('.views-subscribe'), clubPage],
  ['subscribe-phone', [...views, 'start=auto'], 320, (page) => page.click('.views-subscribe'), clubPage],
  // A real feed's events, seen from Berlin on a day of the club's calendar.
  ['ics-feed', ['m_nDataSource=7', `m_strFileName=${path.join(sourceDir, 'examples/events.ics')}`], 1200,
    async (page) => {
      await page.waitForFunction(() => document.querySelectorAll('#KaloCalendar1 .has-events').length > 0);
      await day(page, 15).click();
    }, { now: new Date('2026-01-15T12:00:00+01:00'), timezoneId: 'Europe/Berlin' }]
];
const only = process.argv.slice(2);

fs.mkdirSync(out, { recursive: true });
const browser = await launch();
const server = await startServer();
for (const [name, settings, width, prepare, opening = {}] of shots.filter(([n]) => !only.length || only.includes(n))) {
  const page = await openPage(browser, server.add(publish([settings])), { width, height: 700, touch: true, ...opening });
  const margin = width < 400 ? 10 : 24;
  await page.addStyleTag({
    content: `body { margin: ${margin}px; background: #F5F6F8; } #KaloCalendar1_container { margin: 0; }` +
      '@media print { body { background: #FFF; } }'
  });
  await prepare(page);
  await page.mouse.move(0, 0);
  await page.locator('body').evaluate((body) => body.offsetHeight);
  const file = path.join(out, `calendar-${name}.png`);
  await page.screenshot({ path: file, fullPage: true });
  console.log(path.relative(sourceDir, file));
  await page.context().close();
}
await browser.close();
await server.close();
