// Serves a built site (build-web/site) over HTTP with the right type for every file, wasm included.
//   node tools/web/serve.mjs [--dir DIR] [--host HOST] [--port PORT]
// Host 127.0.0.1 by default; --host 0.0.0.0 lets a phone on the same network in. The port's next ones are tried
// when it is taken. Also imported by the browser test, which starts it on a free port.
import { createServer } from "node:http";
import { createReadStream, promises as fs } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

export const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".json": "application/json; charset=utf-8",
  ".webmanifest": "application/manifest+json; charset=utf-8",
  ".svg": "image/svg+xml",
  ".png": "image/png",
  ".opus": "audio/ogg; codecs=opus",
  ".ogg": "audio/ogg",
  ".txt": "text/plain; charset=utf-8",
};

export function serve(dir, { host = "127.0.0.1", port = 8080, tries = 20, quiet = true } = {}) {
  const root = path.resolve(dir);
  const server = createServer(async (req, res) => {
    const send = (status, text) => {
      res.writeHead(status, { "Content-Type": "text/plain; charset=utf-8" });
      res.end(text);
    };
    if (req.method !== "GET" && req.method !== "HEAD") return send(405, "only GET and HEAD\n");
    let rel;
    try {
      rel = decodeURIComponent(new URL(req.url, "http://x").pathname);
    } catch {
      return send(400, "bad path\n");
    }
    if (rel.endsWith("/")) rel += "index.html";
    const file = path.resolve(root, "." + rel);
    if (file !== root && !file.startsWith(root + path.sep)) return send(403, "outside the site\n");
    let st;
    try {
      st = await fs.stat(file);
    } catch {
      if (!quiet) console.log(`404 ${req.url}`);
      return send(404, "not found\n");
    }
    if (!st.isFile()) return send(404, "not found\n");
    const type = TYPES[path.extname(file).toLowerCase()] || "application/octet-stream";
    // Always asked again (cheaply): the service worker is what keeps the game offline, not the HTTP cache.
    res.writeHead(200, { "Content-Type": type, "Content-Length": st.size, "Cache-Control": "no-cache",
                         "X-Content-Type-Options": "nosniff" });
    if (req.method === "HEAD") return res.end();
    createReadStream(file).pipe(res);
  });
  return new Promise((resolve, reject) => {
    let attempt = 0;
    const listen = (p) => {
      server.once("error", (e) => {
        if (e.code === "EADDRINUSE" && port !== 0 && ++attempt < tries) return listen(p + 1);
        reject(e);
      });
      server.listen(p, host, () => resolve(server));
    };
    listen(port);
  });
}

if (process.argv[1] && fileURLToPath(import.meta.url) === path.resolve(process.argv[1])) {
  const args = process.argv.slice(2);
  const usage = "usage: serve.mjs [--dir DIR] [--host HOST] [--port PORT]";
  if (args.includes("--help") || args.includes("-h")) {
    console.log(usage);
    process.exit(0);
  }
  for (let i = 0; i < args.length; i += 2) {
    if (!["--dir", "--host", "--port"].includes(args[i]) || i + 1 >= args.length) {
      console.error(`serve.mjs: unexpected '${args[i]}' (${usage})`);
      process.exit(2);
    }
  }
  const opt = (name, fallback) => {
    const i = args.indexOf(name);
    return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
  };
  const dir = opt("--dir", path.join(path.dirname(fileURLToPath(import.meta.url)), "../../build-web/site"));
  const host = opt("--host", "127.0.0.1");
  const port = Number(opt("--port", "8080"));
  if (!Number.isInteger(port) || port < 0 || port > 65535) {
    console.error(`serve.mjs: --port takes a number from 0 to 65535, not '${opt("--port")}'`);
    process.exit(2);
  }
  serve(dir, { host, port, quiet: false }).then((server) => {
    const a = server.address();
    const shown = host === "0.0.0.0" || host === "::" ? "localhost" : host;
    console.log(`The game is at http://${shown}:${a.port}/  (serving ${path.resolve(dir)}; Ctrl-C stops)`);
  }, (e) => {
    console.error(`serve.mjs: cannot listen on ${host}:${port}: ${e.message}`);
    process.exit(1);
  });
}
