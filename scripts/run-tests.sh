#!/usr/bin/env bash
# Runs every test twice: with the store server on SQLite, then on a throwaway PostgreSQL cluster.
#   run-tests.sh BUILD_DIR JOBS
set -euo pipefail
build=$1 jobs=$2
here=$(cd "$(dirname "$0")" && pwd)
export QT_QPA_PLATFORM=offscreen
cd "$build"

echo "== tests, store server on SQLite"
ctest --output-on-failure -j "$jobs"

echo "== tests, store server on PostgreSQL"
cluster=$(mktemp -d /tmp/qelmar-pg.XXXXXX)
stop_cluster() {
    bash "$here/postgres-cluster.sh" stop "$cluster" || true
    rm -rf "$cluster"
}
trap stop_cluster EXIT
port=$(bash "$here/postgres-cluster.sh" start "$cluster")
QELMAR_TEST_PG_PORT=$port ctest --output-on-failure -j "$jobs"
