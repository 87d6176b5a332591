#!/usr/bin/env bash
# A window restored at 40 x 599 lays its panes out 0 wide: none of them is
# drawn, not even as a pixel-wide line. Widened to 54 they are 1 wide and
# drawn; narrowed to 40 again they are gone again. What the window shows is
# read from the X server (window_colours): below the menu bar, a window that
# draws no pane is one colour.
#   zero_size_panes.sh QUADRIVO WINDOW_COLOURS FIXTURE   (FIXTURE: tests/fixtures/book)
BINARY=$1
COLOURS=$(realpath "$2")
FIXTURE=$(realpath "$3")
. "$(dirname "$0")/lib.sh"

copy_fixture "$FIXTURE"
printf '%s\n' 200 200 40 599 "Noto Sans Light" 12 Mat negnt_1975/40_matthieu_neg.txt esvnt_2016/40_matthew.txt \
  sblgnt_2010/61-Mt.txt sblgnt_2010/61-Mt-APP.txt sblgnt_2010/61-Mt-morphgnt.txt 0 0 0 0 >"$WORK/quadrivo.ini"

size_is() { [ "$(geometry | cut -d' ' -f3-)" = "$1 $2" ]; }
# The colours of the pane area, from the left edge to the window's right edge,
# from below the menu bar (under 60 pixels high) to above the panes' bottom
# (549 pixels below the menu bar).
colours() { "$COLOURS" "$WID" 0 60 "$1" 440; }
one_colour() { [ "$(colours "$1")" = 1 ]; }
several_colours() { [ "$(colours "$1")" -gt 1 ]; }

resize() {
  xdotool windowsize "$WID" "$1" "$2"
  poll 5 size_is "$1" "$2" || fail "resize to $1 x $2: the window is $(geometry)"
}

start_reader
wait_caption "Quadrivo: esvnt_2016/40_matthew.txt"
poll 5 size_is 40 599 || fail "restored size: want 40 x 599, got $(geometry)"
poll 5 one_colour 40 || fail "at 40 x 599 the window draws $(colours 40) colours where no pane should be"
resize 54 599
poll 5 several_colours 54 || fail "at 54 x 599 the panes, 1 pixel wide, are not drawn"
resize 40 599
poll 5 one_colour 40 || fail "back at 40 x 599 the window still draws $(colours 40) colours"
alive || fail "the reader ended"
echo "ok"
