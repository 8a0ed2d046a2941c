// ESLint for the widget's source and the JavaScript that tests, measures and pictures it.
import js from '@eslint/js';
import globals from 'globals';

export default [
  { ignores: ['build*/**', 'node_modules/**'] },
  js.configs.recommended,
  {
    files: ['widget/src/**/*.js'],
    languageOptions: {
      ecmaVersion: 2019,
      sourceType: 'module'
    },
    rules: {
      eqeqeq: 'error',
      'no-var': 'error',
      'prefer-const': 'error',
      'no-shadow': 'error'
    }
  },
  // Only the plug-in, its markup and the entries of the recurrence, languages, views and add files see
  // the page; the other modules are logic that node's unit tests import, so a browser name there is
  // an undefined variable.
  {
    files: ['widget/src/kalo-calendar.js', 'widget/src/render.js', 'widget/src/recurrence.js',
      'widget/src/more-languages.js', 'widget/src/views.js', 'widget/src/add.js'],
    languageOptions: { globals: globals.browser }
  },
  // The feed's reader decodes and takes turns with names that node has as the browser does.
  {
    files: ['widget/src/feed.js'],
    languageOptions: { globals: { TextDecoder: 'readonly', performance: 'readonly', setTimeout: 'readonly' } }
  },
  {
    files: ['tests/**/*.mjs', 'bench/**/*.mjs', 'scripts/**/*.mjs', 'widget/*.mjs'],
    languageOptions: {
      ecmaVersion: 2022,
      sourceType: 'module',
      // Page functions passed to evaluate() run in the browser, with the page's jQuery and axe.
      globals: { ...globals.node, ...globals.browser, $: 'readonly', axe: 'readonly', FC: 'readonly' }
    },
    rules: {
      eqeqeq: 'error',
      'prefer-const': 'error'
    }
  }
];
