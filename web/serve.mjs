// Serves a folder over HTTP: node web/serve.mjs FOLDER [PORT] [HOST]. PORT 0 takes a free port;
// HOST is 127.0.0.1 unless given (0.0.0.0 lets a phone on the same network in). Prints the
// address once it listens. Plain static files; .wasm with its own type, so the
// browser compiles it while it downloads.
import http from "node:http";
import fs from "node:fs";
import path from "node:path";

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".mjs": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm", ".data": "application/octet-stream", ".png": "image/png", ".json": "application/json",
};

export function serve(folder, port = 0, host = "127.0.0.1") {
  const root = path.resolve(folder);
  const server = http.createServer((req, res) => {
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, "http://x").pathname);
    } catch {
      res.writeHead(400).end("bad address");
      return;
    }
    if (name.endsWith("/")) name += "index.html";
    const file = path.join(root, path.normalize(name));
    // Only files inside the folder are served.
    if (file !== root && !file.startsWith(root + path.sep)) {
      res.writeHead(403).end("outside the served folder");
      return;
    }
    fs.stat(file, (err, st) => {
      if (err || !st.isFile()) {
        res.writeHead(404).end("not found");
        return;
      }
      res.writeHead(200, {
        "Content-Type": types[path.extname(file)] || "application/octet-stream",
        "Content-Length": st.size,
        "Cache-Control": "no-cache",
      });
      fs.createReadStream(file).pipe(res);
    });
  });
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, host, () => resolve(server));
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const folder = process.argv[2];
  if (!folder || !fs.existsSync(path.join(folder, "index.html"))) {
    console.error(`serve: ${folder || "(no folder)"} has no index.html; run make web first`);
    process.exit(1);
  }
  const host = process.argv[4] || "127.0.0.1";
  const server = await serve(folder, Number(process.argv[3] || 0), host);
  const { port } = server.address();
  console.log(`Murel is served at http://${host}:${port}/ (Ctrl-C stops it)`);
  if (host === "127.0.0.1")
    console.log(`For a phone on the same network: make web-run WEB_HOST=0.0.0.0, then open this machine's address.`);
}
