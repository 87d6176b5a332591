#!/usr/bin/env bash
# Message boxes whose text holds a word far wider than the screen: the error
# box for a reference that quotes thousands of letters, and Parsing > Codes on
# a table with a line of 65,000 letters. Each box opens on the screen with its
# OK button, no window of the reader is larger than the screen, OK closes the
# box and the reader carries on.
#   boxes_fit_screen.sh QUADRIVO FIXTURE   (FIXTURE: tests/fixtures/e2e-book)
BINARY=$1
FIXTURE=$(realpath "$2")
. "$(dirname "$0")/lib.sh"

read -r screen_width screen_height <<<"$(xdotool getdisplaygeometry)"
letters() { head -c "$1" /dev/zero | tr '\0' x; }

# window_area WINDOW: "x y width height" of the window on the screen, its
# frame left out (xdotool's place counts the frame twice).
window_area() {
  xwininfo -id "$1" | awk -F: '/Absolute upper-left X/ {x = $2} /Absolute upper-left Y/ {y = $2}
    /^ *Width:/ {w = $2} /^ *Height:/ {h = $2} END {print x + 0, y + 0, w + 0, h + 0}'
}

# on_screen WINDOW: the window lies within the screen.
on_screen() {
  local x y w h
  read -r x y w h <<<"$(window_area "$1")"
  [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le "$screen_width" ] && [ $((y + h)) -le "$screen_height" ]
}

# no_window_too_large: none of the reader's windows is wider or taller than the screen.
no_window_too_large() {
  local window x y w h
  for window in $(xdotool search --all --onlyvisible --pid "$READER_PID" 2>/dev/null); do
    read -r x y w h <<<"$(window_area "$window")"
    if [ "$w" -gt "$screen_width" ] || [ "$h" -gt "$screen_height" ]; then
      fail "a window of ${w}x$h on a screen of ${screen_width}x$screen_height"
    fi
  done
}

# find_titled TITLE: the reader's box of that title, as BOX, once it has the focus.
find_titled() {
  BOX=$(xdotool search --all --onlyvisible --pid "$READER_PID" --name "^$1\$" 2>/dev/null | grep -vx "$WID" | head -n 1)
  [ -n "$BOX" ] && is_active "$BOX"
}

primary_is() { [ "$(timeout 2 xclip -selection primary -o -t UTF8_STRING 2>/dev/null; printf x)" = "$1x" ]; }

# expect_box_fits WHAT TITLE TEXT: the box comes and has the focus, lies on
# the screen, shows TEXT, and Return (its default, OK) closes it. The text is
# read back from the selection: Tab gives the focus to the label, which
# selects all of it, or to the scrolled text, in which Ctrl+A does.
expect_box_fits() {
  local box i
  poll 10 find_titled "$2" || { alive || fail "$1: the reader ended"; fail "$1: no box came"; }
  box=$BOX
  alive || fail "$1: the reader ended"
  no_window_too_large
  on_screen "$box" || fail "$1: the box lies off the screen: $(window_area "$box")"
  for ((i = 0; i < 4; i++)); do
    keys Tab ctrl+a
    poll 1 primary_is "$3" && break
  done
  primary_is "$3" || fail "$1: the box does not show its text whole"
  keys Return
  poll 5 no_dialog || fail "$1: the box stayed open"
  poll 5 is_active "$WID" || fail "$1: the main window did not get the focus back"
  alive || fail "$1: the reader ended"
}

# The error box: the reference before the double-clicked word runs on, with
# no blank, over the lines of the word's block (see parsing_copy.sh) and a
# word of N letters, and its conversion error quotes it all.
for n in 1000 20000; do
  rm -rf "$WORK" && mkdir "$WORK"
  copy_fixture "$FIXTURE"
  {
    printf 'Mat 1:1\n'
    for _ in 1 2 3 4 5 6 7 8; do printf 'Βίβλος\n'; done
    letters "$n"
    printf ' Βίβλος\n'
  } >"$WORK/sblgnt_2010/61-Mt.txt"
  start_reader
  open_matthew
  double_click 596 100
  expect_box_fits "an error quoting $n letters" Quadrivo "$(printf '"1%s\n%s" is an invalid integer.\n\n%s\n%s' \
    "$(printf '\nΒίβλος%.0s' 1 2 3 4 5 6 7 8)" "$(letters "$n")" \
    "Press OK to ignore and risk data corruption." "Press Abort to kill the program.")"
  quit_reader
done

# Parsing > Codes, reached after a word of 1:1 is parsed. The parsing item has
# no access key; the double-click is handled once the reader is idle, so a
# first try can come before the item is shown.
rm -rf "$WORK" && mkdir "$WORK"
copy_fixture "$FIXTURE"
{
  printf 'N- noun\n'
  letters 65000
  printf '\nV- verb\n'
} >"$WORK/sblgnt_2010/morphology.txt"
start_reader
open_matthew
double_click 596 100
for ((i = 0; i < 5; i++)); do
  keys F10 Right Right Right Down d
  poll 2 find_titled "" && break
  keys Escape Escape Escape
done
expect_box_fits "Parsing > Codes with a line of 65,000 letters" "" "$(printf 'N- noun\n%s\nV- verb' "$(letters 65000)")"
echo "ok"
