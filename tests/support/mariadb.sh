#!/usr/bin/env bash
# Starts or stops the private MariaDB server of the feed tests.
#   mariadb.sh start STATEFILE   new data folder, server on its own socket (no network),
#                                the test database loaded; STATEFILE gets the folder's path
#   mariadb.sh stop STATEFILE    stops that server and removes its folder
set -euo pipefail
action=$1
state=$2
here=$(cd "$(dirname "$0")" && pwd)

stop() {
  [ -f "$state" ] || return 0
  local dir
  dir=$(cat "$state")
  if [ -f "$dir/mariadbd.pid" ]; then
    local pid
    pid=$(cat "$dir/mariadbd.pid")
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  fi
  rm -rf "$dir"
  rm -f "$state"
}

case $action in
start)
  stop
  # A short path: a socket's path must stay under about 100 bytes.
  dir=$(mktemp -d /tmp/kalo-mariadb.XXXXXX)
  echo "$dir" >"$state"
  as_user=()
  if [ "$(id -u)" -eq 0 ]; then as_user=(--user=root); fi
  mariadb-install-db --no-defaults "${as_user[@]}" --datadir="$dir/data" \
    --auth-root-authentication-method=normal --skip-test-db >"$dir/install.log" 2>&1
  mariadbd --no-defaults "${as_user[@]}" --datadir="$dir/data" --socket="$dir/mysqld.sock" \
    --pid-file="$dir/mariadbd.pid" --skip-networking --log-error="$dir/error.log" >"$dir/out.log" 2>&1 &
  for _ in $(seq 1 300); do
    if mariadb-admin --no-defaults --socket="$dir/mysqld.sock" -uroot ping >/dev/null 2>&1; then
      mariadb --no-defaults --socket="$dir/mysqld.sock" -uroot <"$here/../data/feed-events.sql"
      exit 0
    fi
    sleep 0.1
  done
  echo "mariadb.sh: the server did not start; see $dir/error.log" >&2
  cat "$dir/error.log" >&2 || true
  exit 1
  ;;
stop) stop ;;
*) echo "usage: mariadb.sh start|stop STATEFILE" >&2; exit 2 ;;
esac
