// Markup pieces: the calendar's panels, built by small functions; text always goes in as text.

// A new element with its class, attributes and children; text children go in as text. A button
// is one that submits no form.
export function element(tag, className, attributes, ...children) {
  const node = document.createElement(tag);
  if (tag === 'button') {
    node.type = tag;
  }
  if (className) {
    node.className = className;
  }
  if (attributes) {
    Object.keys(attributes).forEach((name) => node.setAttribute(name, attributes[name]));
  }
  node.append(...children);
  return node;
}

function iconButton(className, arrowClass, attributes) {
  return element('button', className, attributes,
    element('span', arrowClass, { 'aria-hidden': 'true' }));
}

// The panels. Each keeps in `parts` the nodes that the calendar fills in later.

export function renderSidebar(ids, texts, parts) {
  parts.monthButtons_ = Array.from({ length: 12 }, (_, i) =>
    element('button', 'month-button', { 'data-month': i }));
  return element('div', 'calendar-sidebar', { id: ids.sidebar_ },
    element('div', 'calendar-year', null,
      iconButton('icon-button', 'chevron-arrow-left', {
        'data-action': 'previous-year', 'aria-label': texts.previousYear
      }),
      (parts.yearText_ = element('p', null, { 'aria-live': 'polite' })),
      iconButton('icon-button', 'chevron-arrow-right', {
        'data-action': 'next-year', 'aria-label': texts.nextYear
      })),
    element('div', 'month-list', null,
      element('ul', 'calendar-months', { 'aria-label': texts.monthsLabel },
        ...parts.monthButtons_.map((button) => element('li', null, null, button)))));
}

export function renderToggler(id, controls, arrowClass, label) {
  return element('span', null, { id: id },
    iconButton('icon-button', arrowClass, {
      'data-action': 'toggle', 'aria-controls': controls, 'aria-label': label
    }));
}

export function renderMonthPanel(ids, texts, parts) {
  parts.weekdayCells_ = Array.from({ length: 7 }, () => element('th', 'calendar-header-day', { scope: 'col' }));
  // The month buttons are not icon-buttons: the page's stylesheet colours those for the side bar.
  const monthStep = (action, arrow, label) =>
    iconButton('month-step', 'chevron-arrow-' + arrow, { 'data-action': action, 'aria-label': label });
  return element('div', 'calendar-inner', null,
    element('table', 'calendar-table', { role: 'grid', 'aria-labelledby': ids.title_ },
      element('thead', null, null,
        element('tr', 'calendar-title', null,
          element('th', null, { colspan: '7' },
            element('div', 'calendar-title-bar', null,
              monthStep('previous-month', 'left', texts.previousMonth),
              (parts.title_ = element('span', 'calendar-title-text', { id: ids.title_, 'aria-live': 'polite' })),
              monthStep('next-month', 'right', texts.nextMonth)))),
        element('tr', 'calendar-header', null, ...parts.weekdayCells_)),
      (parts.body_ = element('tbody'))));
}

export function renderEventPanel(ids, parts) {
  return element('div', 'calendar-events', {
    id: ids.events_, role: 'region', 'aria-labelledby': ids.heading_
  },
  element('div', 'event-header', null,
    (parts.weekdayText_ = element('span', 'event-weekday')),
    (parts.heading_ = element('p', null, { id: ids.heading_ })),
    (parts.count_ = element('span', 'event-count'))),
  (parts.list_ = element('div', 'event-list')));
}
