#!/usr/bin/env bash
# Stored sizes the window system and the toolkit cannot take as they stand: a
# window larger than the screen opens within the screen, a font size beyond
# what the panes can draw opens at the largest they can. The reader stays up,
# logs no critical, and Files > Quit writes the sizes it really has.
#   oversized_settings.sh QUADRIVO FIXTURE   (FIXTURE: tests/fixtures/book)
BINARY=$1
FIXTURE=$(realpath "$2")
. "$(dirname "$0")/lib.sh"

copy_fixture "$FIXTURE"
book=(Mat negnt_1975/40_matthieu_neg.txt esvnt_2016/40_matthew.txt sblgnt_2010/61-Mt.txt
      sblgnt_2010/61-Mt-APP.txt sblgnt_2010/61-Mt-morphgnt.txt)
read -r screen_width screen_height <<<"$(xdotool getdisplaygeometry)"

no_critical() {
  ! grep -E 'CRITICAL|WARNING' "$ROOT/stderr" >/dev/null || fail "logged: $(grep -E 'CRITICAL|WARNING' "$ROOT/stderr")"
}

# expect_tail FILE TEXT: FILE from its third line on holds exactly TEXT (the
# place on lines 1 and 2 depends on the window manager's frame).
expect_tail() {
  tail -n +3 "$1" >"$ROOT/tail"
  expect_file "$ROOT/tail" "$2"
}

within_screen() {
  local w h
  read -r _ _ w h <<<"$(geometry)"
  [ "$w" -gt 0 ] && [ "$w" -le "$screen_width" ] && [ "$h" -gt 0 ] && [ "$h" -le "$screen_height" ]
}

# A window of 100000 by 100000: the X server could not back it.
printf '%s\n' 150 120 100000 100000 "Noto Sans" 14 "${book[@]}" 0 0 0 0 >"$WORK/quadrivo.ini"
start_reader
wait_caption "Quadrivo: esvnt_2016/40_matthew.txt"
poll 5 within_screen || fail "want a window within ${screen_width}x$screen_height, got $(geometry)"
# Edit > Find draws its box and the window again before the focus comes
# back; it selects in the French and the English panes.
find_text "Abraham"
alive || fail "the reader ended"
read -r _ _ width height <<<"$(geometry)"
quit_reader
no_critical
expect_tail "$WORK/quadrivo.ini" "$(printf '%s\n' "$width" "$height" "Noto Sans" 14 "${book[@]}" 51 69 0 0)
"

# The largest 32-bit size: the panes take 49151 points, 65535 pixels at 96
# pixels per inch, the tallest characters drawn.
printf '%s\n' 150 120 1000 700 "Noto Sans" 2147483647 "${book[@]}" 0 0 0 0 >"$WORK/quadrivo.ini"
start_reader
wait_caption "Quadrivo: esvnt_2016/40_matthew.txt"
find_text "Abraham"
alive || fail "the reader ended"
quit_reader
no_critical
expect_tail "$WORK/quadrivo.ini" "$(printf '%s\n' 1000 700 "Noto Sans" 49151 "${book[@]}" 51 69 0 0)
"
echo "ok"
