# The figures of bench/run that are Tarn's alone, with no native run to
# compare: messages to a guest window procedure per second, start-up of the
# demo program and peak resident memory of the demo run. Sourced by
# bench/run, whose settings, results and helpers these functions use; each
# measure_NAME checks that the work was done before it times anything and
# returns non-zero when it cannot give its figure, and report_NAME prints
# what it found.

# The messages one run of bench/messages.exe sends, from its own source.
message_count="$(sed -n 's/^#define MESSAGE_COUNT \([0-9][0-9]*\)$/\1/p' bench/messages.c | head -n 1)"

# What bench/messages.c's exit statuses mean.
declare -A message_outcome=(
  [100]="every message arrived and was answered"
  [101]="messages were lost: the procedure saw fewer or more than were sent"
  [102]="a message's wParam arrived changed"
  [103]="the window was not created"
  [104]="a procedure's result did not reach the sender"
  [250]="tarn stopped on a CPU exception"
  [251]="the guest halted"
  [252]="the guest did not end"
)

# The DLLs the demo program imports, each of which the start-up run must load.
demo_dlls=(kernel32.dll user32.dll gdi32.dll)

# Results of the figures.
declare -A figure

measure_messages() {
  if [ -z "$message_count" ] || [ "$message_count" -eq 0 ]; then
    echo "bench: messages: bench/messages.c defines no MESSAGE_COUNT, so the rate cannot be worked out" >&2
    return 1
  fi
  local variant program count
  for variant in messages_none messages; do
    program="$build/bench/$variant.exe"
    echo "bench: messages: checking $tarn $program"
    check_run messages "$variant" "$work/messages.$variant.err" \
      env TARN_COUNT_INSTRUCTIONS=1 "$tarn" "$program" || return 1
    if [ "$last_status" -ne 100 ]; then
      echo "bench: messages: $variant.exe ended with status $last_status" \
        "(${message_outcome[$last_status]:-not a status of the program}), not 100" >&2
      show_errors "$work/messages.$variant.err"
      return 1
    fi
    count="$(sed -n 's/^tarn: \([0-9][0-9]*\) guest instructions$/\1/p' "$work/messages.$variant.err" | tail -n 1)"
    instructions[$variant]="$count"
  done

  echo "bench: messages: timing $runs runs of $message_count messages and $runs runs of none"
  time_programs messages "$runs" 1 \
    none 100 "$tarn $build/bench/messages_none.exe" \
    sent 100 "$tarn $build/bench/messages.exe" || return 1

  # Start-up, window creation and exit are in both runs; the difference is
  # the messages alone.
  local sent="${median[messages/sent]}" none="${median[messages/none]}"
  if ! awk -v a="$sent" -v b="$none" 'BEGIN { exit !(a > b) }'; then
    echo "bench: messages: $message_count messages took no longer than none ($sent s against $none s)" >&2
    return 1
  fi
  figure[messages]="$(awk -v n="$message_count" -v a="$sent" -v b="$none" 'BEGIN { printf "%.0f", n / (a - b) }')"
  figure[messages_instructions]=""
  if [ -n "${instructions[messages]}" ] && [ -n "${instructions[messages_none]}" ]; then
    figure[messages_instructions]="$(awk -v a="${instructions[messages]}" -v b="${instructions[messages_none]}" \
      -v n="$message_count" 'BEGIN { printf "%.1f", (a - b) / n }')"
  fi
  return 0
}

report_messages() {
  echo
  echo "Messages to a guest window procedure (bench/messages.c): median of $runs runs"
  printf '  %-22s %10.3f s\n' "$message_count messages" "${median[messages/sent]}"
  printf '  %-22s %10.3f s\n' "no messages" "${median[messages/none]}"
  echo
  echo "  rate              ${figure[messages]} messages per second (SendMessageW to a nested run and back)"
  [ -z "${figure[messages_instructions]}" ] ||
    echo "  guest work        ${figure[messages_instructions]} guest instructions per message (sender loop and procedure)"
}

measure_startup() {
  local program="$build/bench/sketch_at_entry.exe" err="$work/startup.err" dll
  echo "bench: startup: checking $tarn $program"
  check_run startup demo "$err" env TARN_COUNT_INSTRUCTIONS=1 "$tarn" "$program" || return 1
  # The copy's entry is RET 16: the run must load every DLL, bind every
  # import, execute that one instruction and return 0 from the entry.
  local fault=""
  [ "$last_status" -eq 0 ] || fault="it ended with status $last_status, not 0"
  for dll in "${demo_dlls[@]}"; do
    grep -q "^sketch_at_entry.exe - load dll - $dll\$" "$err" || fault="${fault:-it did not load $dll}"
  done
  grep -q "can't find proc" "$err" && fault="${fault:-an import was not bound}"
  grep -q '^tarn: 1 guest instructions$' "$err" || fault="${fault:-it did not end after its first instruction}"
  if [ -n "$fault" ]; then
    echo "bench: startup: the demo program stopped at its entry did not start as it should: $fault" >&2
    show_errors "$err"
    return 1
  fi
  echo "bench: startup: timing $startup_runs runs"
  time_programs startup "$startup_runs" 10 demo 0 "$tarn $program" || return 1
  figure[startup]="$(awk -v t="${median[startup/demo]}" 'BEGIN { printf "%.2f", t * 1000 }')"
}

report_startup() {
  echo
  echo "Start-up of the demo program and its DLLs (sketch.exe, its entry made RET 16): median of $startup_runs runs"
  echo "  whole process     ${figure[startup]} ms (tarn's own start, loading and binding, one guest instruction, exit)"
}

measure_memory() {
  if [ -z "$gnu_time" ]; then
    echo "bench: memory: GNU time (/usr/bin/time, Debian package time) is needed for the peak resident memory" >&2
    return 1
  fi
  local root folder run peak peaks=()
  root="$(pwd)"
  folder="$(cd "$build" && pwd)"
  echo "bench: memory: $runs demo runs as scripts/demo runs it, under $gnu_time"
  for ((run = 1; run <= runs; run++)); do
    # Its own folder each time, where the script's screenshot lands.
    mkdir -p "$work/demo.$run"
    (cd "$work/demo.$run" && TARN_WINDOWS_DIR="$folder/windows" TARN_INPUT="$root/examples/demo.script" \
      timeout "$limit" "$gnu_time" -f 'peak %M' -o "$work/demo.$run.rss" \
      "$folder/tarn" "$folder/examples/sketch.exe") >/dev/null 2>"$work/demo.$run.err"
    last_status=$?
    if [ "$last_status" -ne 0 ] || [ ! -s "$work/demo.$run/sketch.png" ]; then
      local why="status $last_status"
      [ "$last_status" -ne 124 ] || why="$why (stopped after $limit s, BENCH_TIMEOUT, unless that is its own status)"
      [ -s "$work/demo.$run/sketch.png" ] || why="$why and no screenshot"
      echo "bench: memory: the demo run ended with $why" >&2
      show_errors "$work/demo.$run.err"
      return 1
    fi
    peak="$(sed -n 's/^peak \([0-9][0-9]*\)$/\1/p' "$work/demo.$run.rss" | tail -n 1)"
    if [ -z "$peak" ]; then
      echo "bench: memory: $gnu_time gave no peak resident size" >&2
      return 1
    fi
    peaks+=("$peak")
  done
  # The largest of the runs: a peak is a bound, not an average.
  figure[memory_kib]="$(printf '%s\n' "${peaks[@]}" | sort -n | tail -n 1)"
  figure[memory_low_kib]="$(printf '%s\n' "${peaks[@]}" | sort -n | head -n 1)"
  figure[memory]="$(awk -v k="${figure[memory_kib]}" 'BEGIN { printf "%.1f", k / 1024 }')"
}

report_memory() {
  echo
  echo "Peak resident memory of the demo run (examples/sketch.c with examples/demo.script): $runs runs"
  echo "  largest peak      ${figure[memory]} MiB (${figure[memory_kib]} KiB; smallest ${figure[memory_low_kib]} KiB)"
}
