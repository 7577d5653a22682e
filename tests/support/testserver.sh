#!/usr/bin/env bash
# A private PostgreSQL cluster for the tests, in a folder of its own, reached
# only through a Unix socket in that folder (no TCP port).
#   testserver.sh start DIR   makes and starts the cluster; prints its connection string
#   testserver.sh stop DIR    stops it and removes DIR
# As root the cluster runs as the postgres system user, as the server refuses root.
set -euo pipefail

dir="$2"
bin="$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -1)"
as_owner() {
    if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

case "$1" in
    start)
        [ "$(id -u)" -eq 0 ] && chown postgres: "$dir"
        as_owner "$bin/initdb" -D "$dir/data" -A trust -U postgres -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log"
        as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w \
            -o "-k $dir -c listen_addresses= -c max_connections=300" start >/dev/null
        echo "host=$dir user=postgres dbname=postgres"
        ;;
    stop)
        as_owner "$bin/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null || true
        rm -rf "$dir"
        ;;
esac
