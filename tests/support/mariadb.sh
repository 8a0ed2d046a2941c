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

# Says what failed, shows the log that tells why, and ends the start with a failure.
fail() {
  echo "mariadb.sh: $1; its log, $2:" >&2
  cat "$2" >&2 || true
  exit 1
}

case $action in
start)
  stop
  # A short path: a socket's path must stay under about 100 bytes.
  dir=$(mktemp -d /tmp/kalo-mariadb.XXXXXX)
  echo "$dir" >"$state"
  # The server's own temporary folder: servers of runs started at once name their temporary
  # tables alike, and in a shared /tmp one run's start-up clears away another's.
  mkdir "$dir/tmp"
  common=(--no-defaults --datadir="$dir/data" --tmpdir="$dir/tmp")
  if [ "$(id -u)" -eq 0 ]; then common+=(--user=root); fi
  mariadb-install-db "${common[@]}" --auth-root-authentication-method=normal --skip-test-db \
    >"$dir/install.log" 2>&1 || fail "the data folder could not be made" "$dir/install.log"
  mariadbd "${common[@]}" --socket="$dir/mysqld.sock" --pid-file="$dir/mariadbd.pid" \
    --skip-networking --log-error="$dir/error.log" >"$dir/out.log" 2>&1 &
  server=$!
  # Up to two minutes: a loaded machine starts a server slowly; one that stopped fails at once.
  for _ in $(seq 1 1200); do
    if mariadb-admin --no-defaults --socket="$dir/mysqld.sock" -uroot ping >/dev/null 2>&1; then
      mariadb --no-defaults --socket="$dir/mysqld.sock" -uroot <"$here/../data/feed-events.sql" \
        >"$dir/load.log" 2>&1 || fail "the test database could not be loaded" "$dir/load.log"
      exit 0
    fi
    kill -0 "$server" 2>/dev/null || fail "the server stopped while starting" "$dir/error.log"
    sleep 0.1
  done
  fail "the server did not start within two minutes" "$dir/error.log"
  ;;
stop) stop ;;
*) echo "usage: mariadb.sh start|stop STATEFILE" >&2; exit 2 ;;
esac
