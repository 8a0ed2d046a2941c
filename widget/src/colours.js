// Colours and their contrast, as the calendar checks the designer's choice.

// [r, g, b, alpha] of a colour as getComputedStyle gives it: 'rgb(…)' or 'rgba(…)'.
export function parseRgb(text) {
  return text.match(/[\d.]+/g).map(Number).concat(1).slice(0, 4);
}

// The contrast ratio of two colours, 1 to 21.
export function contrast(a, b) {
  const luminance = (colour) => [0.2126, 0.7152, 0.0722].reduce((sum, weight, i) => {
    const v = colour[i] / 255;
    return sum + weight * (v <= 0.04045 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4);
  }, 0);
  const [x, y] = [luminance(a), luminance(b)];
  return (Math.max(x, y) + 0.05) / (Math.min(x, y) + 0.05);
}
