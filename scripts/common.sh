# Shared by run.sh and test.sh: paths, the cross build, and a private Wine session.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${CLASTOR_BUILD:-$here/build}
# The run command's Wine prefix and the tests' are two: what the program keeps
# from a user's run (the folder it was in, recent files, answered questions)
# never changes where a test program works or what it finds.
run_prefix=$build/wineprefix
tests_prefix=$build/tests-wineprefix
export WINEPREFIX=$tests_prefix
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win64

# CLASTOR_JOBS caps the parallel jobs of the build and the tests (default: every core).
# Targets named as arguments are built alone; without any, everything is.
configure_and_build() {
  mkdir -p "$build"
  # A configure writes ctest's files only where it registers tests, and leaves
  # those of an earlier configure in place: removed first, ctest counts and
  # runs only what this configure registered.
  [ ! -d "$build/cross" ] || find "$build/cross" -name CTestTestfile.cmake -type f -delete
  cmake -S "$here" -B "$build/cross" -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-w64.cmake" \
        -DCLASTOR_THIRD_PARTY="${CLASTOR_THIRD_PARTY_DIR:-$build/third_party}/install" >"$build/configure.log" 2>&1 \
    || { cat "$build/configure.log"; return 1; }
  local rc=0
  local targets=()
  [ $# -eq 0 ] || targets=(--target "$@")
  cmake --build "$build/cross" -j"${CLASTOR_JOBS:-$(nproc)}" ${targets[@]+"${targets[@]}"} >"$build/build.log" 2>&1 || rc=$?
  grep -vE '^\[ *[0-9]+%\] |^-- |^gmake' "$build/build.log" || true
  [ "$rc" -eq 0 ] || { echo "The build failed (log: $build/build.log)."; return 1; }
}

# A private X server for machines without a display (tests and CI always use one).
# Xvfb picks a free display number itself and writes it to fd 3 once it accepts
# connections, so builds side by side never share a display.
start_xvfb() {
  local numfile; numfile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$numfile" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    if [ -s "$numfile" ]; then
      export DISPLAY=:$(tr -d '[:space:]' <"$numfile")
      rm -f "$numfile"
      return 0
    fi
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  rm -f "$numfile"
  echo "could not start Xvfb" >&2; return 1
}

# One wineserver for the whole session, so each test program starts quickly:
# without it every program starts a server of its own (seconds each), and one
# that starts while the last one's server is going away fails to start.
start_wine() {
  [ -f "$WINEPREFIX/system.reg" ] || echo "Preparing the Wine prefix in $WINEPREFIX (first run only)..."
  # The server works in the prefix's folder: on a fresh one it must exist
  # first. It goes into the background itself; exit code 2 says a server
  # already runs for the prefix.
  mkdir -p "$WINEPREFIX"
  # Every process of the session carries this mark in its environment, Wine's
  # own services too: stop_session finds by it what the server did not end.
  export CLASTOR_WINE_SESSION="$WINEPREFIX $$ $(date +%s%N)"
  local said rc=0
  said=$(mktemp)
  wineserver -p >"$said" 2>&1 </dev/null || rc=$?
  if [ "$rc" -ne 0 ] && [ "$rc" -ne 2 ]; then
    echo "could not start a wineserver for $WINEPREFIX (exit code $rc): $(cat "$said")" >&2
    rm -f "$said"; return 1
  fi
  rm -f "$said"
  wineserver_started=1
  # Start Wine's own services here, with their output away from ours: a service
  # started by the first test would inherit ctest's pipe and keep it open.
  wineboot -i >/dev/null 2>&1 </dev/null || true
  # The server must still be there: a second one cannot start beside it.
  rc=0
  wineserver -p >/dev/null 2>&1 </dev/null || rc=$?
  if [ "$rc" -ne 2 ]; then
    echo "the persistent wineserver for $WINEPREFIX was gone after wineboot" >&2
    return 1
  fi
  # A private X server has no window manager: let Wine draw captions and borders,
  # so that screenshots show windows as a user sees them.
  if [ ! -f "$WINEPREFIX/.clastor-prepared" ]; then
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1 </dev/null || true
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 </dev/null || true
    give_prefix_fonts
    touch "$WINEPREFIX/.clastor-prepared"
  fi
}

# A test program that crashes ends at once, with the exception's code and
# Wine's line that names the crash, instead of waiting for a debugger: Wine's
# debugger started for a stack overflow leaves the process running for ever.
end_crashes_at_once() {
  wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /d '' /f \
    >/dev/null 2>&1 </dev/null || { echo "could not keep Wine's debugger from starting in $WINEPREFIX" >&2; return 1; }
}

# Wine here does not find its own TrueType fonts (Marlett draws the caption
# buttons and check marks): every prefix the program runs in gets a copy.
give_prefix_fonts() {
  mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
  cp -n /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
}

# A PDF printer for the printing tests: CUPS with a cups-pdf queue of this
# build tree's own (CLASTOR_PRINTER), writing into $build/printed
# (CLASTOR_PRINT_DIR), emptied first. Wine takes its printers from CUPS; the tests make the
# queue their default printer. CUPS is a system service: started here when it
# is not running, and left running, since other sessions may print through it.
# Without CUPS the printing tests skip themselves.
start_printer() {
  command -v cupsd >/dev/null 2>&1 && command -v lpadmin >/dev/null 2>&1 || return 0
  [ -f /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd ] || return 0
  local queue
  queue="ClastorPDF_$(printf %s "$build" | md5sum | cut -c1-8)"
  # lpstat -r exits 0 either way: read what it says.
  if ! lpstat -r 2>/dev/null | grep -q "is running"; then
    # Not the test run's: it stays when the run has ended.
    env -u CLASTOR_TEST_RUN cupsd >/dev/null 2>&1 </dev/null || return 0
    for _ in $(seq 100); do lpstat -r 2>/dev/null | grep -q "is running" && break; sleep 0.1; done
  fi
  # Each run's pages only: what an earlier run printed is removed, so that
  # the folder shows what this run printed.
  mkdir -p "$build/printed"
  find "$build/printed" -mindepth 1 -delete
  # The queue's device names its own cups-pdf configuration (the output folder).
  printf 'Out %s\nLabel 0\n' "$build/printed" > "/etc/cups/cups-pdf-$queue.conf" 2>/dev/null || return 0
  lpadmin -p "$queue" -v "cups-pdf:/$queue" -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd -E >/dev/null 2>&1 || return 0
  # PRINTER makes it the default printer of every Wine process of the run.
  # Without a default in CUPS, Wine makes the first queue CUPS lists the
  # default at each start, whatever the prefix says; on a machine with several
  # build trees that may be another tree's, and a test would print into that
  # tree's folder and wait in vain for the page in its own.
  export CLASTOR_PRINTER=$queue CLASTOR_PRINT_DIR=$build/printed PRINTER=$queue
  # The same printer once more with unprintable strips on A4 and US Letter (a
  # quarter inch at the sides, half an inch at the top and the bottom), as
  # many real printers have (CLASTOR_STRIPS_PRINTER).
  sed -e 's|^\*ImageableArea A4/A4: .*|*ImageableArea A4/A4: "18 36 577 806"|' \
      -e 's|^\*ImageableArea Letter/US Letter: .*|*ImageableArea Letter/US Letter: "18 36 594 756"|' \
      /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd >"$build/strips.ppd" || return 0
  lpadmin -p "${queue}_strips" -v "cups-pdf:/$queue" -P "$build/strips.ppd" -E >/dev/null 2>&1 || return 0
  export CLASTOR_STRIPS_PRINTER=${queue}_strips
}

# The processes whose environment holds the line NAME=VALUE, one pid a line:
# a run's or a session's own, whatever their parent. Read with the shell's
# builtins alone, so that nothing started to look carries the mark itself;
# a command started by the caller while this looks would (a pipe into grep).
# The shell that asks is never among them.
processes_marked() { # <NAME=VALUE>
  local p vars all IFS=$'\n'
  for p in /proc/[0-9]*; do
    [ "${p#/proc/}" != "$$" ] || continue
    { mapfile -d '' -t vars <"$p/environ"; } 2>/dev/null || continue
    all=$'\n'"${vars[*]}"$'\n'
    [[ "$all" == *$'\n'"$1"$'\n'* ]] && printf '%s\n' "${p#/proc/}"
  done
  return 0
}

# The server's -k ends only the processes it knows by their Unix pid, which a
# process tells it once it has started: one that a service was starting just
# then (winedevice.exe, right after wineboot) outlives the server, blocked for
# ever in its first exchange with it. Once the server is gone, whatever still
# carries the session's mark is such a process, and is ended here.
stop_session() {
  if [ -n "${wineserver_started:-}" ]; then
    wineserver -k >/dev/null 2>&1 || true
    wineserver -w >/dev/null 2>&1 || true
    # Until two looks in a row find none: a service's process forks twice on
    # its way to start.
    local left quiet=0 _
    for _ in $(seq 100); do
      left=$(processes_marked "CLASTOR_WINE_SESSION=${CLASTOR_WINE_SESSION:-}")
      if [ -z "$left" ]; then
        quiet=$((quiet + 1))
        [ "$quiet" -lt 2 ] || break
      else
        quiet=0
        # shellcheck disable=SC2086
        kill -KILL $left 2>/dev/null || true
      fi
      sleep 0.1
    done
    wineserver_started=
    unset CLASTOR_WINE_SESSION
  fi
  [ -n "${xvfb_pid:-}" ] && { kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; xvfb_pid=; }
  return 0
}
