// web/serve.mjs on a small folder of its own: no browser and no built game needed.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { createInterface } from 'node:readline';
import { after, before, describe, test } from 'node:test';
import zlib from 'node:zlib';

import { repoRoot, serveSite } from './browser.mjs';

const serveJs = path.join(repoRoot, 'web', 'serve.mjs');

function get(url, { path: p = '/', headers = {}, method = 'GET' } = {}) {
  const { hostname, port } = new URL(url);
  return new Promise((resolve, reject) => {
    // A raw path: the client must not tidy away the dots we are testing.
    const req = http.request({ hostname, port, path: p, method, headers, agent: false }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    });
    req.on('error', reject);
    req.end();
  });
}

describe('the static server', () => {
  let dir, root, server;
  const files = {
    'index.html': '<!doctype html><title>x</title>' + 'hello '.repeat(200),
    'app.js': 'console.log(1);'.repeat(100),
    'brimvault.wasm': Buffer.from([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0, ...new Array(500).fill(7)]),
    'brimvault.data': Buffer.alloc(4096, 3),
    'manifest.webmanifest': '{"name":"Brimvault"}',
    'style.css': 'body{margin:0}',
    'state.json': '{}',
    'icons/icon-192.png': Buffer.from('89504e470d0a1a0a0000', 'hex'),
    'sub/index.html': 'sub index',
  };

  before(async () => {
    dir = mkdtempSync(path.join(os.tmpdir(), 'bv-serve-'));
    root = path.join(dir, 'site');
    for (const [name, body] of Object.entries(files)) {
      mkdirSync(path.dirname(path.join(root, name)), { recursive: true });
      writeFileSync(path.join(root, name), body);
    }
    // What must never be reachable: a file beside the root and one whose name starts like it.
    writeFileSync(path.join(dir, 'secret.txt'), 'SECRET');
    mkdirSync(path.join(dir, 'site-private'));
    writeFileSync(path.join(dir, 'site-private', 'key.txt'), 'SECRET');
    server = await serveSite(root);
  });
  after(async () => {
    await server?.stop();
    rmSync(dir, { recursive: true, force: true });
  });

  test('serves each kind of file with its MIME type and no-cache', async () => {
    const cases = [
      ['/index.html', 'text/html'],
      ['/app.js', 'text/javascript'],
      ['/brimvault.wasm', 'application/wasm'],
      ['/brimvault.data', 'application/octet-stream'],
      ['/manifest.webmanifest', 'application/manifest+json'],
      ['/style.css', 'text/css'],
      ['/state.json', 'application/json'],
      ['/icons/icon-192.png', 'image/png'],
    ];
    for (const [p, type] of cases) {
      const r = await get(server.url, { path: p });
      assert.equal(r.status, 200, p);
      assert.equal(r.headers['content-type'].split(';')[0], type, p);
      assert.equal(r.headers['cache-control'], 'no-cache', p);
      assert.deepEqual(r.body, Buffer.from(files[p.slice(1)]), p);
    }
  });

  test('gzips what the client accepts gzipped, and only that', async () => {
    const wasm = await get(server.url, { path: '/brimvault.wasm', headers: { 'accept-encoding': 'br, gzip, deflate' } });
    assert.equal(wasm.headers['content-encoding'], 'gzip');
    assert.deepEqual(zlib.gunzipSync(wasm.body), files['brimvault.wasm']);
    assert.ok(wasm.body.length < files['brimvault.wasm'].length);

    for (const enc of [undefined, 'identity', 'gzip;q=0']) {
      const r = await get(server.url, { path: '/brimvault.wasm', headers: enc ? { 'accept-encoding': enc } : {} });
      assert.equal(r.headers['content-encoding'], undefined, `accept-encoding: ${enc}`);
      assert.equal(Number(r.headers['content-length']), files['brimvault.wasm'].length);
      assert.deepEqual(r.body, files['brimvault.wasm']);
    }
    // Pictures are compressed already.
    const png = await get(server.url, { path: '/icons/icon-192.png', headers: { 'accept-encoding': 'gzip' } });
    assert.equal(png.headers['content-encoding'], undefined);
  });

  test('answers a repeated request with 304, per encoding', async () => {
    const plain = await get(server.url, { path: '/app.js' });
    const gz = await get(server.url, { path: '/app.js', headers: { 'accept-encoding': 'gzip' } });
    assert.ok(plain.headers.etag && gz.headers.etag);
    assert.notEqual(plain.headers.etag, gz.headers.etag);
    const again = await get(server.url, { path: '/app.js', headers: { 'accept-encoding': 'gzip', 'if-none-match': gz.headers.etag } });
    assert.equal(again.status, 304);
    assert.equal(again.body.length, 0);
    // The other encoding's tag does not match this body.
    const other = await get(server.url, { path: '/app.js', headers: { 'if-none-match': gz.headers.etag } });
    assert.equal(other.status, 200);
  });

  test('maps the folder, a query and a folder without its slash to index pages', async () => {
    for (const p of ['/', '/?seed=7', '/index.html?seed=7']) {
      const r = await get(server.url, { path: p });
      assert.equal(r.status, 200, p);
      assert.equal(r.body.toString(), files['index.html'], p);
    }
    const sub = await get(server.url, { path: '/sub' });
    assert.equal(sub.status, 301);
    assert.equal(sub.headers.location, '/sub/');
    assert.equal((await get(server.url, { path: '/sub/' })).body.toString(), 'sub index');
  });

  test('never serves anything outside its folder', async () => {
    const attempts = [
      '/../secret.txt',
      '/%2e%2e/secret.txt',
      '/%2E%2E%2Fsecret.txt',
      '/..%2fsecret.txt',
      '/sub/..%2f..%2fsecret.txt',
      '/..%5csecret.txt',
      '/%2e%2e%5csecret.txt',
      '/../site-private/key.txt',
      '/..%2fsite-private%2fkey.txt',
      '//..%2f..%2fsecret.txt',
      '/secret.txt%00.html',
      '/%E0%A4%A', // malformed escape
    ];
    for (const p of attempts) {
      const r = await get(server.url, { path: p });
      assert.ok(r.status === 400 || r.status === 404, `${p} answered ${r.status}`);
      assert.ok(!r.body.toString().includes('SECRET'), p);
    }
  });

  test('says 404 for a missing file and 405 for a write', async () => {
    assert.equal((await get(server.url, { path: '/nope.js' })).status, 404);
    assert.equal((await get(server.url, { path: '/icons/' })).status, 404);
    assert.equal((await get(server.url, { path: '/app.js', method: 'POST' })).status, 405);
    const head = await get(server.url, { path: '/app.js', method: 'HEAD' });
    assert.equal(head.status, 200);
    assert.equal(head.body.length, 0);
  });
});

describe('the server command', () => {
  function run(args) {
    const child = spawn(process.execPath, [serveJs, ...args], { stdio: ['ignore', 'pipe', 'pipe'] });
    const lines = [];
    let err = '';
    createInterface({ input: child.stdout }).on('line', (l) => lines.push(l));
    child.stderr.on('data', (d) => (err += d));
    const exited = new Promise((resolve) => child.once('exit', (code, signal) => resolve({ code, signal })));
    return { child, lines, exited, stderr: () => err };
  }
  const waitFor = async (cond, ms = 5000) => {
    const end = Date.now() + ms;
    while (!cond()) {
      if (Date.now() > end) throw new Error('timed out');
      await new Promise((r) => setTimeout(r, 20));
    }
  };

  test('prints one line once listening and stops on SIGINT and SIGTERM, even with a client connected', async () => {
    const dir = mkdtempSync(path.join(os.tmpdir(), 'bv-serve-cmd-'));
    writeFileSync(path.join(dir, 'index.html'), 'hi');
    try {
      for (const signal of ['SIGINT', 'SIGTERM']) {
        const p = run(['--root', dir, '--port', '0', '--host', '127.0.0.1']);
        await waitFor(() => p.lines.length > 0);
        const m = /^Serving (.+) at http:\/\/127\.0\.0\.1:(\d+)\/$/.exec(p.lines[0]);
        assert.ok(m, p.lines[0]);
        assert.equal(m[1], dir);
        assert.notEqual(Number(m[2]), 0);
        // A keep-alive connection left open must not hold the server up.
        const agent = new http.Agent({ keepAlive: true });
        await new Promise((resolve, reject) =>
          http.get({ host: '127.0.0.1', port: Number(m[2]), path: '/', agent }, (res) => res.resume().on('end', resolve)).on('error', reject),
        );
        p.child.kill(signal);
        const { code } = await Promise.race([p.exited, new Promise((_, rej) => setTimeout(() => rej(new Error(`${signal} did not stop it`)), 5000))]);
        assert.equal(code, 0, signal);
        assert.equal(p.lines.length, 1, p.lines.join('\n'));
        agent.destroy();
      }
    } finally {
      rmSync(dir, { recursive: true, force: true });
    }
  });

  test('serves the build folder by default and refuses bad arguments', async () => {
    // Whether or not the game is built, the default is the repo's build/web/site.
    const p = run(['--port', '0']);
    await waitFor(() => p.lines.length > 0 || p.stderr().length > 0 || p.child.exitCode !== null);
    const said = p.lines.join('\n') + p.stderr();
    assert.ok(said.includes(path.join(repoRoot, 'build', 'web', 'site')), said);
    p.child.kill('SIGTERM');
    await p.exited;

    for (const args of [['--port', 'eighty'], ['--port', '70000'], ['--bogus'], ['--root']]) {
      const bad = run(args);
      const { code } = await bad.exited;
      assert.equal(code, 2, args.join(' '));
      assert.match(bad.stderr(), /usage:/);
    }
  });
});
