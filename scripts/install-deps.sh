#!/usr/bin/env bash
# Installs every Debian package the build, the tool and the tests need.
# Idempotent: packages already present are skipped, and the package lists are
# refreshed at most once per run. Quiet on success; prints apt's output on failure.
set -euo pipefail

packages=(
  # Toolchain.
  build-essential cmake ninja-build pkg-config clang-14 libclang-rt-14-dev
  # Libraries the code links.
  libcurl4-openssl-dev libjsoncpp-dev zlib1g-dev libminizip-dev libstb-dev
  # Package digests (SHA-256 through libcrypto).
  libssl-dev
  # The web view engine and drawing.
  duktape-dev liblitehtml-dev libcairo2-dev libpixman-1-dev libfreetype-dev
  libfontconfig-dev fonts-noto-cjk fonts-dejavu-core libx11-dev libxext-dev
  # The monitors of the X screen.
  libxrandr-dev
  # The text services lay out rich text with Pango.
  libpango1.0-dev
  # Tests and benchmarks; the run command too starts the tools server and,
  # without a display, Xvfb (xdpyinfo, of x11-utils, tells whether a display
  # answers; xrandr, of x11-xserver-utils, lays out monitors for the display
  # tests).
  libgtest-dev libgmock-dev libbenchmark-dev libpugixml-dev
  python3 curl iproute2 xvfb xauth xdotool x11-utils x11-xserver-utils
  # The desktop's opener, through which the tool opens the feedback page in
  # the browser; zenity, the dialog the tool's start-up benchmark measures
  # itself against.
  xdg-utils zenity
  # Windows programs (the installers) run under Wine; the stand-in installers
  # are Windows programs built with the MinGW-w64 cross compiler, as is the
  # framework's Windows build that is checked against Wine (with zlib).
  wine64 g++-mingw-w64-x86-64-posix libz-mingw-w64-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
export DEBIAN_FRONTEND=noninteractive
if ! { $SUDO apt-get update -qq && \
       $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "install-deps: could not install: ${missing[*]}" >&2
  exit 1
fi
