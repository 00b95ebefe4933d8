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
  # Two card types of each kind, so that "办理会员" shows real panels at once.
  while read -r kind name price in_store promotion months items; do
    "$build/server/qelmar-server" add-card-type demo 总店 "$kind" "$name" "$price" "$in_store" "$promotion" "$months" "$items"
  done <<'TYPES'
次卡 10次卡 300 10 10 12 洗浴:10&丨
次卡 20次卡 550 10 9 12 洗浴:20&丨搓背:5&丨
储值卡 500元储值卡 500 9 10 12 洗浴:0&丨搓背:0&丨
储值卡 1000元储值卡 1000 8 10 24 洗浴:0&丨搓背:0&丨
年限卡 vip年卡 1280 10 9 12 洗浴:9999&丨
年限卡 季卡 398 10 10 3 洗浴:9999&丨
TYPES
  "$build/src/qelmar" --store demo 总店
fi
# The server prints "listening on PORT" once it accepts connections; its further output is passed on.
coproc server { exec "$build/server/qelmar-server"; }
server_pid=$server_PID
exec {server_out}<&"${server[0]}"
trap 'kill $server_pid 2>/dev/null' EXIT
if ! read -r -t 10 line <&"$server_out" || [[ $line != "listening on "* ]]; then
  echo "qelmar-server did not start listening within 10 s" >&2
  exit 1
fi
echo "$line"
cat <&"$server_out" &
"$build/src/qelmar"
