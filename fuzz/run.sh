#!/usr/bin/env bash
# Runs fuzz targets of the fuzz preset, each in the background for a time,
# and waits for them all:
#
#   fuzz/run.sh [-t seconds] [target...]      (default: 60 seconds, every target)
#
# New inputs go to build/fuzz/corpus/<target>/, never into the seed corpus
# in fuzz/corpus/, and crashes to build/fuzz/findings/<target>/, with a log
# beside them. A target's dictionary (fuzz/dicts/) is used when it has one.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=60
if [ "${1:-}" = "-t" ]; then
  seconds=$2
  shift 2
fi
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for d in fuzz/corpus/*/; do targets+=("$(basename "$d")"); done
fi

dictionary() {
  case "$1" in
    template | scene) echo objects ;;
    animation_clip | animator_controller) echo animation ;;
    sprite_shapes | sprite_table) echo sprites ;;
    login_answer | events_inbox | events_claim | game_settings_answer | leaderboards | my_scores | \
      player_statistics | promotion_unlock | gdpr_link | store_offers | buy_answers | \
      store_messages | answer_economy | switch_token | orv_local) echo record ;;
    *) echo "$1" ;;
  esac
}

for t in "${targets[@]}"; do
  if [ ! -x "build/fuzz/fuzz/fuzz_$t" ]; then
    echo "no build/fuzz/fuzz/fuzz_$t: cmake --preset fuzz && cmake --build --preset fuzz" >&2
    exit 2
  fi
done

for t in "${targets[@]}"; do
  program=build/fuzz/fuzz/fuzz_$t
  mkdir -p "build/fuzz/corpus/$t" "build/fuzz/findings/$t"
  options=(-max_total_time="$seconds" -timeout=10 -print_final_stats=1
           -artifact_prefix="build/fuzz/findings/$t/")
  dict=fuzz/dicts/$(dictionary "$t").dict
  [ -f "$dict" ] && options+=(-dict="$dict")
  "$program" "${options[@]}" "build/fuzz/corpus/$t" "fuzz/corpus/$t" \
    >"build/fuzz/findings/$t.log" 2>&1 &
done
wait || true

status=0
for t in "${targets[@]}"; do
  found=$(find "build/fuzz/findings/$t" -type f | wc -l)
  last=$(grep -E '^#[0-9]+' "build/fuzz/findings/$t.log" | tail -n 1 || true)
  echo "$t: ${found} finding(s); ${last}"
  [ "$found" -eq 0 ] || status=1
done
exit $status
