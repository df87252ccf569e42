# The one table at the end of bench/run: every figure of the benchmarks that
# were chosen, what it was measured against, its target and whether it met
# it. A benchmark that failed or hung still has its rows, marked failed, so
# that nothing is left out silently. Sourced by bench/run.

row() { printf '  %-58s %13s  %-20s %7s  %-19s %s\n' "$@"; }

was_timed() { case " ${timed[*]} " in *" $1 "*) return 0 ;; esac; return 1; }

# True when VALUE meets the target: at most LIMIT (le), under it (lt) or at
# least it (ge).
meets() {
  awk -v v="$1" -v how="$2" -v limit="$3" \
    'BEGIN { ok = how == "le" ? v <= limit : how == "lt" ? v < limit : v >= limit; exit !ok }'
}
verdict() { if meets "$@"; then echo yes; else echo no; fi; }

# A CPU benchmark's time against one reference program.
#   cpu_row BENCH REFERENCE HOW LIMIT TARGET_TEXT LABEL
cpu_row() {
  local bench="$1" reference="$2" how="$3" limit="$4" target="$5" label="$6"
  chose "$bench" || return 0
  if ! was_timed "$bench"; then
    row "$label" failed "-" "-" "$target" "no (see above)"
    return 0
  fi
  local tarn_time reference_time
  tarn_time="$(printf '%.3f s' "${median[$bench/tarn]}")"
  if [ -z "${median[$bench/$reference]:-}" ]; then
    row "$label" "$tarn_time" "no $reference" "-" "$target" "-"
    return 0
  fi
  reference_time="$(printf '%.3f s %s' "${median[$bench/$reference]}" "$reference")"
  local value
  value="$(awk -v a="${median[$bench/tarn]}" -v b="${median[$bench/$reference]}" 'BEGIN { print a / b }')"
  row "$label" "$tarn_time" "$reference_time" "$(ratio "${median[$bench/tarn]}" "${median[$bench/$reference]}")x" \
    "$target" "$(verdict "$value" "$how" "$limit")"
}

# Tarn's guest instruction rate on a CPU benchmark: no reference, no target.
rate_row() {
  local bench="$1" label="$2"
  chose "$bench" || return 0
  if ! was_timed "$bench"; then
    row "$label" failed none "-" "-" "-"
  elif [ -z "${instructions[$bench]:-}" ]; then
    row "$label" "no count" none "-" "-" "-"
  else
    row "$label" "$(mips "${instructions[$bench]}" "${median[$bench/tarn]}") MIPS" none "-" "-" "-"
  fi
}

# A count of bench/host_counts.bash, against its target or, with HOW "-",
# none.
#   count_row BENCH FIGURE UNIT HOW LIMIT TARGET_TEXT LABEL
count_row() {
  local bench="$1" figure="$2" unit="$3" how="$4" limit="$5" target="$6" label="$7" missing="-"
  chose "$bench" || return 0
  [ "$how" = - ] || missing="no (see above)"
  if ! was_timed "$bench"; then
    row "$label" failed none "-" "$target" "$missing"
  elif [ -n "${count_state[$bench]:-}" ]; then
    # Counts left out on purpose or for want of valgrind missed no target.
    [ "${count_state[$bench]}" = refused ] || missing="-"
    row "$label" "${count_state[$bench]}" none "-" "$target" "$missing"
  else
    local value="${host_count[$bench/$figure]}" met="-"
    [ "$how" = - ] || met="$(verdict "$value" "$how" "$limit")"
    row "$label" "$value$unit" none "-" "$target" "$met"
  fi
}

# One of Tarn's own figures against its target.
#   own_row BENCH VALUE UNIT HOW LIMIT TARGET_TEXT LABEL
own_row() {
  local bench="$1" value="$2" unit="$3" how="$4" limit="$5" target="$6" label="$7"
  chose "$bench" || return 0
  if ! was_timed "$bench"; then
    row "$label" failed none "-" "$target" "no (see above)"
  else
    row "$label" "$value $unit" none "-" "$target" "$(verdict "$value" "$how" "$limit")"
  fi
}

summary() {
  local how="medians of $runs runs"
  chose startup && how="$how (start-up: $startup_runs runs)"
  chose memory && how="$how, peak memory the largest of $runs runs"
  echo "All figures: $how, $(nproc) cores, $(uname -m)"
  row figure measured reference ratio target met
  cpu_row integer native le 15 "15x or less" "integer benchmark: tarn time / native i386 time"
  cpu_row fpu native le 8 "8x or less" "x87 benchmark: tarn time / native i386 time"
  cpu_row fpu qemu-i386 lt 1 "under 1x (faster)" "x87 benchmark: tarn time / qemu-i386 time"
  cpu_row integer qemu-i386 le 4 "4x or less" "integer benchmark: tarn time / qemu-i386 time"
  rate_row integer "integer benchmark: tarn guest instruction rate"
  rate_row fpu "x87 benchmark: tarn guest instruction rate"
  count_row integer ir "" le 55 "55 or less" "integer benchmark: host instructions per guest instruction"
  count_row integer bi "" le 1.5 "1.5 or less" "integer benchmark: indirect jumps per guest instruction"
  count_row integer missed % - - "-" "integer benchmark: indirect jumps mispredicted"
  count_row fpu ir "" - - "-" "x87 benchmark: host instructions per guest instruction"
  count_row fpu bi "" - - "-" "x87 benchmark: indirect jumps per guest instruction"
  count_row fpu missed % - - "-" "x87 benchmark: indirect jumps mispredicted"
  own_row messages "${figure[messages]:-}" "/s" ge 200000 "200000/s or more" \
    "messages to a guest window procedure per second"
  own_row startup "${figure[startup]:-}" ms lt 20 "under 20 ms" \
    "start-up to the demo's first instruction (upper bound)"
  own_row memory "${figure[memory]:-}" MiB lt 16 "under 16 MiB" \
    "peak resident memory running the demo"
  if { chose integer || chose fpu; } && [ -n "$valgrind" ]; then
    echo "  (host instructions and indirect jumps: callgrind on tarn running the benchmarks"
    echo "   shortened to a twentieth, bench_short.exe and fpu_short.exe)"
  fi
  chose startup || return 0
  echo "  (start-up: the whole tarn process, its own start and exit included, for the demo"
  echo "   program with its DLLs and its entry made a return: an upper bound of the time to"
  echo "   the guest's first instruction)"
}
