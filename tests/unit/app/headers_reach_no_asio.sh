#!/usr/bin/env bash
# Fails when a header of src/app reaches Asio: the controllers include them, and each file
# that does would read hundreds of Asio's headers.
#   headers_reach_no_asio.sh APP_FOLDER COMPILER FLAGS...
# Not checked: headers that hold an agent session's channel ends or a coroutine, included only
# by the files that start those.
set -uo pipefail
folder=$1
shift
compile=("$@")
headers=()
for header in "$folder"/*.h; do
  case ${header##*/} in
    agent_handle.h | agent_sessions.h | folder_dialog.h) ;;
    *) headers+=("$header") ;;
  esac
done

# Whether the headers given, included together, reach Asio; stops the check when their
# includes cannot be read.
reaches_asio() {
  local deps
  if ! deps=$(printf '#include "%s"\n' "$@" | "${compile[@]}" -M -x c++ -); then
    echo "could not read the includes of $*"
    exit 1
  fi
  tr ' ' '\n' <<<"$deps" | grep -Eq '(^|/)asio(\.hpp$|/)'
}

# All at once; one by one, side by side, only to name those that do.
reaches_asio "${headers[@]}" || exit 0
for header in "${headers[@]}"; do
  if reaches_asio "$header"; then
    echo "reaches Asio: $header"
  fi &
done
wait
exit 1
