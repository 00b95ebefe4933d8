#!/usr/bin/env bash
# Starts qelmar-server on loopback with its SQLite file in the data folder, sets up a demo store the
# first time, and opens the front desk against it.
set -euo pipefail
build=${1:-build}
data=${QELMAR_DATA_FOLDER:-${XDG_DATA_HOME:-$HOME/.local/share}/qelmar/systemk}
export QELMAR_SERVER_DATABASE=${QELMAR_SERVER_DATABASE:-$data/qelmar-server.sqlite}
mkdir -p "$data"
if [ ! -f "$QELMAR_SERVER_DATABASE" ]; then
  echo boss123 | "$build/server/qelmar-server" add-staff demo 总店 boss 老板 管理
  "$build/src/qelmar" --store demo 总店
fi
"$build/server/qelmar-server" &
server=$!
trap 'kill $server 2>/dev/null' EXIT
sleep 0.5
"$build/src/qelmar"
