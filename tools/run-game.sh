#!/usr/bin/env bash
# Runs the game against the development backend: starts the backend on a
# free loopback port with the sample course as its content store, points
# the game at it, runs the game with the given arguments, and stops the
# backend when the game exits (however it exits).
#
#   tools/run-game.sh BUILD_DIR [game arguments...]
#
# The backend gets a data folder of its own for the run: copies of
# tools/devserver/data and a settings file (mode 0600) with a speech
# evaluation app id and key drawn at random for this run and the loudness
# rule, so the microphone's sound decides each score (the backend's
# default fixed score would pass a silent recording). The game gets the
# same id and key through its environment; neither is ever an argument of
# a command, so no process list and no log shows them. The microphone
# plays GAME_MIC_WAV, by default the loud voice the sample course build
# writes (BUILD_DIR/microphone.wav).
#
# The folder is a temporary one, removed when the game exits, unless
# GAME_DEVSERVER_DATA names one: then the backend keeps its state there
# (`save`) and writes its log there as devserver.log, so that a caller can
# read both afterwards. Otherwise the log is BUILD_DIR/devserver.log.
set -euo pipefail

build=${1:?usage: run-game.sh BUILD_DIR [game arguments...]}
shift
here=$(cd "$(dirname "$0")/.." && pwd)

scratch=$(mktemp -d)
server=""
cleanup() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$scratch"
}
trap cleanup EXIT

if [ -n "${GAME_DEVSERVER_DATA:-}" ]; then
  data=$GAME_DEVSERVER_DATA
  save=true
  server_log="$data/devserver.log"
else
  data="$scratch/data"
  save=false
  server_log="$build/devserver.log"
fi
mkdir -p "$data"
cp -R "$here/tools/devserver/data/." "$data/"

# $1 random bytes as hex; od reads them from /dev/urandom, so the value is
# never an argument of a command.
random_hex() {
  local bytes
  bytes=$(od -An -tx1 -N"$1" /dev/urandom)
  bytes=${bytes//[$' \n']/}
  printf '%s' "$bytes"
}
ise_app_id=$(random_hex 4)
ise_api_key=$(random_hex 16)
# printf is a built-in: the key reaches the file without a command line.
(
  umask 077
  rm -f "$data/settings.json"
  printf '{\n "ise_app_id": "%s",\n "ise_api_key": "%s",\n "ise_score": "loudness",\n "save": %s\n}\n' \
    "$ise_app_id" "$ise_api_key" "$save" >"$data/settings.json"
)

port_file="$scratch/port"
"$build/tools/devserver/devserver" --data "$data" --store "$build/store" --port 0 \
  >"$port_file" 2>"$server_log" &
server=$!

# The backend prints its port as its first line once it listens.
port=""
for _ in $(seq 200); do
  port=$(head -n 1 "$port_file" | tr -dc '0-9')
  [ -n "$port" ] && break
  if ! kill -0 "$server" 2>/dev/null; then
    echo "run-game: the development backend did not start (see $server_log)" >&2
    exit 1
  fi
  sleep 0.05
done
if [ -z "$port" ]; then
  echo "run-game: the development backend did not report its port" >&2
  exit 1
fi
echo "run-game: development backend on 127.0.0.1:$port (log: $server_log)" >&2

export GAME_API_ROOT="http://127.0.0.1:$port"
export GAME_ASSET_ROOT="http://127.0.0.1:$port/store/"
export GAME_GIFT_ICON_ROOT="http://127.0.0.1:$port/gifts/"
export GAME_ISE_ROOT="http://127.0.0.1:$port"
export GAME_ISE_APP_ID="$ise_app_id"
export GAME_ISE_API_KEY="$ise_api_key"
if [ -z "${GAME_MIC_WAV:-}" ]; then
  export GAME_MIC_WAV="$build/microphone.wav"
  [ -f "$GAME_MIC_WAV" ] || echo "run-game: no $GAME_MIC_WAV (build the sample_course target); the microphone records silence" >&2
fi
# Not `exec`: the trap above stops the backend once the game has exited.
"$build/app/game" "$@"
