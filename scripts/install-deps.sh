#!/usr/bin/env bash
# Installs every Debian package the build, the application and the tests need.
# Idempotent and quiet: packages already present are skipped.
set -euo pipefail

PACKAGES=(
  build-essential g++ cmake ninja-build ccache pkg-config
  # clang with its sanitizer and libFuzzer runtimes, and lld (scripts/fuzz.sh)
  clang libclang-rt-14-dev lld
  # the linker of every build (CMakeLists.txt)
  mold
  juce-modules-source
  libgtest-dev libgmock-dev googletest
  libbenchmark-dev
  libcurl4-gnutls-dev zlib1g-dev
  # GIF pictures from outside are decoded with giflib
  libgif-dev
  libfreetype-dev libx11-dev libxext-dev libxinerama-dev libxrandr-dev libxcursor-dev
  libasound2-dev libgtk-3-dev libwebkit2gtk-4.0-dev
  xvfb xauth x11-apps imagemagick
  # the application test drives the real window in a private network namespace
  xdotool x11-utils iproute2 util-linux openbox
  fonts-dejavu fonts-dejavu-core fonts-noto-cjk
  libxml2-utils unzip zip
  lua5.4
  python3 python3-openpyxl
  # the graph curve tests compare against filters designed with numpy and scipy
  python3-numpy python3-scipy
  locales
  python3-ezdxf
  # the builder tests compare CRC-16 checksums with crcmod
  python3-crcmod
  libreoffice-calc-nogui
  # the web site tests read the pages, scripts, pictures and server scripts
  # back with outside readers, and serve them with php -S
  tidy pngcheck php-cli python3-html5lib nodejs
  # ... and load them in headless Chromium (the test skips without these)
  chromium chromium-driver python3-selenium
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

if [ "${#missing[@]}" -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq >/dev/null
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The number-text tests switch to a German locale (decimal comma).
if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
  $SUDO localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi
