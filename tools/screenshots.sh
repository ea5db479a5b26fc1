#!/usr/bin/env bash
# Pictures of the login road for the docs: plays the development login
# against the development backend off screen (--screenshot), as a new
# account (fresh data folder and settings store, so the profile form
# shows), stops the game once the home hub is shown again, and copies the
# four screens into OUT_DIR: login.png, sms-code.png, profile-form.png,
# home-hub.png.
#
#   tools/screenshots.sh BUILD_DIR OUT_DIR
set -euo pipefail

build=${1:?usage: screenshots.sh BUILD_DIR OUT_DIR}
out=${2:?usage: screenshots.sh BUILD_DIR OUT_DIR}
here=$(cd "$(dirname "$0")/.." && pwd)

work=$(mktemp -d)
runner=""
cleanup() {
  [ -n "$runner" ] && kill "$runner" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export GAME_DATA_DIR="$work/data" GAME_CACHE_DIR="$work/cache" GAME_SETTINGS_FILE="$work/settings.sqlite"
log="$work/game.log"

"$here/tools/run-game.sh" "$build" --dev-login --screenshot "$work/shots" >"$log" 2>&1 &
runner=$!
for _ in $(seq 900); do
  grep -qE '\[DevLogin\] (logged in|already logged in|stopped|gave up)' "$log" && break
  kill -0 "$runner" 2>/dev/null || break
  sleep 0.2
done
# The hub's picture follows the login once nothing covers it (a second at most).
newest() { { ls "$work/shots" 2>/dev/null || true; } | sort -n | tail -n 1; }
for _ in $(seq 50); do
  case "$(newest)" in *-MapUI.png) break ;; esac
  kill -0 "$runner" 2>/dev/null || break
  sleep 0.2
done
# A signal ends the game's frame loop (the last picture is written then).
pkill -TERM -P "$runner" -x game 2>/dev/null || true
wait "$runner" || true
runner=""

if ! grep -qF "[DevLogin] logged in" "$log"; then
  grep -v "^\[info\] progress" "$log" | tail -20 >&2
  echo "screenshots: the scripted login did not finish" >&2
  exit 1
fi
# The first picture of each screen; the home hub's first after the profile
# form (start-up's hub shown again), not the run's last picture.
pick() { { ls "$work/shots" 2>/dev/null || true; } | grep -E "^[0-9]+-$1\.png$" | sort -n | "$2" -n 1 || true; }
after_form() {
  local form
  form=$(pick InputUerInfoUI head)
  { ls "$work/shots" 2>/dev/null || true; } | grep -E '^[0-9]+-MapUI\.png$' | sort -n |
    awk -v f="${form%%-*}" '$0 + 0 > f + 0' | head -n 1 || true
}
mkdir -p "$out"
status=0
for pair in login:LoginUI:head sms-code:RegisUI:head profile-form:InputUerInfoUI:head home-hub:MapUI:after; do
  IFS=: read -r name window end <<<"$pair"
  if [ "$end" = after ]; then file=$(after_form); else file=$(pick "$window" "$end"); fi
  if [ -z "$file" ]; then
    echo "screenshots: no picture of $window" >&2
    status=1
    continue
  fi
  cp "$work/shots/$file" "$out/$name.png"
  echo "screenshots: $out/$name.png ($file)"
done
exit $status
