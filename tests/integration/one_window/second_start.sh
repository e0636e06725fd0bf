#!/usr/bin/env bash
# Two starts on one data folder. While the first runs, a second start raises the first's window
# and ends with status 0, having opened nothing; once both have quit, every conversation made
# in either is in state.json. A start that finds the folder held by a process that does not
# answer says so and fails. Then the folder is free again for the next start.
set -u
starter=$1 program=$2
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill -KILL "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
export ORILO_DOZODUV_DATA_DIR=$work/data HOME=$work PATH=/usr/bin:/bin
failed=0
fault() { echo "FAIL: $*"; failed=1; }

# Waits (at most a minute, so a broken build fails instead of hanging) for a line in a file.
wait_for_line() {
  for ((i = 0; i < 1200; i++)); do
    grep -qx "$2" "$1" 2>/dev/null && return 0
    sleep 0.05
  done
  return 1
}

# Stops a start as the session's end would, and waits for it.
stop() {
  kill -TERM "$1" 2>/dev/null
  wait "$1"
}

"$starter" "from the first" >"$work/first.out" 2>"$work/first.err" &
first=$!
pids+=("$first")
wait_for_line "$work/first.out" "made from the first" || fault "the first start made nothing"

timeout 60 "$starter" "from the second" >"$work/second.out" 2>"$work/second.err" &
second=$!
pids+=("$second")
wait "$second"
status=$?
if ((status == 124)); then
  fault "the second start opened a window of its own"
  stop "$second"
elif ((status != 0)); then
  fault "the second start ended with status $status: $(cat "$work/second.err")"
fi
grep -q "^made" "$work/second.out" && fault "the second start made a conversation"
wait_for_line "$work/first.out" "raised" || fault "the first window was not raised"

# The real program's second start: status 0 too.
timeout 60 "$program" 2>"$work/program.err"
status=$?
((status == 0)) || fault "the program's second start ended with status $status"
grep -q "already running" "$work/program.err" || fault "the second start said nothing"
stop "$first"

# The folder is free once the first has quit: a new start opens its own window.
"$starter" "from the third" >"$work/third.out" 2>"$work/third.err" &
third=$!
pids+=("$third")
wait_for_line "$work/third.out" "made from the third" || fault "the third start made nothing"
stop "$third"

# Every conversation that any start made is kept.
state=$(cat "$work/data/state.json" 2>/dev/null)
made=$(sed -n 's/^made //p' "$work"/*.out)
[[ -n $made ]] || fault "no start made a conversation"
while IFS= read -r title; do
  grep -qF "\"title\": \"$title\"" <<<"$state" || fault "\"$title\" is not in state.json"
done <<<"$made"

# Held by a process that does not answer: a clear error and a failing status.
# The sleep itself holds the lock, so that killing it frees the folder at once.
(exec 9>"$work/data/lock" && flock 9 && exec sleep 120) >/dev/null 2>&1 &
holder=$!
pids+=("$holder")
for ((i = 0; i < 200; i++)); do
  flock -n "$work/data/lock" true || break
  sleep 0.05
done
timeout 60 "$program" 2>"$work/held.err"
status=$?
((status == 1)) || fault "a start on a folder held without an answer ended with status $status"
grep -q "^Error: .*does not answer" "$work/held.err" ||
  fault "no clear error for a folder held without an answer: $(cat "$work/held.err")"
{ kill -KILL "$holder"; wait "$holder"; } 2>/dev/null

((failed == 0)) && echo "ok"
exit "$failed"
