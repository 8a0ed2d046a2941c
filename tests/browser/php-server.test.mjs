// The PHP server of the browser tests: closing it ends the server and every worker it forked, so
// that a test run leaves no process behind.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { groupAlive, scratchFile, startPhpServer } from './helper.mjs';

// Whether a process runs (a zombie has ended; it only waits to be reaped).
function running(pid) {
  try {
    const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
    return stat.slice(stat.lastIndexOf(')') + 2, stat.lastIndexOf(')') + 3) !== 'Z';
  } catch {
    return false;
  }
}

test('close() ends the server and all its workers', async () => {
  const root = path.dirname(scratchFile('php-server/index.php', '<?php echo getmypid();'));
  const php = await startPhpServer(root);
  // Requests at once are spread over the workers; each answers with its process id.
  const answered = new Set(await Promise.all(Array.from({ length: 16 }, async () =>
    Number(await (await fetch(php.url, { signal: AbortSignal.timeout(30000) })).text()))));
  const workers = [...answered].filter((pid) => pid !== php.pid);
  assert.ok(workers.length >= 1, `the requests were answered by workers, not by the server (${[...answered]})`);
  assert.ok(workers.every(running));

  await php.close();
  assert.deepEqual([php.pid, ...workers].filter(running), [], 'nothing of the server still runs');
  assert.equal(groupAlive(php.pid), false);
});
