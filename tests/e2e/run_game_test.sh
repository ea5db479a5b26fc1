#!/usr/bin/env bash
# The game executable against the development backend, as `make run` runs
# it, with a fresh settings store: start-up, the resource update of the
# sample course, the login screen, the scripted login of a new account
# through the SMS-code screen and the profile form, the home hub that
# start-up opened shown again; then one card as a first-time child plays
# it: start on the hub, the course map's guide, the first card, its
# readings (scored by the backend from the microphone's voice) and its
# spellings, the win screen's uploads, Next, and the next card unlocked
# and started. Checks the run's log and the backend's log for each step,
# and the backend's saved state for the card's score and the next card's
# progress record. The run draws off screen (--screenshot): a picture of
# each of the four login screens, each different from the others. Last, a
# short run without a named data folder leaves no temporary folder behind.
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
# The backend's data folder, kept (with its saved state and its log) for the checks below.
export GAME_DEVSERVER_DATA="$work/backend"
# The microphone plays the sample course's voice, as in `make run`.
unset GAME_MIC_WAV
log="$work/game.log"
server_log="$GAME_DEVSERVER_DATA/devserver.log"
settings="$GAME_DEVSERVER_DATA/settings.json"

shots="$work/shots"
"$source_dir/tools/run-game.sh" "$build" --dev-login --screenshot "$shots" >"$log" 2>&1 &
runner=$!

# The evaluation key must be on no command line: looked for in the
# arguments of every process the run started, while they all run.
key_on_command_line() {
  local key pid
  key=$(python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["ise_api_key"])' "$settings") || return 1
  for pid in $(pgrep -P "$runner" || true); do
    if tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -qF -- "$key"; then return 0; fi
  done
  return 1
}

# The script ends with one "[DevLogin] played card 1 …", "stopped" or
# "gave up" verdict; 1200 s cover a whole card under the sanitizers on a
# loaded machine.
ended=""
looked=""
deadline=$((SECONDS + 1200))
while [ $SECONDS -lt $deadline ]; do
  if grep -qE '\[DevLogin\] (played card 1|stopped|gave up)' "$log"; then ended=yes; break; fi
  kill -0 "$runner" 2>/dev/null || break
  if [ -z "$looked" ] && grep -qF "[DevLogin] pressing start on the home hub" "$log"; then
    looked=yes
    if key_on_command_line; then echo "the evaluation key is on a command line"; key_shown=yes; fi
  fi
  sleep 0.2
done
# A signal ends the game's frame loop; run-game.sh then stops the backend.
pkill -TERM -P "$runner" -x game 2>/dev/null || true
wait "$runner" || true
runner=""

status=0
[ -n "$ended" ] || { echo "the scripted run did not finish"; status=1; }
[ -z "${key_shown:-}" ] || status=1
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

# The card: the road in order, one score per answer, the uploads and their
# replies, the backend's evaluations and its saved state, the settings file.
if ! python3 - "$log" "$server_log" "$GAME_DEVSERVER_DATA/state.json" "$settings" <<'PY'
import json, os, re, stat, sys

game_log, server_log, state_file, settings_file = sys.argv[1:]
lines = [l.rstrip("\n") for l in open(game_log, encoding="utf-8", errors="replace")
         if not l.startswith("[info] progress")]
faults = []

def find(pattern, start, regex=False):
    """The index of the first line from `start` that holds `pattern`, or None."""
    for i in range(start, len(lines)):
        if (re.search(pattern, lines[i]) if regex else pattern in lines[i]):
            return i
    return None

# The road in order; `{n}` is the score the card uploads.
road = [
    "[DevLogin] logged in: the home hub of start-up is shown again",
    "[DevLogin] pressing start on the home hub",
    "[DevLogin] the course map is shown",
    "StartCardGame:Word",
    "[DevLogin] tapping the first card to play: Word",
    "IsNextCourseLockBoo 1  UnlockedTrue",
    "UpdateCourseProgressRequest 10  2",
    r"UpdateCourseScoreRequest  10  1  (\d+)$",
    "[DevLogin] pressing Next on the win screen",
    "PlayUnlockAnimation True",
    "StartCardGame:Word",
    "[DevLogin] played card 1: the next card started by itself",
]
at, n, where = 0, None, {}
for step in road:
    regex = step.endswith("$")
    i = find(step, at, regex)
    if i is None:
        faults.append(f"not in the game's log in its place: {step}")
        break
    if regex:
        n = int(re.search(step, lines[i]).group(1))
    where[step] = i
    at = i + 1

# Each answer has one score, read from "speakedFromUI": a reading's is the backend's loudness score
# of the voice (about 100; the backend's fixed default would be 80), a right spelling's is 100.
answers, answer = [], None
for line in lines:
    m = re.search(r"\[DevLogin\] (holding a card monster|spelling |scored )(.*)$", line)
    if not m:
        continue
    if m.group(1) == "scored ":
        if answer is None:
            faults.append(f"a score without an answer: {line}")
        else:
            answers.append((answer, float(m.group(2))))
        answer = None
    else:
        if answer is not None:
            faults.append(f"an answer without a score before: {line}")
        answer = "reading" if m.group(1).startswith("holding") else "spelling"
readings = [s for kind, s in answers if kind == "reading"]
spellings = [s for kind, s in answers if kind == "spelling"]
if not readings or not spellings:
    faults.append(f"readings {readings}, spellings {spellings}: the card has both")
faults += [f"a reading scored {s}, not the voice's loudness" for s in readings if not 90 < s <= 100]
faults += [f"a spelling scored {s}" for s in spellings if s != 100]
evaluations = [l for l in open(server_log, encoding="utf-8", errors="replace") if "/v1/service/v1/ise" in l]
answered = [l for l in evaluations if l.rstrip().endswith(" 200")]
if len(evaluations) != len(readings) or len(answered) != len(readings):
    faults.append(f"{len(readings)} readings, {len(evaluations)} evaluation requests, {len(answered)} answered")

if n is not None:
    # The uploads' replies, in either order, after the requests; the unlock's before the animation.
    score_request = where[road[7]]
    progress_reply = find("OnConnectUpdateCourseProgressSuccessed ", score_request)
    score_reply = find(rf"^\[info\] app_user_id: \d+,total_star: {n},grade: 10,card: 1,id: \d+$", score_request, True)
    if progress_reply is None or progress_reply > where.get("PlayUnlockAnimation True", len(lines)):
        faults.append("no progress reply between the uploads and the unlock animation")
    if score_reply is None:
        faults.append(f"no score reply with total_star {n}")

    # The backend's saved state, read here rather than through the game.
    accounts = json.load(open(state_file))["accounts"]
    progress = [p for a in accounts for p in a["progress"] if p["grade"] == 10]
    if not any(p["card"] == 1 and p["total_star"] == n for p in progress):
        faults.append(f"the saved state has no score {n} for card 1: {progress}")
    if not any(p["card"] == 2 for p in progress):
        faults.append(f"the saved state has no progress record for card 2: {progress}")

# The run's settings file: private, with a random key and the loudness rule.
mode = stat.S_IMODE(os.stat(settings_file).st_mode)
settings = json.load(open(settings_file))
if mode != 0o600:
    faults.append(f"the settings file has mode {mode:o}")
if settings.get("ise_score") != "loudness" or not re.fullmatch(r"[0-9a-f]{32}", settings.get("ise_api_key", "")):
    faults.append("the settings file lacks the loudness rule or a random key")

for fault in faults:
    print(fault)
sys.exit(1 if faults else 0)
PY
then
  status=1
fi

# Neither the phone number, the SMS code nor the evaluation key reaches a log.
ise_key=$(python3 -c 'import json, sys; print(json.load(open(sys.argv[1])).get("ise_api_key", ""))' "$settings" || true)
for secret in 13800138000 123456 "$ise_key"; do
  [ -n "$secret" ] || continue
  for file in "$log" "$server_log"; do
    if grep -v "^\[info\] progress" "$file" | grep -qF -- "$secret"; then
      echo "$(basename "$file") shows a secret ($( [ "$secret" = "$ise_key" ] && echo "the evaluation key" || echo "$secret" ))"
      status=1
    fi
  done
done
# The pictures: the first of each screen, the home hub's last before the course map (shown alone).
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
  ls "$shots" 2>/dev/null | tail -20 || true
  grep -v "^\[info\] progress" "$log" | tail -60
  tail -20 "$server_log" 2>/dev/null || true
fi

# Without a named data folder the backend's folder (settings file and
# all) is a temporary one, gone once the game has exited.
mkdir -p "$work/tmp"
if ! (unset GAME_DEVSERVER_DATA; export TMPDIR="$work/tmp"
      "$source_dir/tools/run-game.sh" "$build" --headless --frames 30 >"$work/short.log" 2>&1); then
  echo "the short run failed"; tail -20 "$work/short.log"; status=1
fi
if [ -n "$(ls -A "$work/tmp")" ]; then echo "left behind: $(ls -A "$work/tmp")"; status=1; fi
exit $status
