#!/usr/bin/env bash
# Files > Quit writes the settings where the user keeps them, as the user
# made them: through a link into the file it names (the link stays), and with
# the file's own mode. The new copy of a private file is private from the
# start: the fault shim logs the mode at each call on it.
#   quit_keeps_settings.sh QUADRIVO FIXTURE   (FIXTURE: tests/fixtures/book)
# QUADRIVO_FAULT_SHIM names the fault shim.
BINARY=$1
FIXTURE=$(realpath "$2")
SHIM=$(realpath "${QUADRIVO_FAULT_SHIM:?names the fault shim}")
. "$(dirname "$0")/lib.sh"

for setup in link plain; do
  rm -rf "$WORK" "$ROOT/keep" && mkdir "$WORK" "$ROOT/keep"
  copy_fixture "$FIXTURE"
  file=$WORK/quadrivo.ini
  if [ "$setup" = link ]; then
    file=$ROOT/keep/settings.ini
    ln -s ../keep/settings.ini "$WORK/quadrivo.ini"
  fi
  matthew_settings 1158 599 >"$file"
  chmod 600 "$file"
  rm -f "$ROOT/calls"
  READER_ENV=(LD_PRELOAD="$SHIM" QUADRIVO_FAULTS_LOG="$ROOT/calls" QUADRIVO_FAULTS_WATCH='*/*.ini.tmp-*')

  start_reader
  wait_caption "Quadrivo: esvnt_2016/40_matthew.txt"
  read -r x y _ <<<"$(geometry)"
  xdotool windowsize "$WID" 900 500
  poll 5 geometry_is "$x $y 900 500" || fail "resize: got '$(geometry)'"
  quit_reader

  expect_file "$file" "$(matthew_settings 900 500)
"
  [ "$(stat -c %a "$file")" = 600 ] || fail "$setup: the file's mode became $(stat -c %a "$file")"
  if [ "$setup" = link ]; then
    [ "$(readlink "$WORK/quadrivo.ini")" = ../keep/settings.ini ] || fail "the link was replaced"
  fi
  ! compgen -G "$(dirname "$file")/*.tmp-*" >/dev/null || fail "$setup: a temporary file was left"
  [ -s "$ROOT/calls" ] || fail "$setup: the shim saw no call on a new copy"
  open_to_others=$(awk '$2 != "600" && $2 != "-"' "$ROOT/calls")
  [ -z "$open_to_others" ] || fail "$setup: the new copy was not private while written: $open_to_others"
done
echo "ok"
