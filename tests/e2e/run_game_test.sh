#!/usr/bin/env bash
# The game executable against the development backend, as `make run` runs
# it, with a fresh settings store: start-up, the resource update of the
# sample course, the login screen, the scripted login of a new account
# through the SMS-code screen and the profile form, and the home hub that
# start-up opened shown again. Checks the run's log for each step. The run
# draws off screen (--screenshot): a picture of each of the four screens,
# each different from the others.
#   run_game_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=${1:?}
build=${2:?}

work=$(mktemp -d)
runner=""
cleanup() {
  [ -n "$runner" ] && kill "$runner" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export GAME_DATA_DIR="$work/data" GAME_CACHE_DIR="$work/cache" GAME_SETTINGS_FILE="$work/settings.sqlite"
log="$work/game.log"

shots="$work/shots"
"$source_dir/tools/run-game.sh" "$build" --dev-login --screenshot "$shots" >"$log" 2>&1 &
runner=$!

# The scripted login ends with one "[DevLogin]" verdict; 180 s covers a
# loaded machine under the sanitizers.
ended=""
for _ in $(seq 900); do
  if grep -qE '\[DevLogin\] (logged in|already logged in|stopped|gave up)' "$log"; then ended=yes; break; fi
  kill -0 "$runner" 2>/dev/null || break
  sleep 0.2
done
# A signal ends the game's frame loop; run-game.sh then stops the backend.
pkill -TERM -P "$runner" -x game 2>/dev/null || true
wait "$runner" || true
runner=""

status=0
[ -n "$ended" ] || { echo "the scripted login did not finish"; status=1; }
for step in "[Game] started" "screen is Portrait" "none online version" "资源更新完成" \
            "[LoginUI] the login screen is open" "[DevLogin] agreeing to the terms" \
            "[ConnectSuccessed] Send SmsCode Successe" "[DevLogin] filling in the profile of a new account" \
            "[ConnectSuccessed] UpdateUserInfo success" \
            "[DevLogin] logged in: the home hub of start-up is shown again" "[Game] stopped after"; do
  if ! grep -qF -- "$step" "$log"; then
    echo "missing from the game's log: $step"
    status=1
  fi
done
# The resource update fetched the sample course into the data folder.
[ -f "$work/data/map104001/map10.ab" ] || { echo "the course map was not fetched"; status=1; }
# The login was stored: the access token is in the settings store.
if ! python3 - "$work/settings.sqlite" <<'PY'
import sqlite3, sys
row = sqlite3.connect(sys.argv[1]).execute("select value from settings where key='access_token'").fetchone()
sys.exit(0 if row and row[0] else 1)
PY
then
  echo "no access token in the settings store"; status=1
fi
# Neither the phone number nor the code reaches the log.
for secret in 13800138000 123456; do
  if grep -v "^\[info\] progress" "$log" | grep -qF -- "$secret"; then echo "the log shows $secret"; status=1; fi
done
# The pictures: the first of each screen, the home hub's last (shown alone).
pick() { { ls "$shots" 2>/dev/null || true; } | grep -E "^[0-9]+-$1\.png$" | sort -n | "$2" -n 1 || true; }
pictures=()
for pair in LoginUI:head RegisUI:head InputUerInfoUI:head MapUI:tail; do
  IFS=: read -r window end <<<"$pair"
  file=$(pick "$window" "$end")
  if [ -z "$file" ]; then echo "no picture of $window"; status=1; else pictures+=("$shots/$file"); fi
done
if [ ${#pictures[@]} -eq 4 ] && ! python3 - "${pictures[@]}" <<'PY'
import hashlib, sys
seen = {}
for path in sys.argv[1:]:
    data = open(path, "rb").read()
    if not data.startswith(b"\x89PNG\r\n\x1a\n"):
        sys.exit(f"not a PNG: {path}")
    seen.setdefault(hashlib.sha256(data).hexdigest(), []).append(path)
same = [paths for paths in seen.values() if len(paths) > 1]
sys.exit(f"the same picture: {same}" if same else 0)
PY
then
  status=1
fi
if [ $status -ne 0 ]; then
  ls "$shots" 2>/dev/null || true
  grep -v "^\[info\] progress" "$log" | tail -40
fi
exit $status
