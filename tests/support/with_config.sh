#!/usr/bin/env bash
# Runs a driver script against a configuration service of its own: the test
# server (http_server.py) on a free port of this machine answers the game's
# request with DOCUMENT, and stops with this script (its standard input is
# ours, so it also stops if this script is killed).
#
#   with_config.sh PLIMO DOCUMENT SCRIPT DATA_DIR
set -euo pipefail
plimo=$1 doc=$2 script=$3 data=$4
support=$(cd "$(dirname "$0")" && pwd)
rm -rf "$data"
coproc SERVER { exec python3 "$support/http_server.py"; }
server_pid=$SERVER_PID
trap 'kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true' EXIT
read -r port <&"${SERVER[0]}"
# The server answers /body/<the document in base64url>/... with the document,
# whatever follows (the game's "/capi/config?gameid=...").
body=$(base64 -w0 <"$doc" | tr '+/' '-_' | tr -d '=')
# No browser opens a store page during a test.
PLIMO_BROWSER=true "$plimo" --headless --script "$script" --data-dir "$data" \
    --config-url "http://127.0.0.1:$port/body/$body"
