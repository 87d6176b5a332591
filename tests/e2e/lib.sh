# Shared by the whole-program tests: a scratch working directory, the built
# reader started in it under the current X display, bounded waits for what it
# shows, and the reader killed at the end whatever happens.
#
# A test script sources this file after setting BINARY (the built quadrivo).
# Every wait polls every 50 ms and gives up after the seconds it is given.

set -euo pipefail

[ -n "${DISPLAY:-}" ] || { echo "needs an X display with a window manager (run under scripts/with-x)" >&2; exit 1; }
for tool in xdotool xclip; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/install-deps installs it)" >&2; exit 1; }
done

BINARY=$(realpath "$BINARY")
ROOT=$(mktemp -d)
WORK=$ROOT/work  # the reader's working directory
mkdir "$WORK"
READER_PID=""
WID=""
STATUS=""
READER_ENV=()  # NAME=VALUE settings for the reader's environment alone

fail() {
  echo "FAIL: $*" >&2
  # E2E_SCREENSHOT=file.png keeps a picture of the screen as the test failed.
  if [ -n "${E2E_SCREENSHOT:-}" ] && command -v import >/dev/null; then
    import -window root "$E2E_SCREENSHOT" 2>/dev/null || true
  fi
  if [ -s "$ROOT/stderr" ]; then
    echo "--- the reader's standard error:" >&2
    tail -n 20 "$ROOT/stderr" >&2
  fi
  exit 1
}

reader_gone() {
  [ -z "$READER_PID" ] && return 0
  ! kill -0 "$READER_PID" 2>/dev/null && return 0
  # A child that has ended but is not reaped yet still answers kill -0.
  [ "$(awk '{print $3}' "/proc/$READER_PID/stat" 2>/dev/null)" = Z ]
}

# Ends the reader, if it still runs.
stop_reader() {
  [ -n "$READER_PID" ] || return 0
  kill "$READER_PID" 2>/dev/null || true
  poll 2 reader_gone || kill -KILL "$READER_PID" 2>/dev/null || true
  wait "$READER_PID" 2>/dev/null || true
  READER_PID=""
}

cleanup() {
  stop_reader
  rm -rf "$ROOT"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

# poll SECONDS COMMAND...: runs COMMAND until it succeeds; 1 when time runs out.
poll() {
  local tries=$(($1 * 20))
  shift
  until "$@"; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || return 1
    sleep 0.05
  done
}

# copy_fixture DIR: the working directory becomes a copy of DIR.
copy_fixture() { cp -R "$1"/. "$WORK"/; }

find_main_window() {
  WID=$(xdotool search --onlyvisible --pid "$READER_PID" 2>/dev/null | head -n 1)
  [ -n "$WID" ]
}

is_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }

# Starts the reader in WORK and returns once its window has the focus, that is
# once the activation (and any restore of settings) has run. GTK criticals
# abort it, so they show as a crash.
# With READER_STDOUT=closed the reader starts with its standard output closed.
start_reader() {
  : >"$ROOT/stdout"
  : >"$ROOT/stderr"
  if [ "${READER_STDOUT:-}" = closed ]; then
    (cd "$WORK" && G_DEBUG=fatal-criticals exec env "${READER_ENV[@]}" "$BINARY" >&- 2>"$ROOT/stderr") &
  else
    (cd "$WORK" && G_DEBUG=fatal-criticals exec env "${READER_ENV[@]}" "$BINARY" >"$ROOT/stdout" 2>"$ROOT/stderr") &
  fi
  READER_PID=$!
  poll 10 find_main_window || fail "the reader showed no window"
  poll 5 is_active "$WID" || fail "the main window never took the focus"
}

# Waits for the reader to end by itself and sets STATUS to its exit status.
wait_exit() {
  poll 5 reader_gone || fail "the reader is still running"
  STATUS=0
  wait "$READER_PID" || STATUS=$?
  READER_PID=""
}

alive() { [ -n "$READER_PID" ] && ! reader_gone; }

keys() { xdotool key --delay 40 "$@"; }

caption() { xdotool getwindowname "$WID" 2>/dev/null; }
caption_is() { [ "$(caption)" = "$1" ]; }

wait_caption() {
  poll 5 caption_is "$1" || fail "caption: want '$1', got '$(caption)'"
}

# The main window's place and size as xdotool sees them: "x y w h". The place
# is the window's own, inside the window manager's frame.
geometry() {
  xdotool getwindowgeometry --shell "$WID" | awk -F= '{v[$1] = $2} END {print v["X"], v["Y"], v["WIDTH"], v["HEIGHT"]}'
}
geometry_is() { [ "$(geometry)" = "$1" ]; }

bells() { local n; n=$(tr -cd '\a' <"$ROOT/stdout" | wc -c); echo $((n)); }

# Files > Open > Matthew, the first book, through the access keys.
open_matthew() {
  keys alt+f o Return
  wait_caption "Quadrivo: esvnt_2016/40_matthew.txt"
}

# Files > Quit; the reader must end with status 0.
quit_reader() {
  keys alt+f q
  wait_exit
  [ "$STATUS" = 0 ] || fail "Files > Quit ended the reader with status $STATUS"
}

# The reader's visible windows other than the main one: its dialogs.
dialogs() { xdotool search --all --onlyvisible --pid "$READER_PID" 2>/dev/null | grep -vx "$WID" || true; }
has_dialog() { [ -n "$(dialogs)" ]; }
no_dialog() { [ -z "$(dialogs)" ]; }

find_dialog() {
  local d
  d=$(xdotool search --all --onlyvisible --pid "$READER_PID" --name '^Find text or reference$' 2>/dev/null | head -n 1)
  [ -n "$d" ] && is_active "$d"
}
no_find_dialog() { ! xdotool search --all --onlyvisible --pid "$READER_PID" --name '^Find text or reference$' >/dev/null 2>&1; }

# Edit > Find, typing TEXT (ASCII) over the entry's default, accepting with Return.
find_text() {
  keys alt+e f
  poll 5 find_dialog || fail "Edit > Find showed no input box"
  keys ctrl+a
  # ASCII only: xdotool types other characters through a key it remaps for
  # the moment, and a busy reader may still read that key with the old map.
  xdotool type --delay 40 "$1"
  keys Return
  poll 5 no_find_dialog || fail "the input box stayed open"
  # Keys sent before the window manager hands the focus back would be lost.
  poll 5 is_active "$WID" || fail "the main window did not get the focus back"
}

# A real double-click at X, Y of the main window.
double_click() { xdotool mousemove --window "$WID" "$1" "$2" click --repeat 2 --delay 80 1; }

clipboard() { timeout 2 xclip -selection clipboard -o -t UTF8_STRING 2>/dev/null; }
clipboard_is() { [ "$(clipboard; printf x)" = "$1x" ]; }  # the x keeps trailing line ends

# Parsing > Copy until the clipboard holds TEXT. The parsing item has no access
# key once it shows a parsing, so it is reached from the first menu with F10
# and three steps right. The double-click is handled once the reader is idle,
# so a first try can come before the item is shown; it is then tried again.
copy_parsing_expect() {
  local i
  for ((i = 0; i < 5; i++)); do
    keys F10 Right Right Right Down c
    poll 1 clipboard_is "$1" && return 0
    keys Escape Escape Escape
  done
  fail "Parsing > Copy: want '$1', got '$(clipboard)'"
}

# expect_file FILE TEXT: FILE holds exactly TEXT.
expect_file() {
  [ -f "$1" ] || fail "$1 does not exist"
  if ! printf '%s' "$2" | cmp -s - "$1"; then
    echo "--- $1, want (-) and got (+):" >&2
    diff <(printf '%s' "$2") "$1" >&2 || true
    fail "$1 differs"
  fi
}

# Makes start_reader run the reader as the user nobody when root runs the
# tests, so that file permissions count as they do for any user; ROOT opens
# to nobody. Another user runs the reader as themselves. Nobody runs a copy in
# ROOT: the build tree may lie under a directory only root may enter (a clone
# in /root, or in a mktemp -d folder).
as_not_root() {
  [ "$(id -u)" = 0 ] || return 0
  command -v setpriv >/dev/null || fail "setpriv is missing (util-linux)"
  local as_nobody=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  chmod 755 "$ROOT"
  cp "$BINARY" "$ROOT/quadrivo"
  chmod 755 "$ROOT/quadrivo"
  "${as_nobody[@]}" test -x "$ROOT/quadrivo" || fail "nobody cannot run $ROOT/quadrivo: the directories above it must be open to all"
  printf '#!/bin/sh\nexec %s "%s" "$@"\n' "${as_nobody[*]}" "$ROOT/quadrivo" >"$ROOT/as-nobody"
  chmod 755 "$ROOT/as-nobody"
  BINARY=$ROOT/as-nobody
}

# give_to_not_root FILE...: the files become the user's of as_not_root.
give_to_not_root() {
  if [ "$(id -u)" = 0 ]; then chown 65534:65534 "$@"; fi
}

# The reader's dialog titled "Quadrivo" (the error box), as BOX, once it has
# the focus.
find_box() {
  BOX=$(xdotool search --all --onlyvisible --pid "$READER_PID" --name '^Quadrivo$' 2>/dev/null | grep -vx "$WID" | head -n 1)
  [ -n "$BOX" ] && is_active "$BOX"
}
no_box() { ! xdotool search --all --onlyvisible --pid "$READER_PID" --name '^Quadrivo$' 2>/dev/null | grep -qvx "$WID"; }

primary() { timeout 2 xclip -selection primary -o 2>/dev/null; }
primary_is_box_text() { primary | grep -qx 'Press Abort to kill the program\.'; }

# expect_error_box MESSAGE: the error box shows MESSAGE, and OK closes it.
# Its text is read through its label, which Tab reaches with the whole text
# selected: the selection is then the PRIMARY one.
expect_error_box() {
  local want got i
  poll 5 find_box || fail "no error box came for '$1'"
  want=$(printf '%s.\n\nPress OK to ignore and risk data corruption.\nPress Abort to kill the program.' "$1")
  for ((i = 0; i < 4; i++)); do
    keys Tab
    poll 1 primary_is_box_text && break
  done
  got=$(primary)
  [ "$got" = "$want" ] || fail "error box: want '$want', got '$got'"
  keys Return
  poll 5 no_box || fail "the error box stayed open"
  poll 5 is_active "$WID" || fail "the main window did not get the focus back"
}

# The most memory the reader has held, in kB.
peak_memory_kb() { awk '/^VmHWM:/ {print $2}' "/proc/$READER_PID/status"; }

# matthew_settings WIDTH HEIGHT: the 16 lines Files > Quit writes with Matthew
# open at 200, 200 in the design's font, every caret at the start.
matthew_settings() {
  printf '%s\n' 200 200 "$1" "$2" "Noto Sans Light" 12 Mat negnt_1975/40_matthieu_neg.txt \
    esvnt_2016/40_matthew.txt sblgnt_2010/61-Mt.txt sblgnt_2010/61-Mt-APP.txt \
    sblgnt_2010/61-Mt-morphgnt.txt 0 0 0 0
}
