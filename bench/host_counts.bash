# The host's work per guest instruction on the CPU benchmarks: callgrind
# counts the host instructions and indirect jumps Tarn executes on the
# shortened build of a benchmark, and a run of that build without valgrind
# gives the guest instructions. Counts hold still where the times of a
# shared machine move, so a change to the interpreter shows in them at
# once. Sourced by bench/run, whose settings, results and helpers these
# functions use; count_host runs after the benchmark was timed.

valgrind=""
if [ "$counts" -eq 0 ]; then
  :
elif command -v valgrind >/dev/null 2>&1; then
  valgrind="$(command -v valgrind)"
elif chose integer || chose fpu; then
  notes+=("valgrind is not installed (scripts/setup --bench installs it): no host instruction counts")
fi

# Results by benchmark: host_count[bench/ir], [bench/bi] (per guest
# instruction) and [bench/missed] (the share of indirect jumps mispredicted,
# in per cent), or count_state[bench], a word for the summary when there
# are none, with count_why[bench] saying why in the benchmark's own table.
declare -A host_count count_state count_why

# Callgrind runs tarn some sixty times slower than it runs alone.
callgrind_slowdown=60

count_host() {
  local bench="$1" program="${short[$1]}" err="$work/$1.short.err" out="$work/$1.callgrind"
  count_state[$bench]=""
  count_why[$bench]=""
  if [ "$counts" -eq 0 ]; then
    count_state[$bench]=skipped
    count_why[$bench]="skipped (BENCH_COUNTS=0)"
    return 0
  fi
  if [ -z "$valgrind" ]; then
    count_state[$bench]="no valgrind"
    count_why[$bench]="none: valgrind is not installed"
    return 0
  fi

  # The status is the checksum: the counted run must have done this work.
  local started guest expected
  started=$(date +%s%N)
  check_run "$bench" "tarn (shortened)" "$err" env TARN_COUNT_INSTRUCTIONS=1 "$tarn" "$program" ||
    { count_failed "$bench" "the shortened run hung"; return 1; }
  expected=$last_status
  guest="$(sed -n 's/^tarn: \([0-9][0-9]*\) guest instructions$/\1/p' "$err" | tail -n 1)"
  if [ -z "$guest" ] || [ "$guest" -eq 0 ]; then
    show_errors "$err"
    count_failed "$bench" "tarn reported no guest instruction count for $program"
    return 1
  fi
  local seconds=$((($(date +%s%N) - started) * callgrind_slowdown / 1000000000 + 1))
  echo "bench: $bench: counting host instructions under callgrind: $tarn $program, about $seconds s"
  check_run "$bench" "tarn under callgrind" "$err" \
    "$valgrind" --tool=callgrind --branch-sim=yes --callgrind-out-file="$out" "$tarn" "$program" ||
    { count_failed "$bench" "the run under callgrind hung"; return 1; }
  if [ "$last_status" -ne "$expected" ]; then
    show_errors "$err"
    count_failed "$bench" "under callgrind tarn ended with status $last_status, not $expected as without it"
    return 1
  fi

  # The events line names the columns of the summary line.
  local figures
  figures="$(awk -v guest="$guest" '
    /^events:/ { for (i = 2; i <= NF; i++) column[$i] = i }
    /^summary:/ { for (i = 2; i <= NF; i++) total[i] = $i; summed = 1 }
    END {
      if (!summed || !column["Ir"] || !column["Bi"] || !column["Bim"]) exit 1
      ir = total[column["Ir"]]; bi = total[column["Bi"]]; bim = total[column["Bim"]]
      printf "%.1f %.2f %.1f %.0f %.0f\n", ir / guest, bi / guest, bi ? 100 * bim / bi : 0, ir, bi
    }' "$out" 2>/dev/null)"
  if [ -z "$figures" ]; then
    count_failed "$bench" "callgrind wrote no summary of Ir, Bi and Bim to its output file"
    return 1
  fi
  local ir bi missed host_ir host_bi
  read -r ir bi missed host_ir host_bi <<<"$figures"
  host_count[$bench/ir]="$ir"
  host_count[$bench/bi]="$bi"
  host_count[$bench/missed]="$missed"
  host_count[$bench/host_ir]="$host_ir"
  host_count[$bench/host_bi]="$host_bi"
  host_count[$bench/guest]="$guest"
  return 0
}

# count_failed BENCH WHY: says why there are no counts and keeps it for the
# tables; bench/run fails at the end for them as for a benchmark it could
# not time.
uncounted=()
count_failed() {
  echo "bench: $1: host counts refused: $2" >&2
  uncounted+=("$1")
  count_state[$1]=refused
  count_why[$1]="refused: $2"
}

# The benchmark's own lines, after its guest instruction rate.
report_counts() {
  local bench="$1"
  if [ -n "${count_state[$bench]:-}" ]; then
    echo "  host counts       ${count_why[$bench]}"
    return 0
  fi
  echo "  host work         ${host_count[$bench/ir]} host instructions per guest instruction"
  echo "  indirect jumps    ${host_count[$bench/bi]} per guest instruction, ${host_count[$bench/missed]}% of them mispredicted"
  echo "  counted           by callgrind on ${short[$bench]}: ${host_count[$bench/host_ir]} host instructions,"
  echo "                    ${host_count[$bench/host_bi]} indirect jumps, ${host_count[$bench/guest]} guest instructions"
}
