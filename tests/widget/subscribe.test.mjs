// The links of a calendar's subscription (widget/src/subscribe.js), without a browser: the feed's
// address made absolute from the page's, and each program's link encoded so that the program reads
// the address back exactly, also with spaces, non-ASCII characters, a query and a fragment.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { subscribeLinks } from '../../widget/src/subscribe.js';

describe('the subscription links', () => {
  // feed, page, name; the feed's absolute address (null: no links).
  const cases = [
    ['KaloCalendar1.ics', 'https://club.example/events/index.html', 'Club', 'https://club.example/events/KaloCalendar1.ics'],
    ['club calendar.ics', 'https://club.example/a b/page.html', 'Club', 'https://club.example/a%20b/club%20calendar.ics'],
    ['Café-Kalender.ics', 'http://club.example/', 'Café & Bar', 'http://club.example/Caf%C3%A9-Kalender.ics'],
    ['feed.php?id=KaloCalendar1&lang=de&q=a b', 'https://club.example/x/', 'Club',
      'https://club.example/x/feed.php?id=KaloCalendar1&lang=de&q=a%20b'],
    ['../cal.ics#today', 'https://club.example:8443/x/y/page.html?page=2#top', '', 'https://club.example:8443/x/cal.ics'],
    ['/cal.ics', 'https://bücher.example/kalender/', 'Bücher', 'https://xn--bcher-kva.example/cal.ics'],
    ['https://feeds.example/c.ics', 'https://club.example/', 'Club', 'https://feeds.example/c.ics'],
    ['javascript:alert(1)', 'https://club.example/', 'Club', null],
    ['cal.ics', 'file:///home/me/site/index.html', 'Club', null],
    ['http://[bad', 'https://club.example/', 'Club', null]
  ];

  for (const [feed, page, name, file] of cases) {
    test(`${feed} on ${page}`, () => {
      const links = subscribeLinks(feed, page, name);
      if (file === null) {
        assert.equal(links, null);
        return;
      }
      assert.equal(links.file_, file);
      assert.equal(links.webcal_, file.replace(/^https?:/, 'webcal:'));
      // Every link is plain ASCII, and each program reads back the address it is given.
      for (const link of Object.values(links)) {
        assert.match(link, /^[\x21-\x7e]+$/);
      }
      const google = new URL(links.google_);
      assert.equal(google.origin + google.pathname, 'https://calendar.google.com/calendar/render');
      assert.deepEqual([...google.searchParams], [['cid', links.webcal_]]);
      const outlook = new URL(links.outlook_);
      assert.equal(outlook.origin + outlook.pathname, 'https://outlook.live.com/calendar/0/addfromweb');
      assert.deepEqual([...outlook.searchParams], name ? [['url', file], ['name', name]] : [['url', file]]);
    });
  }

  test('a query inside another is encoded as one value', () => {
    const links = subscribeLinks('feed.php?id=1&lang=de', 'https://club.example/', '');
    assert.equal(links.google_, 'https://calendar.google.com/calendar/render?cid=' +
      'webcal%3A%2F%2Fclub.example%2Ffeed.php%3Fid%3D1%26lang%3Dde');
    assert.equal(links.outlook_, 'https://outlook.live.com/calendar/0/addfromweb?url=' +
      'https%3A%2F%2Fclub.example%2Ffeed.php%3Fid%3D1%26lang%3Dde');
  });
});
