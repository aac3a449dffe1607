#!/usr/bin/env node
// A small static server for the browser edition: enough to play and test on this machine
// (wasm needs a real MIME type and service workers need http://localhost). No dependencies.
//
//   node web/serve.mjs [--root DIR] [--port N] [--host 127.0.0.1]
//
// Also usable as a module: startServer({root, port, host}) resolves to {server, url, root}.

import { createReadStream, promises as fs } from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import zlib from 'node:zlib';

const here = path.dirname(fileURLToPath(import.meta.url));
export const defaultRoot = path.resolve(here, '..', 'build', 'web', 'site');

export const mimeTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json; charset=utf-8',
  '.webmanifest': 'application/manifest+json; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon',
  '.txt': 'text/plain; charset=utf-8',
};

// PNGs are compressed already; gzip would only cost time.
const compressible = new Set(['.html', '.js', '.mjs', '.css', '.json', '.webmanifest', '.wasm', '.data', '.svg', '.txt']);

// The file under `root` that a request path names, or null when it is malformed or would
// leave the root. Folders map to their index.html.
export function resolveRequestPath(root, rawUrl) {
  let pathname;
  try {
    pathname = new URL(rawUrl, 'http://localhost').pathname;
    pathname = decodeURIComponent(pathname);
  } catch {
    return null;
  }
  if (pathname.includes('\0') || pathname.includes('\\')) return null;
  const parts = pathname.split('/');
  if (parts.some((p) => p === '..')) return null;
  const file = path.resolve(root, '.' + path.posix.normalize(pathname));
  if (file !== root && !file.startsWith(root + path.sep)) return null;
  return pathname.endsWith('/') ? path.join(file, 'index.html') : file;
}

function acceptsGzip(header) {
  // "gzip;q=0" means the opposite.
  return String(header || '')
    .split(',')
    .some((item) => {
      const [name, ...params] = item.trim().split(';');
      if (name.trim().toLowerCase() !== 'gzip' && name.trim() !== '*') return false;
      const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
      return !q || Number(q.slice(2)) > 0;
    });
}

function send(res, status, text, method) {
  res.writeHead(status, { 'Content-Type': 'text/plain; charset=utf-8', 'Cache-Control': 'no-cache' });
  res.end(method === 'HEAD' ? undefined : text + '\n');
}

async function handle(root, req, res) {
  if (req.method !== 'GET' && req.method !== 'HEAD') {
    res.setHeader('Allow', 'GET, HEAD');
    return send(res, 405, 'Method not allowed', req.method);
  }
  let file = resolveRequestPath(root, req.url);
  if (!file) return send(res, 400, 'Bad request', req.method);
  let stat;
  try {
    stat = await fs.stat(file);
    if (stat.isDirectory()) {
      // A folder without its slash: send the browser to the slashed form so relative URLs work.
      const url = new URL(req.url, 'http://localhost');
      res.writeHead(301, { Location: url.pathname + '/' + url.search, 'Cache-Control': 'no-cache' });
      return res.end();
    }
  } catch {
    return send(res, 404, 'Not found', req.method);
  }
  if (!stat.isFile()) return send(res, 404, 'Not found', req.method);

  const ext = path.extname(file).toLowerCase();
  const gzip = compressible.has(ext) && acceptsGzip(req.headers['accept-encoding']);
  // The tag names the encoding too, so a cache never mixes the two bodies.
  const etag = `"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}${gzip ? '-gz' : ''}"`;
  const headers = {
    'Content-Type': mimeTypes[ext] || 'application/octet-stream',
    // Always revalidate: a rebuilt game must never mix old and new files. Unchanged files
    // cost a 304, which is what the service worker's precache gets right after a first visit.
    'Cache-Control': 'no-cache',
    ETag: etag,
    'Last-Modified': stat.mtime.toUTCString(),
    'X-Content-Type-Options': 'nosniff',
  };
  if (compressible.has(ext)) headers.Vary = 'Accept-Encoding';
  // The service worker must be able to control the whole folder it sits in.
  if (path.basename(file) === 'sw.js') headers['Service-Worker-Allowed'] = './';

  const tags = String(req.headers['if-none-match'] || '').split(',').map((t) => t.trim());
  if (tags.includes(etag) || tags.includes('*')) {
    res.writeHead(304, headers);
    return res.end();
  }
  if (gzip) headers['Content-Encoding'] = 'gzip';
  else headers['Content-Length'] = stat.size;
  res.writeHead(200, headers);
  if (req.method === 'HEAD') return res.end();

  const stream = createReadStream(file);
  const fail = () => res.destroy();
  stream.on('error', fail);
  if (gzip) {
    const z = zlib.createGzip({ level: 6 });
    z.on('error', fail);
    stream.pipe(z).pipe(res);
  } else {
    stream.pipe(res);
  }
}

export function startServer({ root = defaultRoot, port = 8080, host = '127.0.0.1' } = {}) {
  const absRoot = path.resolve(root);
  const server = http.createServer((req, res) => {
    handle(absRoot, req, res).catch(() => {
      if (!res.headersSent) send(res, 500, 'Server error', req.method);
      else res.destroy();
    });
  });
  // Open sockets would keep a stopping server alive.
  const sockets = new Set();
  server.on('connection', (s) => {
    sockets.add(s);
    s.on('close', () => sockets.delete(s));
  });
  server.closeAll = () =>
    new Promise((resolve) => {
      server.close(() => resolve());
      for (const s of sockets) s.destroy();
    });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => {
      server.off('error', reject);
      const { port: actual } = server.address();
      const shownHost = host.includes(':') ? `[${host}]` : host;
      resolve({ server, root: absRoot, url: `http://${shownHost}:${actual}/` });
    });
  });
}

function parseArgs(argv) {
  const opts = {};
  for (let i = 0; i < argv.length; i++) {
    const arg = argv[i];
    const value = () => {
      if (i + 1 >= argv.length) throw new Error(`${arg} needs a value`);
      return argv[++i];
    };
    if (arg === '--root') opts.root = value();
    else if (arg === '--host') opts.host = value();
    else if (arg === '--port') {
      const v = value();
      if (!/^\d+$/.test(v) || Number(v) > 65535) throw new Error(`bad port: ${v}`);
      opts.port = Number(v);
    } else if (arg === '--help' || arg === '-h') {
      opts.help = true;
    } else throw new Error(`unknown argument: ${arg}`);
  }
  return opts;
}

async function main() {
  let opts;
  try {
    opts = parseArgs(process.argv.slice(2));
  } catch (e) {
    console.error(`serve: ${e.message}`);
    console.error('usage: node web/serve.mjs [--root DIR] [--port N] [--host 127.0.0.1]');
    process.exit(2);
  }
  if (opts.help) {
    console.log('usage: node web/serve.mjs [--root DIR] [--port N] [--host 127.0.0.1]');
    return;
  }
  const root = path.resolve(opts.root || defaultRoot);
  try {
    if (!(await fs.stat(root)).isDirectory()) throw new Error('not a folder');
  } catch {
    console.error(`serve: no such folder: ${root}`);
    process.exit(1);
  }
  let started;
  try {
    started = await startServer({ ...opts, root });
  } catch (e) {
    console.error(`serve: ${e.message}`);
    process.exit(1);
  }
  console.log(`Serving ${started.root} at ${started.url}`);
  const stop = () => started.server.closeAll().then(() => process.exit(0));
  process.once('SIGINT', stop);
  process.once('SIGTERM', stop);
}

if (process.argv[1] && import.meta.url === pathToFileURL(path.resolve(process.argv[1])).href) main();
