#!/bin/sh
# Serves a configuration document (default content/config/remote.json) as the
# publisher's configuration service on a free port of this machine, for a
# demonstration; Ctrl+C stops it. It prints how to run the game against it.
#
#   bash scripts/serve-config.sh [DOCUMENT.json]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
doc=${1:-$root/content/config/remote.json}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
trap 'exit 130' INT TERM
# The game asks /capi/config?gameid=...&type=a; the file server ignores the query.
mkdir -p "$dir/capi"
cp "$doc" "$dir/capi/config"
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
echo "Configuration service on http://127.0.0.1:$port"
echo "Run the game against it:  ./build/app/plimo --config-url http://127.0.0.1:$port"
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$dir"
