// The PHP server of the browser tests: closing it ends the server and every worker it forked, so
// that a test run leaves no process behind.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { groupAlive, scratchFile, startPhpServer } from './helper.mjs';

// [pid, parent pid, state] of every process, from /proc.
function processes() {
  return fs.readdirSync('/proc').filter((entry) => /^\d+$/.test(entry)).flatMap((pid) => {
    try {
      // pid (comm) state ppid ...; comm may hold spaces and parentheses.
      const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
      const [state, ppid] = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      return [[Number(pid), Number(ppid), state]];
    } catch {
      return []; // ended while being read
    }
  });
}

const running = (pid) => processes().some(([p, , state]) => p === pid && state !== 'Z');

// The time limit only keeps a hung server from holding the test run.
test('close() ends the server and all its workers', { timeout: 60000 }, async () => {
  const root = path.dirname(scratchFile('php-server/index.php', '<?php echo "served";'));
  const php = await startPhpServer(root);
  const answer = await fetch(php.url, { signal: AbortSignal.timeout(30000) });
  assert.equal(await answer.text(), 'served');
  const workers = processes().filter(([, ppid]) => ppid === php.pid).map(([pid]) => pid);
  assert.ok(workers.length >= 1, 'the server forked its workers');
  assert.ok(workers.every(running));

  await php.close();
  assert.deepEqual([php.pid, ...workers].filter(running), [], 'nothing of the server still runs');
  assert.equal(groupAlive(php.pid), false);
});
