#!/usr/bin/env bash
# The program's main job, shown and checked without a display, as a first start
# in a Wine prefix of its own under a private Xvfb (the prefix is kept between
# demos, the program's own settings are cleared before each): it answers the
# first-start question about automatic updates (No), opens
# examples/cliff-and-talus.cla, runs Compute (the program's own Ctrl+T), saves
# the computed document under a new name, opens the end-point graph from the
# Graphs menu, takes a screenshot after each step and closes the program, which
# must then end with exit code 0. Each step is checked; the first one that did
# not happen is named (a crash as a crash) and the script exits non-zero.
#
# Expects clastor.exe built (scripts/run.sh builds it and then runs this when
# there is no display; scripts/test.sh runs this after the tests).
#
# Only the harness's own check (tests/harness/check_demo.sh) sets these, to see
# the demo refuse what it must: CLASTOR_DEMO_GRAPH_KEYS gives other keys for
# the graph step than the menu's Alt+R E (a window that is not the end-point
# graph), CLASTOR_DEMO_EXE another build of the program (one that ends badly).
set -euo pipefail
source "$(dirname "$0")/common.sh"
exe=${CLASTOR_DEMO_EXE:-$build/cross/clastor.exe}
[ -f "$exe" ] || { echo "demo.sh: $exe is not built" >&2; exit 1; }
unset DISPLAY

# A Wine prefix of the demo's own, which the tests never touch.
export WINEPREFIX=$build/demo-wineprefix
trap stop_session EXIT
start_xvfb
start_wine
# A first start for the program: none of its settings from an earlier demo
# (the answered update question, recent files, the folder it was in).
wine reg delete 'HKCU\Software\Brevantics' /f >/dev/null 2>&1 </dev/null || true
shots=${CLASTOR_SCREENSHOT_DIR:-$build}
mkdir -p "$shots"
computed=$shots/clastor-computed.png
graph=$shots/clastor-graph.png
saved=$shots/clastor-computed.cla
failed=$shots/clastor-failed.png
output=$shots/clastor-output.txt
rm -f "$computed" "$graph" "$saved" "$failed" "$output"

# The screen as it stands, for a step that did not happen.
shoot() { import -window root "$failed" 2>/dev/null || true; }
# How the program ended, from its exit code and what Wine printed.
ended_how() { # <exit code>
  if grep -qE 'Unhandled exception|Unhandled page fault|Unhandled stack overflow' "$output" 2>/dev/null; then
    echo "it crashed (exit code $1; Wine's report in $output)"
  elif [ "$1" -eq 3 ]; then
    echo "it ended with exit code 3, as abort() ends a program"
  elif [ "$1" -ne 0 ]; then
    echo "it ended with exit code $1"
  fi
  return 0
}
# Stops the demo: names the step that did not happen, with a screenshot of the
# screen (taken here unless the step took it before it ended anything), and
# how the program ended if it did.
fail() {
  [ -s "$failed" ] || shoot
  echo "demo: $1" >&2
  if [ -n "$(find_window '^Program Error$')" ]; then
    echo "demo: Wine's crash dialog (Program Error) shows: the program crashed" >&2
  elif [ -n "${app:-}" ] && ! kill -0 "$app" 2>/dev/null; then
    local rc=0
    wait "$app" 2>/dev/null || rc=$?
    local how; how=$(ended_how "$rc")
    echo "demo: the program had already ended: ${how:-it ended with exit code 0}" >&2
    app=
  fi
  echo "demo: the screen at that moment: $failed" >&2
  exit 1
}

# The first visible window whose title matches; empty when there is none.
find_window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true; }
# Waits up to $2 seconds (default 60) for a visible window whose title matches.
wait_window() {
  local w="" i
  for ((i = 0; i < ${2:-60} * 4; i++)); do
    w=$(find_window "$1")
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.25
  done
  return 1
}
# Waits up to $2 seconds (default 60) until no visible window has a matching title.
wait_gone() {
  local i
  for ((i = 0; i < ${2:-60} * 4; i++)); do
    [ -z "$(find_window "$1")" ] && return 0
    sleep 0.25
  done
  return 1
}
title() { xdotool getwindowname "$window" 2>/dev/null || true; }
# Keys go to the window that has the focus (there is no window manager here).
keys_to() {
  local target=$1; shift
  xdotool windowfocus --sync "$target" >/dev/null 2>&1 || true
  xdotool key --delay 150 "$@"
}

example=$(winepath -w "$here/examples/cliff-and-talus.cla" 2>/dev/null)
wine "$exe" "$example" >"$output" 2>&1 </dev/null &
app=$!

window=$(wait_window '^Clastor - ' 120) || fail "the Clastor main window did not appear"
case "$(title)" in
  *cliff-and-talus.cla*) ;;
  *) fail "the main window does not show examples/cliff-and-talus.cla (its title: $(title))" ;;
esac

# A first start asks once whether to check for updates automatically (a message
# box titled "Clastor"): No, since this demo has no network to check.
question=$(wait_window '^Clastor$' 60) || fail "the first start did not ask about automatic updates"
keys_to "$question" n
wait_gone '^Clastor$' 20 || fail "the question about automatic updates did not go away after No"
# The splash screen hides itself after two and a half seconds; a key pressed
# before that would only hide it.
sleep 3

# Compute: the rocks of the example are thrown, the view shows their paths.
keys_to "$window" ctrl+t
wait_window '^Calculating paths' 10 >/dev/null || true
wait_gone '^Calculating paths' 300 || fail "Compute did not finish within five minutes"
sleep 1
import -window root "$computed"

# File > Save As: the computed document, under a new name, proves the rocks were thrown.
keys_to "$window" alt+f a
dialog=$(wait_window '^Save As$' 20) || fail "File > Save As did not open its dialog"
xdotool windowfocus --sync "$dialog" >/dev/null 2>&1 || true
xdotool type --delay 20 "$(winepath -w "$saved")"
xdotool key Return
wait_gone '^Save As$' 20 || fail "the Save As dialog did not close"
for _ in $(seq 80); do [ -s "$saved" ] && break; sleep 0.25; done
[ -s "$saved" ] || fail "Save As wrote no file at $saved"
rocks=$(awk '/^\* Number of Rock Paths/ { getline; print $1 + 0; exit }' "$saved" | tr -d '\r')
[ "${rocks:-0}" -gt 0 ] || fail "the document saved after Compute holds no rock paths"

# Graphs > Endpoints: a graph window of where the rocks stopped. Its window is
# maximized in the frame, so the frame's title names it: the document and the
# graph's own title, not just any window other than the slope's (the report
# window, another graph).
graph_title="clastor-computed.cla:Horizontal Location of Rock End-points"
read -r -a graph_keys <<<"${CLASTOR_DEMO_GRAPH_KEYS:-alt+r e}"
keys_to "$window" "${graph_keys[@]}"
for _ in $(seq 40); do
  case "$(title)" in *"$graph_title"*) break ;; esac
  sleep 0.25
done
case "$(title)" in
  *"$graph_title"*) ;;
  *) fail "Graphs > Endpoints did not show the end-point graph (the frame's title: $(title))" ;;
esac
sleep 2
import -window root "$graph"

# Close the program: the document was saved, so nothing is asked. It must end,
# and with exit code 0; Wine's crash dialog ("Program Error") in its place is
# a crash.
keys_to "$window" alt+F4
if prompt=$(wait_window '^Clastor$' 3); then keys_to "$prompt" n; fi
crashed=
for _ in $(seq 80); do
  kill -0 "$app" 2>/dev/null || break
  [ -n "$(find_window '^Program Error$')" ] && { crashed=1; break; }
  sleep 0.25
done
if kill -0 "$app" 2>/dev/null; then
  # The screen with the program still up, before anything is ended.
  shoot
  still_open=$(find_window '^Clastor - ')
  wineserver -k >/dev/null 2>&1 || true
  wait "$app" 2>/dev/null || true
  app=
  [ -z "$crashed" ] || fail "the program crashed when it closed: Wine's crash dialog (Program Error) showed"
  [ -z "$still_open" ] || fail "the program did not close after Alt+F4"
  fail "the program's window closed after Alt+F4, but the program did not end"
fi
rc=0
wait "$app" 2>/dev/null || rc=$?
app=
how=$(ended_how "$rc")
[ -z "$how" ] || fail "the program's window closed after Alt+F4, but $how"

echo "No display was set, so Clastor ran under a private X server, as a first start"
echo "(its settings cleared): it opened examples/cliff-and-talus.cla, computed $rocks"
echo "rock paths, saved them and showed the end-point graph, then closed with exit code 0."
echo "  after Compute:         $computed"
echo "  the computed document: $saved"
echo "  the end-point graph:   $graph"
