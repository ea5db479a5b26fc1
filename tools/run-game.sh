#!/usr/bin/env bash
# Runs the game against the development backend: starts the backend on a
# free loopback port with the sample course as its content store, points
# the game at it, runs the game with the given arguments, and stops the
# backend when the game exits (however it exits).
#
#   tools/run-game.sh BUILD_DIR [game arguments...]
set -euo pipefail

build=${1:?usage: run-game.sh BUILD_DIR [game arguments...]}
shift
here=$(cd "$(dirname "$0")/.." && pwd)

port_file=$(mktemp)
"$build/tools/devserver/devserver" --data "$here/tools/devserver/data" --store "$build/store" --port 0 \
  >"$port_file" 2>"$build/devserver.log" &
server=$!
cleanup() {
  kill "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
  rm -f "$port_file"
}
trap cleanup EXIT

# The backend prints its port as its first line once it listens.
port=""
for _ in $(seq 200); do
  port=$(head -n 1 "$port_file" | tr -dc '0-9')
  [ -n "$port" ] && break
  if ! kill -0 "$server" 2>/dev/null; then
    echo "run-game: the development backend did not start (see $build/devserver.log)" >&2
    exit 1
  fi
  sleep 0.05
done
if [ -z "$port" ]; then
  echo "run-game: the development backend did not report its port" >&2
  exit 1
fi
echo "run-game: development backend on 127.0.0.1:$port (log: $build/devserver.log)" >&2

export GAME_API_ROOT="http://127.0.0.1:$port"
export GAME_ASSET_ROOT="http://127.0.0.1:$port/store/"
export GAME_GIFT_ICON_ROOT="http://127.0.0.1:$port/gifts/"
"$build/app/game" "$@"
