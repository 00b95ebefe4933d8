#!/usr/bin/env bash
# Starts qelmar-server on loopback, sets up a demo store the first time, and opens the front desk
# against it.
#   run.sh [BUILD_DIR]
# The port is QELMAR_SERVER_PORT, else server/port of the settings file, else 5668. A port you chose
# that is taken stops the run with its number; the default port when taken gives way to a free one for
# this run, and the front desk is pointed at it.
set -euo pipefail
build=${1:-build}
server_program="$build/server/qelmar-server"
desk_program="$build/src/qelmar"
config=${QELMAR_CONFIG:-$HOME/.config/qelmar/qelmar.conf}
default_port=5668

# A key of the [server] section of the settings file; empty when unset.
server_setting() {
  [ -f "$config" ] || return 0
  awk -F= -v key="$1" '
    /^[ \t]*\[/ { section = $0; gsub(/[ \t\r]/, "", section); next }
    section == "[server]" { name = $1; gsub(/[ \t]/, "", name)
      if (name == key) { sub(/^[^=]*=[ \t]*/, ""); sub(/[ \t\r]*$/, ""); print; exit } }' "$config"
}

database=${QELMAR_SERVER_DATABASE:-$(server_setting database)}
database=${database:-${XDG_DATA_HOME:-$HOME/.local/share}/qelmar/server/qelmar-server.sqlite}
chosen_port=${QELMAR_SERVER_PORT:-$(server_setting port)}

# The demo store, set up when the database is new or an earlier set-up did not finish. Every step can
# run again, and the marker goes only when all of them are done, so the set-up is whole or repeated.
set_up_demo() {
  local pending="$database.demo-set-up"
  [ -f "$database" ] && [ ! -f "$pending" ] && return 0
  mkdir -p "$(dirname "$database")"
  touch "$pending"
  local added
  if ! added=$(echo boss123 | QELMAR_SERVER_DATABASE="$database" "$server_program" add-staff demo 总店 boss 老板 管理 2>&1) \
      && [[ $added != *"user exists"* ]]; then
    echo "demo set-up failed (it runs again next time): $added" >&2
    exit 1
  fi
  # Two card types of each kind, so that "办理会员" shows real panels at once.
  while read -r kind name price in_store promotion months items; do
    if ! added=$(QELMAR_SERVER_DATABASE="$database" "$server_program" add-card-type demo 总店 "$kind" "$name" \
          "$price" "$in_store" "$promotion" "$months" "$items" 2>&1) && [[ $added != *"该卡种名称已存在"* ]]; then
      echo "demo set-up failed (it runs again next time): $added" >&2
      exit 1
    fi
  done <<'TYPES'
次卡 10次卡 300 10 10 12 洗浴:10&丨
次卡 20次卡 550 10 9 12 洗浴:20&丨搓背:5&丨
储值卡 500元储值卡 500 9 10 12 洗浴:0&丨搓背:0&丨
储值卡 1000元储值卡 1000 8 10 24 洗浴:0&丨搓背:0&丨
年限卡 vip年卡 1280 10 9 12 洗浴:9999&丨
年限卡 季卡 398 10 10 3 洗浴:9999&丨
TYPES
  if ! "$desk_program" --store demo 总店; then
    echo "demo set-up failed (it runs again next time): the front desk's store identity was not written" >&2
    exit 1
  fi
  rm -f "$pending"
  echo "demo store set up: store account demo, store 总店; log in with 账号 boss, 密码 boss123"
}

output=$(mktemp -d)
server_pid=
passing_on=()
stop() {
  for pid in $server_pid "${passing_on[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$output"
}
trap stop EXIT

# Starts the server on the port (0: a free one). True once it listens, with $port set; false when it
# ended without listening, its error in $output/stderr.
start_server() {
  QELMAR_SERVER_DATABASE="$database" QELMAR_SERVER_PORT=$1 "$server_program" >"$output/stdout" 2>"$output/stderr" &
  server_pid=$!
  local line
  for _ in $(seq 100); do
    if line=$(grep -m1 '^listening on ' "$output/stdout"); then
      port=${line#listening on }
      return 0
    fi
    if ! kill -0 "$server_pid" 2>/dev/null; then
      server_pid=
      return 1
    fi
    sleep 0.1
  done
  echo "qelmar-server did not start listening within 10 s" >&2
  exit 1
}

port_taken() { grep -q "已被占用" "$output/stderr"; }

set_up_demo
if ! start_server "${chosen_port:-$default_port}"; then
  if ! port_taken; then
    cat "$output/stderr" >&2
    exit 1
  fi
  if [ -n "$chosen_port" ]; then
    echo "port $chosen_port is taken by another program. Choose another port with QELMAR_SERVER_PORT=N make run," >&2
    echo "or server/port in $config (the front desk reads the same setting)." >&2
    exit 1
  fi
  echo "port $default_port is taken by another program; this run uses a free port instead" \
       "(choose one with QELMAR_SERVER_PORT=N make run)."
  start_server 0 || { cat "$output/stderr" >&2; exit 1; }
fi
echo "qelmar-server listening on port $port, database $database"
# The server's further output is passed on.
tail -n +2 -f "$output/stdout" &
passing_on+=($!)
tail -f "$output/stderr" >&2 &
passing_on+=($!)
QELMAR_SERVER_PORT=$port "$desk_program"
