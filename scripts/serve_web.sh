#!/usr/bin/env bash
# Serves Vorlane's page with python3's web server and prints the address to open: build-web/site/ by default, or
# FOLDER (an unpacked vorlane-VERSION-web.zip, say). On this machine only (127.0.0.1) unless --host names another
# address of it: --host 0.0.0.0 serves every network the machine is on, so a phone on the same network can open the
# page (anyone there can then read FOLDER). Port 8000, or a free one when it is taken; PORT=N asks for another.
# Ctrl+C stops it.
# Usage: serve_web.sh [--host ADDRESS] [FOLDER]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
usage() { echo "Usage: serve_web.sh [--host ADDRESS] [FOLDER]" >&2; exit 2; }
host=127.0.0.1
folder=
while [ $# -gt 0 ]; do
  case "$1" in
    --host) [ $# -ge 2 ] || usage; host=$2; shift 2 ;;
    --host=*) host=${1#--host=}; shift ;;
    -*) usage ;;
    *) [ -z "$folder" ] || usage; folder=$1; shift ;;
  esac
done
folder=${folder:-$top/build-web/site}
if [ ! -f "$folder/index.html" ]; then
  echo "serve_web.sh: no index.html in $folder; build the page first with scripts/build_web.sh" >&2
  exit 1
fi
exec python3 - "$folder" "${PORT:-8000}" "$host" <<'PY'
import functools
import http.server
import socket
import sys

folder, port, host = sys.argv[1], int(sys.argv[2]), sys.argv[3]


class Handler(http.server.SimpleHTTPRequestHandler):
    # Browsers compile WebAssembly while it downloads only when it comes with its own type.
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map, **{'.wasm': 'application/wasm'})


class Server(http.server.ThreadingHTTPServer):
    address_family = socket.AF_INET6 if ':' in host else socket.AF_INET


def shown_address():
    """The address a phone on the same network opens: the machine's own when serving on every address."""
    if host not in ('0.0.0.0', '::'):
        return '[%s]' % host if ':' in host else host
    probe = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    try:
        probe.connect(('10.255.255.255', 1))  # picks the outgoing interface; sends nothing
        return probe.getsockname()[0]
    except OSError:
        return '127.0.0.1'
    finally:
        probe.close()


handler = functools.partial(Handler, directory=folder)
try:
    try:
        server = Server((host, port), handler)
    except OSError:
        server = Server((host, 0), handler)
except OSError as problem:
    sys.exit('serve_web.sh: cannot serve on %s: %s' % (host, problem.strerror))
print('Vorlane is served at http://%s:%d/ (open it in a browser; Ctrl+C stops)' % (shown_address(),
                                                                                 server.server_address[1]), flush=True)
try:
    server.serve_forever()
except KeyboardInterrupt:
    pass
PY
