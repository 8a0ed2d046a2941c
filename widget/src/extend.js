// Copies onto target every property of the sources, inherited enumerable ones too, whose value is
// not undefined, as jQuery's shallow $.extend does: a language table or an event that leaves a
// key undefined keeps the value target has.
export function extend(target, ...sources) {
  sources.forEach((source) => {
    for (const key in source) {
      if (source[key] !== undefined) {
        target[key] = source[key];
      }
    }
  });
  return target;
}
