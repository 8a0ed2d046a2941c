// The contrast check of the designer's colours (widget/src/colours.js), without a browser.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { contrast, parseRgb } from '../../widget/src/colours.js';

describe('computed colours', () => {
  const cases = [
    ['rgb(255, 255, 255)', [255, 255, 255, 1]],
    ['rgb(135, 115, 193)', [135, 115, 193, 1]],
    ['rgba(10, 20, 30, 0.5)', [10, 20, 30, 0.5]],
    ['rgba(0, 0, 0, 0)', [0, 0, 0, 0]]
  ];
  for (const [text, colour] of cases) {
    test(text, () => {
      assert.deepEqual(parseRgb(text), colour);
    });
  }
});

describe('contrast ratios', () => {
  const white = [255, 255, 255];
  const black = [0, 0, 0];
  // [a, b, the ratio to two places]: #777 on white just fails 4.5:1, #767676 just passes.
  const cases = [
    [white, black, '21.00'],
    [black, white, '21.00'],
    [white, white, '1.00'],
    [[119, 119, 119], white, '4.48'],
    [[118, 118, 118], white, '4.54'],
    [[135, 115, 193], white, '4.00'], // the default side bar's fill under white text
    [[255, 0, 0], black, '5.25']
  ];
  for (const [a, b, ratio] of cases) {
    test(`of ${a} and ${b}`, () => {
      assert.equal(contrast(a, b).toFixed(2), ratio);
    });
  }
});
