#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the game need, if any is missing.
# With --web also what the browser build needs: Emscripten, Chromium, the source lines that let
# `apt-get source` fetch the libraries it compiles, and the browser test's npm packages (web/node_modules).
set -euo pipefail
cd "$(dirname "$0")/.."

web=0
[ "${1:-}" = "--web" ] && web=1

packages=(
  build-essential cmake ninja-build ccache pkg-config python3
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libglm-dev libbullet-dev librecast-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev libgl1-mesa-dev libgl1-mesa-dri
  xvfb xauth fonts-dejavu-core fonts-noto-color-emoji fonts-symbola espeak-ng
)
[ $web -eq 1 ] && packages+=(emscripten chromium dpkg-dev python3-fonttools)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null 2>&1; then
    sudo "$@"
  else
    echo "error: this step needs root or sudo: $*" >&2
    exit 1
  fi
}

# The web build compiles its libraries from Debian's own source packages, so apt needs the source lines of
# the archive it already uses: the same URIs, suites and keyring as the first binary entry.
web_sources() {
  local list=/etc/apt/sources.list.d/debian.sources
  local added=/etc/apt/sources.list.d/lifepath-web-src.sources
  [ -f "$added" ] && return 0
  if apt-get source --print-uris -qq libsdl2 >/dev/null 2>&1; then return 0; fi
  if [ ! -f "$list" ]; then
    echo "error: no $list to take the archive's address from; add a deb-src line for your archive by hand" >&2
    exit 1
  fi
  echo "Adding source package lines ($added, copied from the first entry of $list) so that"
  echo "'apt-get source' can fetch the libraries the web build compiles."
  awk 'BEGIN{RS=""; ORS="\n\n"} NR==1 {sub(/Types: deb/, "Types: deb-src"); print}' "$list" |
    as_root tee "$added" >/dev/null
  as_root apt-get update -qq
}

web_npm() {
  if [ ! -d web/node_modules/puppeteer-core ] || [ ! -d web/node_modules/@recast-navigation/wasm ]; then
    echo "Installing the browser test's npm packages into web/node_modules"
    (cd web && npm install --loglevel=error)
  fi
}

finish() {
  if [ $web -eq 1 ]; then
    web_sources
    web_npm
  fi
  exit 0
}

[ ${#missing[@]} -eq 0 ] && finish

echo "Installing missing packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  run=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  run=(sudo)
elif command -v sudo >/dev/null 2>&1; then
  run=(sudo)
  echo "sudo will ask for your password to install them."
else
  echo "error: these Debian packages are missing and this user can neither be root nor use sudo:" >&2
  echo "  ${missing[*]}" >&2
  echo "Ask an administrator to run: apt-get install ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${run[@]}" apt-get update -qq
"${run[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
finish
