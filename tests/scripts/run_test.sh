#!/usr/bin/env bash
# scripts/run.sh on a machine where another store server holds port 5668: the default port gives way
# to a free one the front desk is pointed at, a port the user chose is refused by its number, and the
# demo set-up is whole and runs again after an interrupted one.
#   run_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1 build=$2
work=$(mktemp -d)
blocker_pid=
cleanup() {
  [ -n "$blocker_pid" ] && kill "$blocker_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

export HOME=$work/home XDG_DATA_HOME=$work/data QELMAR_CONFIG=$work/qelmar.conf QT_QPA_PLATFORM=offscreen
unset QELMAR_SERVER_PORT QELMAR_SERVER_DATABASE QELMAR_DATA_FOLDER
mkdir -p "$HOME"

# Port 5668 held by another store server with its own database (or already held by another program).
QELMAR_SERVER_DATABASE=$work/blocker.sqlite QELMAR_SERVER_PORT=5668 QELMAR_SERVER_WORKERS=2 \
  "$build/server/qelmar-server" > "$work/blocker" 2>&1 &
blocker_pid=$!
for _ in $(seq 300); do
  grep -q "^listening on" "$work/blocker" && break
  if ! kill -0 "$blocker_pid" 2>/dev/null; then
    grep -q "端口 5668 已被占用" "$work/blocker" || { cat "$work/blocker"; fail "the server for 5668 did not start"; }
    blocker_pid= # 5668 was taken before this test
    break
  fi
  sleep 0.1
done
if [ -n "$blocker_pid" ] && ! grep -q "^listening on" "$work/blocker"; then
  fail "the store server holding 5668 did not start listening within 30 s"
fi

# A build folder whose front desk records where it was pointed and whether a server answers there; the
# store identity step is the real front desk's.
fake=$work/build
mkdir -p "$fake/server" "$fake/src"
ln -s "$(cd "$build" && pwd)/server/qelmar-server" "$fake/server/qelmar-server"
cat > "$fake/src/qelmar" <<DESK
#!/usr/bin/env bash
if [ "\${1:-}" = --store ]; then exec "$(cd "$build" && pwd)/src/qelmar" "\$@"; fi
echo "port=\${QELMAR_SERVER_PORT:-}" > "$work/desk"
if (exec 3<>"/dev/tcp/127.0.0.1/\$QELMAR_SERVER_PORT") 2>/dev/null; then echo reachable >> "$work/desk"; fi
DESK
chmod +x "$fake/src/qelmar"
database=$XDG_DATA_HOME/qelmar/server/qelmar-server.sqlite

# 1. The default port is taken: a free port, the front desk pointed at it, the demo set up.
bash "$source_dir/scripts/run.sh" "$fake" > "$work/out1" 2>&1 || { cat "$work/out1"; fail "run.sh failed on a busy default port"; }
grep -q "port 5668 is taken" "$work/out1" || { cat "$work/out1"; fail "the taken port is not named"; }
grep -q "QELMAR_SERVER_PORT=N" "$work/out1" || fail "no word on how to choose a port"
grep -q "账号 boss, 密码 boss123" "$work/out1" || fail "the demo login is not told"
port=$(sed -n 's/^port=//p' "$work/desk")
[ -n "$port" ] && [ "$port" != 5668 ] || fail "the front desk was pointed at '$port'"
grep -q reachable "$work/desk" || fail "no server on port $port"
grep -q "listening on port $port, database $database" "$work/out1" || fail "the port or database is not told"
[ -f "$database" ] || fail "no database at the documented default"
[ ! -f "$database.demo-set-up" ] || fail "the set-up marker stayed"
[ -f "$XDG_DATA_HOME/qelmar/systemk/boss.edb" ] || fail "no store identity"
added=$(echo x | QELMAR_SERVER_DATABASE=$database "$build/server/qelmar-server" add-staff demo 总店 boss 老板 管理 2>&1 || true)
[[ $added == *"user exists"* ]] || fail "the demo operator is missing: $added"

# 2. A port the user chose that is taken stops the run with its number; no front desk starts.
rm -f "$work/desk"
if QELMAR_SERVER_PORT=5668 bash "$source_dir/scripts/run.sh" "$fake" > "$work/out2" 2>&1; then
  fail "run.sh went on with a taken chosen port"
fi
grep -q "port 5668 is taken" "$work/out2" || { cat "$work/out2"; fail "the chosen port is not named"; }
grep -q "QELMAR_SERVER_PORT=N" "$work/out2" || fail "no word on how to choose another port"
[ ! -f "$work/desk" ] || fail "the front desk started"
printf '[server]\nport = 5668\n' > "$QELMAR_CONFIG"
if bash "$source_dir/scripts/run.sh" "$fake" > "$work/out3" 2>&1; then fail "a taken port of the settings file was passed over"; fi
grep -q "port 5668 is taken" "$work/out3" || { cat "$work/out3"; fail "the settings file's port is not named"; }
rm -f "$QELMAR_CONFIG"

# 3. An interrupted set-up (its marker left behind) runs again whole.
touch "$database.demo-set-up"
bash "$source_dir/scripts/run.sh" "$fake" > "$work/out4" 2>&1 || { cat "$work/out4"; fail "the set-up did not run again"; }
grep -q "demo store set up" "$work/out4" || fail "the set-up was skipped"
[ ! -f "$database.demo-set-up" ] || fail "the set-up marker stayed after the second run"
if [ -n "$blocker_pid" ]; then kill -0 "$blocker_pid" 2>/dev/null || fail "the server holding 5668 stopped"; fi
echo "run.sh: all cases passed"
