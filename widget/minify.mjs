// The widget's scripts after esbuild: compressed again by terser, which takes a few per cent more
// out of them (the names esbuild shortened are kept: terser leaves property names alone), still
// ASCII (other characters as escapes) and ending in a line feed. Rewrites each file given.
import fs from 'node:fs';
import { minify } from 'terser';

for (const file of process.argv.slice(2)) {
  const result = await minify(fs.readFileSync(file, 'utf8'), {
    ecma: 2017, compress: { passes: 2 }, mangle: true, format: { ascii_only: true }
  });
  fs.writeFileSync(file, result.code + '\n');
}
