#!/usr/bin/env bash
# Runs the framework's programs (the gallery and the sample skin program)
# twice each on one virtual screen: built for Linux on our layer, and built
# for Windows with MinGW under Wine's own user32, gdi32 and GDI+. Both show
# the same skin at the same place and get the same xdotool clicks and keys;
# then their control trees, the notifications they received and the pixels
# of their controls that draw no text are compared
# (scripts/compare-framework-runs.py). Differences Wine is known to have
# from Windows, or that are written down as such, are not failures.
# Each program's runs, screenshots and differences are left in
# OUTPUT_DIR/<program>/.
#   scripts/check-framework-under-wine.sh [NORMAL_BUILD_DIR] [OUTPUT_DIR]
# The Windows build goes to NORMAL_BUILD_DIR/mingw unless KESTROVA_MINGW_BUILD
# names a folder. Exits with 77 (skipped)
# when MinGW, Wine, Xvfb or xdotool is missing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
out=${2:-$build/framework-under-wine}
wine=/usr/lib/wine/wine64

for tool in x86_64-w64-mingw32-g++-posix Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is missing"; exit 77; }
done
[ -x "$wine" ] || { echo "skipped: Wine is missing"; exit 77; }
[ -f /usr/x86_64-w64-mingw32/include/zlib.h ] || { echo "skipped: libz-mingw-w64-dev is missing"; exit 77; }

# The Windows build, configured once and brought up to date every run
# (KESTROVA_MINGW_BUILD names another folder for it).
mingw="${KESTROVA_MINGW_BUILD:-$build/mingw}"
if [ ! -f "$mingw/build.ninja" ]; then
  launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  cmake -S "$root" -B "$mingw" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" >"$build/mingw-configure.log"
fi
cmake --build "$mingw" >"$build/mingw-build.log" || { tail -30 "$build/mingw-build.log"; exit 1; }

rm -rf "$out"
mkdir -p "$out"
work=$(mktemp -d)
# Wine's errors (not its notes) go to each run's err.txt.
export WINEPREFIX="$work/prefix" WINEDEBUG=-all,err+all KESTROVA_DRIVE_C="$work/drive_c"
mkdir -p "$KESTROVA_DRIVE_C"
xvfb_pid=
cleanup() {
  local status=$?
  # A screen that went away explains whatever failed after it.
  if [ "$status" -ne 0 ] && [ -n "$xvfb_pid" ] && ! kill -0 "$xvfb_pid" 2>/dev/null; then
    echo "the X server (${DISPLAY:-no display}) ended during the run:"
    tail -n 5 "$work/xvfb.log" 2>/dev/null
  fi
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  "${wine%/*}/wineserver64" -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A screen of our own, with no window manager, so that nothing but the
# program places its window. Xvfb takes a free display number itself and
# tells it on descriptor 3: a number chosen here and started after could be
# taken by another server starting at the same moment, and the runs would
# go to that one's screen until its owner ends it.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 400); do
  grep -q '^[0-9]' "$work/display" 2>/dev/null && break
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.05
done
grep -q '^[0-9]' "$work/display" 2>/dev/null || { echo "no X server started"; exit 1; }
export DISPLAY=":$(head -n 1 "$work/display")"
for _ in $(seq 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.05; done
xdotool getdisplaygeometry >/dev/null 2>&1 || { echo "the X server on $DISPLAY does not answer"; exit 1; }
# Wine sets its prefix up before the first program shows anything.
"$wine" wineboot -i >"$out/wineboot.log" 2>&1 || echo "wineboot ended with $? (see $out/wineboot.log)"

# Waits until the run's output holds a line, for up to a deadline, or
# until the program (the fourth argument, when given) has ended.
wait_for_line() {
  local file=$1 line=$2 seconds=$3 pid=${4:-}
  local deadline=$((SECONDS + seconds))
  while ! { [ -f "$file" ] && tr -d '\r' <"$file" | grep -qxF -- "$line"; }; do
    if [ -n "$pid" ] && ! kill -0 "$pid" 2>/dev/null; then
      echo "the program ended before \"$line\" came in $file:"
      tail -n 20 "${file%/*}/err.txt"
      return 1
    fi
    if [ $SECONDS -ge $deadline ]; then
      echo "no \"$line\" in $file after $seconds seconds; the program's errors:"
      tail -n 20 "${file%/*}/err.txt"
      return 1
    fi
    sleep 0.05
  done
}

# Waits until the places the gallery tells after a change have come after
# the last time the program told a line: they are told from a posted
# message, so the program is ended only once they are all out.
wait_for_places_after() {
  local file=$1 line=$2 seconds=$3
  local deadline=$((SECONDS + seconds))
  until tr -d '\r' <"$file" | awk -v line="$line" '
      $0 == line { after = 0; seen = 1 } seen && $0 == "placed" { after = 1 } END { exit !after }'; do
    [ $SECONDS -ge $deadline ] && { echo "no places told after \"$line\" in $file"; return 1; }
    sleep 0.05
  done
}

# Waits until the screen shows the window's first paint: the colours the
# program read back from its own window at its probe points ("probe x y
# #rrggbb", client coordinates). Both platforms hand their pixels to the X
# server on a schedule of their own after the paint (our layer from its
# display thread, Wine when the program next waits for messages), and Wine's
# first program in a new prefix starts slowly.
wait_for_first_paint() {
  local file=$1 x0=$2 y0=$3 seconds=$4
  local deadline=$((SECONDS + seconds)) px py colour shown missing
  while :; do
    missing=
    while read -r _ px py colour; do
      shown=$("$build/tools/kestrova-xshot" --pixel $((x0 + px)) $((y0 + py)) 2>/dev/null || true)
      [ "$shown" = "$colour" ] || { missing="$px $py: $colour wanted, ${shown:-nothing} shown"; break; }
    done < <(tr -d '\r' <"$file" | grep '^probe ')
    [ -z "$missing" ] && return 0
    [ $SECONDS -ge $deadline ] && { echo "the screen never showed the first paint ($missing)"; return 1; }
    sleep 0.05
  done
}

# The centre of a named control, on the screen, from the first run's tree.
centre() {
  awk -v name="$1" -v x0="$2" -v y0="$3" '$1 == "control" && $4 == name {
    printf "%d %d\n", x0 + ($5 + $7) / 2, y0 + ($6 + $8) / 2; exit }' "$out/$program/layer/out.txt"
}

# Clicks a named control and waits until the program tells a line.
click_and_wait() {
  local name=$1 line=$2 cx cy
  read -r cx cy < <(centre "$name" "$x0" "$y0")
  xdotool mousemove "$cx" "$cy" click 1
  wait_for_line "$file" "$line" 20
}

# The same clicks and keys on both sides, each waited for before the next.
drive_gallery() {
  local name
  for name in colourbutton imagebutton small large medium unchecked checked; do
    click_and_wait "$name" "click $name"
  done
  # Keys go where the focus is when they reach the program's queue (under
  # Wine, when the server queues them): the edit box must have the focus
  # before the first key is sent.
  click_and_wait edit "setfocus edit"
  xdotool type --delay 40 abc
  wait_for_line "$file" "textchanged edit abc" 20 || true
  wait_for_places_after "$file" "textchanged edit abc" 20 || true
}

drive_sample() {
  click_and_wait tab1 "shown 1"
  click_and_wait tab0 "shown 0"
}

# One run of $program: start, photograph once shown, click and type, read
# what came. The arguments are the command (Wine and the program for the
# Windows side); --dump-tree goes before the program's own arguments.
run_side() {
  local side=$1 launcher=$2 command=$3; shift 3
  mkdir -p "$out/$program/$side"
  file="$out/$program/$side/out.txt"
  # The pointer starts off every window, wherever the last run left it, so
  # that no control shows itself hot in the screenshot.
  xdotool mousemove 1020 760
  ${launcher:+"$launcher"} "$command" --dump-tree "$@" >"$file" 2>"$out/$program/$side/err.txt" &
  local pid=$!
  wait_for_line "$file" "tree end" 120 "$pid"
  local ready
  ready=$(tr -d '\r' <"$file" | grep '^ready ')
  x0=$(echo "$ready" | cut -d' ' -f2)
  y0=$(echo "$ready" | cut -d' ' -f3)
  tr -d '\r' <"$file" | grep -q '^probe ' || { echo "$program on $side: the program told no probe points"; return 1; }
  wait_for_first_paint "$file" "$x0" "$y0" 90
  "$build/tools/kestrova-xshot" "$out/$program/$side/shot.png"
  "drive_$program"
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  tr -d '\r' <"$file" >"$file.tmp" && mv "$file.tmp" "$file"
}

# Both sides of one program, then their comparison; the status tells
# whether they differed.
compare_program() {
  echo "== $program =="
  python3 "$root/scripts/compare-framework-runs.py" "$out/$program/layer" "$out/$program/wine" \
    | tee "$out/$program/differences.txt"
}

status=0
program=gallery
run_side layer "" "$build/examples/gallery/kestrova_gallery"
(cd "$mingw/examples/gallery" && run_side wine "$wine" ./kestrova_gallery.exe)
compare_program || status=1

# The sample skin program reads its skin from the source tree on both
# sides, named as Windows names a Linux folder (Z: is the root on both).
program=sample
sample_skin="Z:$(echo "$root/tests/SkinUI/window/sample" | tr / '\\')"
run_side layer "" "$build/tests/skinui_sample_peer" "$sample_skin" 40 30
run_side wine "$wine" "$mingw/sample/skinui_sample_peer.exe" "$sample_skin" 40 30
compare_program || status=1
exit $status
