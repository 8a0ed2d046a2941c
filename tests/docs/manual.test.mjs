// The manual beside the module: a PDF that holds a table of contents, every chapter with its
// sections, and the chapters' screenshots.
//
//   node tests/docs/manual.test.mjs MANUAL.pdf CHAPTER.md...
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import { marked } from 'marked';

const [manual, ...chapters] = process.argv.slice(2);

// The text of the PDF as a reader copies it, every run of blanks and line ends one space.
const text = () => execFileSync('pdftotext', ['-enc', 'UTF-8', manual, '-'], { encoding: 'utf8' })
  .replace(/\s+/g, ' ');

// A chapter's title and its sections, as plain text, and the pictures it shows.
function outline(file) {
  const headings = [];
  const pictures = new Set();
  marked.walkTokens(marked.lexer(fs.readFileSync(file, 'utf8')), (token) => {
    if (token.type === 'heading' && token.depth <= 2)
      headings.push(token.text.replace(/[`*_]/g, ''));
    if (token.type === 'image')
      pictures.add(token.href);
  });
  return { title: headings[0], sections: headings.slice(1), pictures };
}

test('the manual is a PDF', () => {
  assert.ok(fs.existsSync(manual), `${manual} is not there`);
  const start = Buffer.alloc(5);
  const fd = fs.openSync(manual, 'r');
  fs.readSync(fd, start, 0, 5, 0);
  fs.closeSync(fd);
  assert.equal(start.toString('latin1'), '%PDF-');
});

test('the contents list every chapter and section in order, then the chapters follow', () => {
  const all = text();
  const headings = chapters.flatMap((file) => {
    const { title, sections } = outline(file);
    return [title, ...sections].map((heading) => ({ file, heading }));
  });
  assert.ok(headings.some(({ heading }) => heading === 'Data sources'), 'no section on the data sources');
  // Once through the contents, and once more through the chapters after them.
  let at = all.indexOf('Contents');
  assert.ok(at >= 0, 'no table of contents');
  for (const part of ['the contents', 'the chapters'])
    for (const { file, heading } of headings) {
      const found = all.indexOf(heading, at);
      assert.ok(found >= 0, `"${heading}" of ${file} is not in ${part} in its place`);
      at = found + heading.length;
    }
});

test('the screenshots of the chapters are in it', () => {
  const pictures = new Set(chapters.flatMap((file) => [...outline(file).pictures]));
  assert.ok(pictures.size > 0);
  const list = execFileSync('pdfimages', ['-list', manual], { encoding: 'utf8' });
  const images = list.split('\n').slice(2).filter((line) => /\simage\s/.test(line));
  assert.ok(images.length >= pictures.size, `${images.length} pictures for ${pictures.size} screenshots`);
});
