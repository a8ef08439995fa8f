#!/usr/bin/env bash
# Builds the tool and runs it doing its job: installing .NET Framework
# packages into a Wine prefix, fetched from the local tools server.
#
#   bash scripts/run-tool.sh
#
# - The packages come from a folder of your own (KESTROVA_PACKAGES, else
#   ~/.local/share/kestrova/packages). While it holds no real redistributable,
#   it is filled with stand-in installers: small Windows programs under the
#   real file names that run a few seconds and note their run in
#   C:\kestrova_standins\ of the prefix. A stand-in cleanup_tool.exe is put
#   beside the tool unless a real one is there.
# - C: is the prefix's drive_c: WINEPREFIX when set, else
#   ~/.local/share/kestrova/wineprefix (created on first use).
# - The tool runs on your display. Without one it runs under Xvfb, where
#   nobody can click, so the script installs the versions of
#   KESTROVA_DEMO_VERSIONS (catalogue positions 1 to 6, default 3, that is
#   .NET Framework 3.5) itself, with the X pointer, and closes the tool.
# Either way it prints where the screenshots of the window were written, and
# at its end whether the installs succeeded, as the tool's log says.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target kestrova standin_installers kestrova_xshot

tool_dir=$PWD/build/tool
standins=$PWD/build/standins
xshot=$PWD/build/tools/kestrova-xshot
data=${XDG_DATA_HOME:-$HOME/.local/share}/kestrova
packages=${KESTROVA_PACKAGES:-$data/packages}
prefix=${WINEPREFIX:-$data/wineprefix}
shots=${KESTROVA_SHOT_DIR:-$data/screenshots}
mkdir -p "$packages" "$shots"

server_pid=""
xvfb_pid=""
tool_pid=""
work=$(mktemp -d)
stop_all() {
  for pid in $tool_pid $server_pid $xvfb_pid; do
    kill "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap stop_all EXIT

# The packages: real ones are kept; without any, the stand-ins serve.
real=0
for file in "$standins"/*.exe; do
  name=$(basename "$file")
  [ "$name" = cleanup_tool.exe ] && continue
  if [ -f "$packages/$name" ] && ! cmp -s "$packages/$name" "$file"; then
    real=1
  fi
done
if [ $real -eq 0 ]; then
  for file in "$standins"/*.exe; do
    [ "$(basename "$file")" = cleanup_tool.exe ] || cp "$file" "$packages/"
  done
  echo "Packages: stand-in installers in $packages (put real redistributables there to install them)"
else
  echo "Packages: $packages"
fi
# The tool starts only packages it trusts: the stand-ins' digests join the
# list beside it (lines already there, the user's own, are kept).
digests=$tool_dir/packages.sha256
touch "$digests"
for file in "$standins"/*.exe; do
  name=$(basename "$file")
  [ "$name" = cleanup_tool.exe ] && continue
  line="$(sha256sum "$file" | cut -d' ' -f1)  $name"
  grep -qxF "$line" "$digests" || echo "$line" >>"$digests"
done
if [ ! -e "$tool_dir/cleanup_tool.exe" ]; then
  cp "$standins/cleanup_tool.exe" "$tool_dir/"
fi

# The Wine prefix the packages install into. Without Wine's loader there is
# no prefix: the tool still runs, and says that it could start no package.
wine_loader=${KESTROVA_WINE:-$(command -v wine || command -v wine64 || echo /usr/lib/wine/wine64)}
wine_hint="Wine's loader was not found ($wine_loader): the packages, Windows programs, cannot run. Install it with: apt-get install wine64 (or set KESTROVA_WINE to the loader)."
if [ ! -x "$wine_loader" ]; then
  echo "run-tool: $wine_hint" >&2
  drive_c=$data/drive_c
  mkdir -p "$drive_c"
  echo "No Wine prefix: C: is $drive_c"
else
  if [ ! -d "$prefix/drive_c" ]; then
    echo "Creating the Wine prefix $prefix (this takes a little while)"
    mkdir -p "$prefix"
    WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml=' "$wine_loader" wineboot --init >/dev/null 2>&1
  fi
  drive_c=$prefix/drive_c
  echo "Wine prefix: $prefix (C: is $drive_c)"
fi

# The local tools server on a free loopback port.
python3 tools/tools_server.py --root "$packages" >"$work/server.out" 2>"$work/server.err" &
server_pid=$!
port=""
for _ in $(seq 100); do
  port=$(sed -n 's/^PORT \([0-9]*\)$/\1/p' "$work/server.out")
  [ -n "$port" ] && break
  sleep 0.1
done
[ -n "$port" ] || { cat "$work/server.err" >&2; echo "run-tool: the tools server did not start" >&2; exit 1; }
echo "Tools server: http://127.0.0.1:$port"

# A display: the user's, or Xvfb.
headless=0
if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
  headless=1
  for n in $(seq 90 140); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    export DISPLAY=":$n"
    for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
    break
  done
  xdpyinfo >/dev/null 2>&1 || { echo "run-tool: Xvfb did not start" >&2; exit 1; }
  echo "No display: the tool runs under Xvfb on $DISPLAY"
fi

export KESTROVA_DRIVE_C=$drive_c
export KESTROVA_TOOLS_SERVER=http://127.0.0.1:$port
export KESTROVA_STATS_PAGE=http://127.0.0.1:$port/client
export KESTROVA_DISPLAY=x11

# The tool's log: the lines it writes from here on tell what it saw.
log_dir=$tool_dir/log
mkdir -p "$log_dir"
# A fresh tool folder has no log yet: that is no error.
log_lines() { { cat "$log_dir"/*_log.txt 2>/dev/null || true; } | tr -d '\r' | sed -n "s/^Time: [0-9: -]* --> //p"; }
lines_before=$(log_lines | wc -l)
new_log_lines() { log_lines | tail -n +"$((lines_before + 1))"; }

# The page is found relative to the current folder, so the tool runs from its
# own.
(cd "$tool_dir" && exec ./Kestrova) &
tool_pid=$!

window=""
for _ in $(seq 300); do
  window=$(xdotool search --onlyvisible --name 'Net Framework' 2>/dev/null | head -n 1 || true)
  [ -n "$window" ] && break
  kill -0 "$tool_pid" 2>/dev/null || { echo "run-tool: the tool ended before it showed its window" >&2; exit 1; }
  sleep 0.1
done
[ -n "$window" ] || { echo "run-tool: the tool's window did not appear" >&2; exit 1; }

# Takes a screenshot once the window has stopped changing.
screenshot() {
  local out=$1 previous=""
  for _ in $(seq 40); do
    sleep 0.25
    "$xshot" "$work/shot.png" "$window" 2>/dev/null || continue
    if [ -n "$previous" ] && cmp -s "$work/shot.png" "$previous"; then
      break
    fi
    cp "$work/shot.png" "$work/previous.png"
    previous=$work/previous.png
  done
  cp "$work/shot.png" "$out"
  echo "Screenshot: $out"
}

# The page marks the versions the prefix already has once the tool has read
# them, which may wait for Wine.
for _ in $(seq 300); do
  new_log_lines | grep -q '^installed versions: ' && break
  kill -0 "$tool_pid" 2>/dev/null || break
  sleep 0.1
done
screenshot "$shots/started.png"

if [ $headless -eq 0 ]; then
  echo "The tool is running; close its window to end."
  wait "$tool_pid" || true
  tool_pid=""
else
  # Points of the page (tpl/index.html) in window coordinates: the centre of
  # check box p (1 to 6) and of the Install and close buttons.
  click() { xdotool mousemove --window "$window" "$1" "$2" click 1; sleep 0.3; }
  for p in $(echo "${KESTROVA_DEMO_VERSIONS:-3}" | tr ',' ' '); do
    column=$(( (p - 1) % 3 )); row=$(( (p - 1) / 3 ))
    click $(( 34 + 186 * column )) $(( 105 + 40 * row ))
  done
  click 84 202
  echo "Installing version(s) ${KESTROVA_DEMO_VERSIONS:-3} into $drive_c ..."
  # The run is over when the tool has logged its end and the page shows the
  # finished panel (its edge at (25, 250): green, or red when versions did
  # not install).
  for _ in $(seq 1200); do
    if new_log_lines | grep -q '^install run ended: '; then
      edge=$("$xshot" --pixel 25 250 "$window" 2>/dev/null || true)
      [ "$edge" = "#38a169" ] || [ "$edge" = "#c53030" ] && break
    fi
    kill -0 "$tool_pid" 2>/dev/null || break
    sleep 0.5
  done
  screenshot "$shots/finished.png"
  echo "Stand-in marks (when the packages are stand-ins): $drive_c/kestrova_standins/"
  click 598 22
  wait "$tool_pid" || true
  tool_pid=""
fi

echo "Log: $log_dir/  Events not reported: $tool_dir/LogIni.ini  Downloads: $drive_c/zarvel_tools/"

# How the installs went, as the tool logged it.
status=0
ended=$(new_log_lines | grep '^install run ended: ' | tail -n 1 || true)
if [ -z "$ended" ]; then
  echo "Result: no install run ended while the tool ran."
  status=1
else
  read -r installed total <<<"$(echo "$ended" | sed -n 's/^install run ended: \([0-9]*\) of \([0-9]*\).*/\1 \2/p')"
  echo "Result: $installed of $total version(s) installed:"
  new_log_lines | grep '^outcome: ' | tail -n "$total" | sed 's/^outcome: /  /'
  if [ "$installed" = "$total" ]; then
    echo "The installs succeeded."
  else
    echo "Some installs did not succeed."
    status=1
  fi
fi
if [ ! -x "$wine_loader" ]; then
  echo "run-tool: $wine_hint" >&2
  status=1
fi
exit $status
