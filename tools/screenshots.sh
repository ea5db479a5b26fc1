#!/usr/bin/env bash
# Pictures of the login road, a battle and a lesson for the docs: plays the
# development login against the development backend off screen
# (--screenshot), as a new account (fresh data folder and settings store, so
# the profile form shows), lets it play the first card, stops the game once
# the next card has started; then runs the game again as the same child,
# with the backend's saved state counting the cards before the first
# courseware card as played, so that the map starts the scene card. It
# copies the screens into OUT_DIR: login.png, sms-code.png,
# profile-form.png, home-hub.png, course-map.png (the map with its 3D
# world), battle.png (the word card's game with its monsters) and
# lesson.png (the scene card's lesson in the 3D park).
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

# The backend keeps its state in $work/server (see run-game.sh).
GAME_DEVSERVER_DATA="$work/server" "$here/tools/run-game.sh" "$build" --dev-login --screenshot "$work/shots" >"$log" 2>&1 &
runner=$!
# The login, then the first card played to its end (the next card starts by itself).
for _ in $(seq 3000); do
  grep -qE '\[DevLogin\] (played card|stopped|gave up)' "$log" && break
  kill -0 "$runner" 2>/dev/null || break
  sleep 0.2
done
# The next card's first picture follows its start within a second.
sleep 1
# A signal ends the game's frame loop (the last picture is written then).
pkill -TERM -P "$runner" -x game 2>/dev/null || true
wait "$runner" || true
runner=""

if ! grep -qF "[DevLogin] logged in" "$log"; then
  grep -v "^\[info\] progress" "$log" | tail -20 >&2
  echo "screenshots: the scripted login did not finish" >&2
  exit 1
fi
grep -qF "[DevLogin] played card" "$log" || echo "screenshots: the first card was not played to its end" >&2

# The lesson: a second run as the same child (the stored login, the
# backend's saved state) once the backend counts the cards before the
# first courseware card as played and that card as unlocked (a record
# without stars, as an unlock leaves it), so that the map marks it (the
# scene card, whose lesson plays in the 3D park) to play first.
lesson_card=6
python3 - "$work/server/state.json" "$lesson_card" <<'PY'
import json, sys
path, lesson = sys.argv[1], int(sys.argv[2])
with open(path) as f:
    state = json.load(f)
for account in state["accounts"]:
    done = {p["card"]: p for p in account["progress"]}
    grade = next(iter(done.values()))["grade"] if done else 10
    for card in range(1, lesson + 1):
        stars = 3 if card < lesson else 0
        if card not in done:
            account["progress"].append({"id": state["next_id"], "grade": grade, "card": card, "total_star": stars})
            state["next_id"] += 1
        elif card < lesson:
            done[card]["total_star"] = max(done[card]["total_star"], 1)
with open(path, "w") as f:
    json.dump(state, f)
PY
log2="$work/game2.log"
GAME_DEVSERVER_DATA="$work/server" "$here/tools/run-game.sh" "$build" --dev-login --screenshot "$work/shots2" >"$log2" 2>&1 &
runner=$!
for _ in $(seq 1500); do
  grep -qE '\[Screenshot\] .*-SceneCardUI\.png|\[DevLogin\] (stopped|gave up)' "$log2" && break
  kill -0 "$runner" 2>/dev/null || break
  sleep 0.2
done
# The lesson starts once its guide video is closed; its park and characters
# come in over the next seconds, and the run's last picture shows them.
for _ in $(seq 150); do
  grep -qE '\[DevLogin\] (closing the guide video|stopped|gave up)' "$log2" && break
  kill -0 "$runner" 2>/dev/null || break
  sleep 0.2
done
sleep 10
pkill -TERM -P "$runner" -x game 2>/dev/null || true
wait "$runner" || true
runner=""
# The first picture of each screen, with exceptions: the home hub's first
# after the profile form (start-up's hub shown again); the course map's
# first after the win screen (back from the card, its first-run guide gone,
# before the next card's loading panel covers it); the battle: the first
# picture of the scripted child holding a card monster (the monsters are
# in, one is pressed); the lesson: the second run's last window picture,
# seconds into the scene card's lesson.
folder=shots
shots() { { ls "$work/$folder" 2>/dev/null || true; } | sort -n; }
pick() { shots | grep -E "^[0-9]+-$1\.png$" | "$2" -n 1 || true; }
first_after() {   # the first picture of window $1 after the first of window $2
  local mark
  mark=$(pick "$2" head)
  [ -n "$mark" ] || return 0
  shots | grep -E "^[0-9]+-$1\.png$" | awk -v f="${mark%%-*}" '$0 + 0 > f + 0' | head -n 1 || true
}
mkdir -p "$out"
status=0
for entry in login:LoginUI:head sms-code:RegisUI:head profile-form:InputUerInfoUI:head \
  home-hub:MapUI:after:InputUerInfoUI course-map:StartMapLearnUI:after:win battle:step-holding_a_card_monster:head \
  lesson:[A-Za-z0-9_]+UI:tail:shots2; do
  IFS=: read -r name window end extra <<<"$entry"
  folder=shots
  [ "$extra" = shots2 ] && folder=shots2
  if [ "$end" = after ]; then file=$(first_after "$window" "$extra"); else file=$(pick "$window" "$end"); fi
  if [ -z "$file" ]; then
    echo "screenshots: no picture of $window" >&2
    status=1
    continue
  fi
  cp "$work/$folder/$file" "$out/$name.png"
  echo "screenshots: $out/$name.png ($file)"
done
exit $status
