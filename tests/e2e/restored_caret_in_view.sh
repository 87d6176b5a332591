#!/usr/bin/env bash
# A caret restored from quadrivo.ini into a Greek pane of 4,000 lines is on
# screen at the size the window is restored to. The pane text is made here:
# every word of line n (from 0) ends in n in four digits, so any piece of a
# line copied from the pane says where it stands; the lines wrap, more so in
# a narrow pane. No line holds a verse reference, so that a double-click in
# the Greek pane parses nothing.
#
# What the pane shows is read from outside: a triple-click selects the shown
# line under the pointer and Ctrl+C copies it, once just above the pane's
# bottom edge and once just below its top edge. The caret's line must lie
# between the two. The bottom is read first: the caret line stands at the
# bottom edge, and a click on a line cut by the top edge may scroll it in.
#   restored_caret_in_view.sh QUADRIVO
BINARY=$1
. "$(dirname "$0")/lib.sh"

CARET=50000
# Short words, so that even the narrowest pane here breaks lines between words.
words=(ὁ ἐν ἀρχῇ ἦν πρὸς τὸν θεόν)
word_chars=(1 2 4 2 4 3 4)  # characters, not bytes
text=""
caret_line=-1
chars=0
for ((n = 0; n < 4000; n++)); do
  printf -v number '%04d' "$n"
  line=""
  length=0
  for ((w = 0; w <= (n * 7) % 6 + 1; w++)); do
    i=$(((n + w) % 7))
    line+="${words[i]}$number "
    length=$((length + word_chars[i] + 5))
  done
  text+="$line"$'\n'
  chars=$((chars + length + 1))
  [ "$caret_line" -lt 0 ] && [ "$chars" -gt "$CARET" ] && caret_line=$n
done
printf '%s' "$text" >"$WORK/greek.txt"
: >"$WORK/morph.txt"
echo "1 λόγος word" >"$WORK/glossary.txt"

# restore WIDTH HEIGHT: the reader restored into that size, carets of the
# French and Greek panes at CARET, 16-point type.
restore() {
  printf '%s\n' 200 200 "$1" "$2" "Noto Sans Light" 16 Mat greek.txt greek.txt greek.txt greek.txt morph.txt \
    "$CARET" 0 "$CARET" 0 >"$WORK/quadrivo.ini"
  start_reader
  wait_caption "Quadrivo: greek.txt"
  poll 5 size_is "$1" "$2" || fail "restored size: want $1 x $2, got $(geometry)"
}
size_is() { [ "$(geometry | cut -d' ' -f3-)" = "$1 $2" ]; }

copied_line() { clipboard | grep -qE '[0-9]{4}'; }

# line_at X Y: LINE becomes the number of the pane line at X, Y of the window.
line_at() {
  printf 'none' | xclip -selection clipboard  # until the reader takes the clipboard
  xdotool mousemove --window "$WID" "$1" "$2" click --repeat 3 --delay 60 1
  keys ctrl+c
  poll 3 copied_line || fail "no pane line was copied at $1, $2 (clipboard: '$(clipboard)')"
  LINE=$(clipboard | grep -oE '[0-9]{4}' | head -n 1)
  LINE=$((10#$LINE))
}

# in_view WIDTH HEIGHT: whether both carets are on screen. The menu bar is
# under 45 pixels high and over 20, so y = 45 is inside the panes and
# y = HEIGHT - 34 within 14 pixels above their bottom (they end 50 pixels
# below the window's height, counted from the menu bar's bottom).
in_view() {
  local width=$1 height=$2 pane_width pane left top bottom
  pane_width=$(((width + 2) / 4 - 13))  # the sizes used here are not halfway cases
  for pane in 1 3; do
    left=$((10 + (pane - 1) * (pane_width + 10) + 20))
    line_at "$left" $((height - 34))
    bottom=$LINE
    line_at "$left" 45
    top=$LINE
    echo "  $width x $height, pane $pane: lines $top to $bottom on screen, caret on line $caret_line"
    [ "$top" -le "$caret_line" ] && [ "$caret_line" -le "$bottom" ] || return 1
  done
}

for size in "900 500" "700 599" "1500 700"; do
  read -r width height <<<"$size"
  # A reading that came before the panes had settled is taken again in a new
  # run, a little later each time.
  ok=0
  for settle in 0.3 1 3; do
    restore "$width" "$height"
    sleep "$settle"
    if in_view "$width" "$height"; then ok=1; fi
    kill "$READER_PID"
    wait_exit
    [ "$ok" = 1 ] && break
  done
  [ "$ok" = 1 ] || fail "at $width x $height a restored caret is off screen"
done
echo "ok"
