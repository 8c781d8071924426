// Serves the built page for the page tests and measurements through
// scripts/serve_page.py, the server ./run.sh --web uses, on a free port of
// 127.0.0.1.

import { spawn } from 'node:child_process';
import path from 'node:path';
import readline from 'node:readline';
import { fileURLToPath } from 'node:url';

const SERVE_PAGE = path.join(path.dirname(fileURLToPath(import.meta.url)), 'serve_page.py');

// Resolves with { url, close() } once the server listens on the port (0, the
// default: any free one); close() resolves once the server has ended.
// Rejects, with what the server said, when it cannot start.
export function startPageServer(folder, port = 0) {
  const server = spawn('python3', [SERVE_PAGE, folder, String(port)], { stdio: ['ignore', 'pipe', 'pipe'] });
  let said = '';
  server.stderr.on('data', (chunk) => { said = (said + chunk).slice(-4000); });
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => { server.kill(); reject(new Error('the page server did not start in 10 s')); }, 10000);
    server.once('error', (e) => { clearTimeout(timer); reject(e); });
    server.once('exit', (code) => { clearTimeout(timer); reject(new Error(`the page server ended (${code}): ${said.trim()}`)); });
    readline.createInterface({ input: server.stdout }).once('line', (line) => {
      const m = /(http:\/\/127\.0\.0\.1:\d+\/)/.exec(line);
      clearTimeout(timer);
      if (!m) {
        server.kill();
        reject(new Error(`unexpected first line from the page server: ${line}`));
        return;
      }
      server.removeAllListeners('exit');
      const ended = new Promise((done) => server.once('exit', done));
      resolve({ url: m[1], close: () => { server.kill(); return ended; } });
    });
  });
}
