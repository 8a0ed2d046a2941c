// Writes the screenshots of docs/screenshots/: the default calendar and a restyled one, each at a
// wide and a 320-pixel phone width, from pages published by kalo-host. Run after the build:
//   node scripts/widget-screenshots.mjs
import fs from 'node:fs';
import path from 'node:path';
import { day, launch, openPage, publish, sourceDir, startServer } from '../tests/browser/helper.mjs';

const out = path.join(sourceDir, 'docs/screenshots');
const restyled = [
  'm_clrAccent=#0F766E', 'm_clrAccentHover=#14A394', 'm_clrAccentText=#FFFFFF', 'm_clrText=#1F2937',
  'm_clrEvents=#F3FAF8', 'm_clrDayHover=#D5F2EC', 'm_clrBorder=#D6DEE3', 'm_nBorderRadius=14',
  'm_strFontFamily=DejaVu Sans', 'm_nFontSize=12', 'm_nHeaderFontSize=20', 'm_bTodayHighlight=1',
  'm_nWeekStart=1', 'm_strLanguage=de'
];

fs.mkdirSync(out, { recursive: true });
const browser = await launch();
const server = await startServer();
for (const [name, settings] of [['default', []], ['restyled', restyled]]) {
  const url = server.add(publish([settings]));
  for (const [size, width] of [['wide', 1200], ['phone', 320]]) {
    const page = await openPage(browser, url, { width, height: 700 });
    await page.emulateMedia({ reducedMotion: 'reduce' }); // no half-finished transitions
    await page.addStyleTag({ content: 'body { margin: 24px; background: #F5F6F8; } #KaloCalendar1_container { margin: 0; }' });
    if (size === 'phone') {
      await page.addStyleTag({ content: 'body { margin: 10px; }' });
      await page.click('#eventListToggler > button');
    }
    await day(page, 12).click();
    await page.mouse.move(0, 0);
    await page.locator('body').evaluate((body) => body.offsetHeight);
    const file = path.join(out, `calendar-${name}-${size}.png`);
    await page.screenshot({ path: file, fullPage: true });
    console.log(path.relative(sourceDir, file));
  }
}
await browser.close();
await server.close();
