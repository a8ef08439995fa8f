#!/usr/bin/env bash
# Builds every check of tests/wine/ for Windows with MinGW, runs it under
# Debian's Wine in a throw-away prefix, and compares what it prints with the
# expected lines our own layer is tested against. With --update, writes
# Wine's output as the expected lines instead.
#   scripts/check-under-wine.sh [--update]
set -euo pipefail
cd "$(dirname "$0")/.."

update=false
[ "${1:-}" = "--update" ] && update=true

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
if ! command -v x86_64-w64-mingw32-g++ >/dev/null || [ ! -x /usr/lib/wine/wine64 ] || ! command -v xvfb-run >/dev/null; then
  $SUDO apt-get install -y -qq --no-install-recommends g++-mingw-w64-x86-64-posix wine64 xvfb xauth >/dev/null
fi

work=$(mktemp -d)
# Each prefix's server is waited for before the prefixes go.
trap 'for p in "$work"/prefix*; do WINEPREFIX="$p" /usr/lib/wine/wineserver64 -w 2>/dev/null; done; rm -rf "$work"' EXIT
# Two prefixes. By default a check runs with Wine's null display driver:
# windows work without an X server, and no window manager adds activation or
# z-order changes of its own. A check whose source starts with the line
# "// check-under-wine: display" needs window pixels and DC clipping, which
# only a real display driver gives: it runs with Wine's X11 driver on a
# virtual X server (Xvfb, with no window manager).
WINEPREFIX="$work/prefix-null" WINEDEBUG=-all /usr/lib/wine/wine64 reg add 'HKCU\Software\Wine\Drivers' \
  /v Graphics /d null /f >/dev/null 2>&1
status=0
for src in tests/wine/*.cpp; do
  name=$(basename "$src" .cpp)
  x86_64-w64-mingw32-g++ -std=c++17 -static "$src" -o "$work/$name.exe" -lgdi32 -luser32 -lole32 -loleaut32 -luuid -lcomctl32
  if [ "$(head -n 1 "$src")" = "// check-under-wine: display" ]; then
    WINEPREFIX="$work/prefix-x11" WINEDEBUG=-all xvfb-run -a -s "-screen 0 1024x768x24" \
      /usr/lib/wine/wine64 "$work/$name.exe" 2>/dev/null | tr -d '\r' >"$work/$name.out"
  else
    WINEPREFIX="$work/prefix-null" WINEDEBUG=-all /usr/lib/wine/wine64 "$work/$name.exe" | tr -d '\r' >"$work/$name.out"
  fi
  if $update; then
    cp "$work/$name.out" "tests/wine/$name.expected"
    echo "$name: expected lines written"
  elif diff -u "tests/wine/$name.expected" "$work/$name.out"; then
    echo "$name: Wine agrees"
  else
    status=1
  fi
done
exit $status
