// Writes the manual, the PDF beside the module that the properties dialog's Help opens, from the
// designer's documentation: the chapters (markdown) become one HTML document with a table of
// contents and their screenshots, which Debian's Chromium prints to PDF.
//
//   node scripts/make-manual.mjs OUTPUT.pdf VERSION CHAPTER.md...
import fs from 'node:fs';
import path from 'node:path';
import { Marked } from 'marked';
import { launch } from '../tests/browser/helper.mjs';

const [output, version, ...chapters] = process.argv.slice(2);
if (!output || !version || chapters.length === 0) {
  console.error('usage: node scripts/make-manual.mjs OUTPUT.pdf VERSION CHAPTER.md...');
  process.exit(2);
}

const escapeHtml = (text) =>
  text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');

// The text of rendered inline markup, for anchors and the table of contents.
const plainText = (html) =>
  html.replace(/<[^>]*>/g, '').replace(/&quot;/g, '"').replace(/&#39;/g, "'").replace(/&lt;/g, '<')
    .replace(/&gt;/g, '>').replace(/&amp;/g, '&');

// The anchor a heading gets where the chapters are read on their own (GitHub's rule: lower case,
// punctuation dropped, each space a hyphen), so the chapters' own links keep working.
const slug = (text) => text.toLowerCase().replace(/[^\p{L}\p{N}\s_-]/gu, '').replace(/\s/g, '-');

const imageTypes = { '.png': 'image/png', '.jpg': 'image/jpeg', '.svg': 'image/svg+xml' };

// One chapter as HTML; its headings' anchors are prefixed with the chapter's name, since the
// chapters share one document. Its title and sections (the first two heading levels) are added
// to `contents`.
function renderChapter(file, contents) {
  const chapter = path.basename(file, '.md');
  const folder = path.dirname(file);
  const entry = { id: chapter, title: null, sections: [] };
  const used = new Map();
  const anchor = (text) => {
    const base = slug(text);
    const count = used.get(base) || 0;
    used.set(base, count + 1);
    return `${chapter}--${count ? `${base}-${count}` : base}`;
  };
  const marked = new Marked({
    gfm: true,
    renderer: {
      heading({ tokens, depth }) {
        const inner = this.parser.parseInline(tokens);
        const id = depth === 1 ? chapter : anchor(plainText(inner));
        if (depth === 1)
          entry.title = inner;
        else if (depth === 2)
          entry.sections.push({ id, title: inner });
        return `<h${depth} id="${id}">${inner}</h${depth}>\n`;
      },
      link({ href, tokens }) {
        const inner = this.parser.parseInline(tokens);
        if (href.startsWith('#'))
          return `<a href="#${chapter}--${href.slice(1)}">${inner}</a>`;
        if (/^[a-z]+:/i.test(href))
          return `<a href="${escapeHtml(href)}">${inner}</a>`;
        // A file of the source tree is named, not linked: the manual travels without the tree.
        return inner;
      },
      image({ href, text }) {
        const file = path.resolve(folder, href);
        const type = imageTypes[path.extname(file).toLowerCase()];
        if (!type)
          throw new Error(`${path.relative(process.cwd(), file)}: not a picture the manual can hold`);
        const data = fs.readFileSync(file).toString('base64');
        return `<img src="data:${type};base64,${data}" alt="${escapeHtml(text)}">`;
      }
    }
  });
  const html = marked.parse(fs.readFileSync(file, 'utf8'));
  if (!entry.title)
    throw new Error(`${file}: a chapter needs a title, a first-level heading`);
  contents.push(entry);
  return `<section class="chapter">\n${html}</section>\n`;
}

function renderContents(contents) {
  const entry = ({ id, title }) => `<a href="#${id}">${title}</a>`;
  const chapters = contents.map((chapter) =>
    `<li>${entry(chapter)}\n<ol>\n${chapter.sections.map((section) => `<li>${entry(section)}</li>\n`).join('')}` +
    '</ol>\n</li>\n');
  return `<nav id="contents">\n<h1>Contents</h1>\n<ol>\n${chapters.join('')}</ol>\n</nav>\n`;
}

const style = `
@page { size: A4; margin: 18mm 16mm 20mm 16mm; }
body { font-family: 'DejaVu Sans', sans-serif; font-size: 10pt; line-height: 1.45; color: #222; }
.title { break-after: page; padding-top: 35%; text-align: center; }
.title h1 { font-size: 28pt; margin: 0 0 8pt; }
#contents { break-after: page; }
#contents ol { list-style: none; padding-left: 0; }
#contents ol ol { padding-left: 1.5em; margin-bottom: 6pt; }
#contents > ol > li { margin-top: 6pt; font-weight: bold; }
#contents ol ol li { font-weight: normal; }
#contents a { color: inherit; text-decoration: none; }
.chapter { break-before: page; }
h1 { font-size: 20pt; }
h2 { font-size: 14pt; margin-top: 18pt; }
h1, h2, h3 { break-after: avoid; }
a { color: #1a5fb4; }
code, pre { font-family: 'DejaVu Sans Mono', monospace; font-size: 8.5pt; }
pre { background: #f4f4f4; padding: 6pt; white-space: pre-wrap; break-inside: avoid; }
table { border-collapse: collapse; margin: 8pt 0; }
th, td { border: 1px solid #ccc; padding: 3pt 6pt; vertical-align: top; text-align: left; }
img { max-width: 100%; break-inside: avoid; }
`;

const contents = [];
const body = chapters.map((file) => renderChapter(file, contents)).join('');
// A link to a heading that is not there (renamed, or in a chapter left out) fails the build.
const ids = new Set([...body.matchAll(/ id="([^"]*)"/g)].map((m) => m[1]));
const dangling = [...body.matchAll(/<a href="#([^"]*)"/g)].map((m) => m[1]).filter((id) => !ids.has(id));
if (dangling.length > 0) {
  console.error(`make-manual: links to no heading: ${[...new Set(dangling)].join(', ')}`);
  process.exit(1);
}
const html = `<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>Kalo Calendar manual</title>
<style>${style}</style>
</head>
<body>
<div class="title"><h1>Kalo Calendar</h1><p>The manual, version ${escapeHtml(version)}</p></div>
${renderContents(contents)}${body}</body>
</html>
`;

const browser = await launch();
try {
  const page = await browser.newPage();
  await page.setContent(html, { waitUntil: 'load' });
  // Written beside the output first, so that an interrupted build leaves no half a manual.
  const partial = `${output}.part`;
  await page.pdf({
    path: partial,
    format: 'A4',
    preferCSSPageSize: true,
    outline: true,
    tagged: true,
    displayHeaderFooter: true,
    headerTemplate: '<span></span>',
    footerTemplate: '<div style="width:100%;font-size:8pt;text-align:center;color:#666">' +
      '<span class="pageNumber"></span></div>'
  });
  fs.renameSync(partial, output);
} finally {
  await browser.close();
}
