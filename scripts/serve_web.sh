#!/usr/bin/env bash
# Serves Vorlane's page on this machine only (127.0.0.1) with python3's web server and prints the address to open:
# build-web/site/ by default, or FOLDER (an unpacked vorlane-VERSION-web.zip, say). Port 8000, or a free one when
# it is taken; PORT=N asks for another. Ctrl+C stops it.
# Usage: serve_web.sh [FOLDER]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
folder=${1:-$top/build-web/site}
[ $# -le 1 ] || { echo "Usage: serve_web.sh [FOLDER]" >&2; exit 2; }
if [ ! -f "$folder/index.html" ]; then
  echo "serve_web.sh: no index.html in $folder; build the page first with scripts/build_web.sh" >&2
  exit 1
fi
exec python3 - "$folder" "${PORT:-8000}" <<'PY'
import functools
import http.server
import sys

folder, port = sys.argv[1], int(sys.argv[2])


class Handler(http.server.SimpleHTTPRequestHandler):
    # Browsers compile WebAssembly while it downloads only when it comes with its own type.
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map, **{'.wasm': 'application/wasm'})


handler = functools.partial(Handler, directory=folder)
try:
    server = http.server.ThreadingHTTPServer(('127.0.0.1', port), handler)
except OSError:
    server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler)
print('Vorlane is served at http://127.0.0.1:%d/ (open it in a browser; Ctrl+C stops)' % server.server_address[1],
      flush=True)
try:
    server.serve_forever()
except KeyboardInterrupt:
    pass
PY
