// A calendar's subscription: the feed's address made absolute from the page's, and the links that
// add the feed to a visitor's calendar program (the views file's logic, without the page). URL is
// the browser's and node's alike.
/* global URL */

// The links of the feed at `feed` (an address relative to the page, or an absolute one) on the
// page at `page`, with the calendar's `name` for the programs that take one; null unless the feed
// is served over http or https, the only feeds a calendar program can subscribe to.
//   file_    the feed itself (Download, Copy link)
//   webcal_  the same address with the webcal scheme, which the system hands to its calendar
//            program (Apple Calendar, Outlook on the desktop)
//   google_  Google Calendar's page that adds a calendar by its address: the webcal address as
//            the query's cid (Google does not take an https address there)
//   outlook_ Outlook.com's page that adds a calendar from the web: the address as url, the name
//            as name
// The address is the browser's (spaces, non-ASCII characters and other characters a URL may not
// hold as they are in UTF-8 and %XX, a host name in its ASCII form), without its fragment; the
// addresses inside the query of another are encoded as a query value.
export function subscribeLinks(feed, page, name) {
  let url;
  try {
    url = new URL(feed, page);
  } catch {
    return null; // no address
  }
  if (!/^https?:$/.test(url.protocol)) {
    return null;
  }
  url.hash = '';
  const file = url.href;
  const webcal = 'webcal:' + file.slice(url.protocol.length);
  return {
    file_: file,
    webcal_: webcal,
    google_: 'https://calendar.google.com/calendar/render?cid=' + encodeURIComponent(webcal),
    outlook_: 'https://outlook.live.com/calendar/0/addfromweb?url=' + encodeURIComponent(file) +
      (name ? '&name=' + encodeURIComponent(name) : '')
  };
}
