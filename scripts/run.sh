#!/usr/bin/env bash
# Builds clastor.exe and starts it under Wine, in the run command's own Wine
# prefix (build/wineprefix, which the tests never use); a file named on the
# command line is opened.
#
# Without a display it shows and checks the program's main job instead, on a
# fresh start under a private X server (scripts/demo.sh); a file named is then
# not opened, and the script says so.
set -euo pipefail
source "$(dirname "$0")/common.sh"
export WINEPREFIX=$run_prefix
bash "$here/scripts/setup.sh"
configure_and_build clastor
exe=$build/cross/clastor.exe

# Wine takes Windows paths: a file argument that exists here is translated.
windows_args() {
  local a
  for a in "$@"; do
    if [ -e "$a" ]; then winepath -w "$a" 2>/dev/null || printf '%s\n' "$a"; else printf '%s\n' "$a"; fi
  done
}

# On a display without a window manager (a bare X server), Wine waits two
# seconds for one whenever a window with a caption goes away: every dialog
# closed, the Working dialog of a long Compute among them. There the
# program's windows are left unmanaged, as in the test sessions; a desktop's
# window manager keeps managing them.
leave_windows_unmanaged_without_wm() {
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 </dev/null || true
}

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "Preparing the Wine prefix in $WINEPREFIX (first run only)..."
    wineboot -i >/dev/null 2>&1 </dev/null || true
  fi
  give_prefix_fonts
  leave_windows_unmanaged_without_wm
  mapfile -t args < <(windows_args "$@")
  exec wine "$exe" ${args[@]+"${args[@]}"}
fi

if [ $# -gt 0 ]; then
  echo "No display is set: the demo below opens examples/cliff-and-talus.cla; $* is not opened." >&2
fi
exec bash "$here/scripts/demo.sh"
