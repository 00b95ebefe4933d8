#!/usr/bin/env bash
# A throwaway PostgreSQL cluster on loopback for the tests.
#   postgres-cluster.sh start DIR   initdb into DIR, start it on a free port, print the port
#   postgres-cluster.sh stop DIR    stop it (the caller removes DIR)
#   postgres-cluster.sh pgbench PORT ARGS…   run the same PostgreSQL's pgbench against it
# As root the cluster runs as the postgres user, since PostgreSQL refuses to run as root.
set -euo pipefail
action=$1
bin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -1)
run=()
if [ "$(id -u)" = 0 ]; then
    run=(runuser -u postgres --)
fi

case $action in
start)
    dir=$2
    mkdir -p "$dir"
    if [ "$(id -u)" = 0 ]; then chown postgres: "$dir"; fi
    port=$(/usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
    "${run[@]}" "$bin/initdb" -D "$dir/data" -U qelmar --auth=trust -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log"
    # fsync off in the configuration file, not on the command line, so that ALTER SYSTEM can turn it on.
    echo "fsync = off" >>"$dir/data/postgresql.conf"
    "${run[@]}" "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w \
        -o "-p $port -k $dir -c listen_addresses=127.0.0.1 -c max_connections=300" start >/dev/null
    echo "$port"
    ;;
stop)
    dir=$2
    "${run[@]}" "$bin/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null
    ;;
pgbench)
    port=$2
    shift 2
    "$bin/pgbench" -h 127.0.0.1 -p "$port" -U qelmar "$@"
    ;;
esac
