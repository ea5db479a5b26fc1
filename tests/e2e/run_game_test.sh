#!/usr/bin/env bash
# The game executable against the development backend, as `make run` runs
# it, from start-up to the login screen: checks the run's log for each step.
#   run_game_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=${1:?}
build=${2:?}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export GAME_DATA_DIR="$work/data" GAME_CACHE_DIR="$work/cache" GAME_SETTINGS_FILE="$work/settings.sqlite"
# 600 frames at 30 per second: time for the version check, the resource
# update of the sample course and the login check.
"$source_dir/tools/run-game.sh" "$build" --frames 600 >"$work/game.log" 2>&1 || {
  cat "$work/game.log"
  exit 1
}

status=0
for step in "[Game] started" "screen is Portrait" "none online version" "资源更新完成" \
            "[LoginUI] the login screen is open" "[Game] stopped after 600 frames"; do
  if ! grep -qF -- "$step" "$work/game.log"; then
    echo "missing from the game's log: $step"
    status=1
  fi
done
# The resource update fetched the sample course into the data folder.
[ -f "$work/data/map104001/map10.ab" ] || { echo "the course map was not fetched"; status=1; }
if [ $status -ne 0 ]; then
  grep -v "^\[info\] progress" "$work/game.log" | tail -40
fi
exit $status
