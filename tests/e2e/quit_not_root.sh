#!/usr/bin/env bash
# Files > Quit as a user who is not root (nobody, when root runs the tests).
# A quadrivo.ini of mode 444 is the user's refusal: it stays as it is, and the
# error box says why. In a working directory that may not be written, a
# quadrivo.ini that may is saved all the same.
#   quit_not_root.sh QUADRIVO FIXTURE   (FIXTURE: tests/fixtures/book)
BINARY=$1
FIXTURE=$(realpath "$2")
. "$(dirname "$0")/lib.sh"
# A working directory of mode 555 must open again for the removal.
trap 'chmod u+w "$WORK" 2>/dev/null || true; cleanup' EXIT

copy_fixture "$FIXTURE"
ini=$WORK/quadrivo.ini
matthew_settings 1158 599 >"$ini"
chmod 444 "$ini"
give_to_not_root "$WORK" "$ini"
as_not_root

start_reader
wait_caption "Quadrivo: esvnt_2016/40_matthew.txt"
read -r x y _ <<<"$(geometry)"
xdotool windowsize "$WID" 900 500
poll 5 geometry_is "$x $y 900 500" || fail "resize: got '$(geometry)'"
keys alt+f q
expect_error_box "Access denied"
alive || fail "the reader ended after the refused Quit"
expect_file "$ini" "$(matthew_settings 1158 599)
"
[ "$(stat -c %a "$ini")" = 444 ] || fail "the mode of quadrivo.ini became $(stat -c %a "$ini")"

# The user lets the file be written, but not the directory: Quit again.
chmod 644 "$ini"
chmod 555 "$WORK"
quit_reader
expect_file "$ini" "$(matthew_settings 900 500)
"
! compgen -G "$WORK/*.tmp-*" >/dev/null || fail "a temporary file was left"
echo "ok"
