#!/usr/bin/env bash
# Installs every Debian package the project needs. Safe to run again: packages
# that dpkg already reports as installed are skipped, and apt is not touched at
# all when nothing is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  clang clang-format libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libepoxy-dev libimgui-dev libbullet-dev libglm-dev
  nlohmann-json3-dev libstb-dev
  fonts-dejavu-core
  mono-mcs mono-runtime
  xvfb xauth
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg -s "$p" 2>/dev/null | grep -q '^Status: install ok installed'; then
    missing+=("$p")
  fi
done

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all ${#PACKAGES[@]} packages present"
else
  echo "install-deps: installing ${missing[*]}"
  $SUDO apt-get update
  $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

# Dear ImGui's OpenGL 3 backend ships as a source file under the package's docs, which
# minimal images strip (dpkg path-exclude). Unpack the package's files into the build
# folder then; CMake looks there too.
backend=/usr/share/doc/libimgui-dev/examples/backends/imgui_impl_opengl3.cpp
root="$(cd "$(dirname "$0")/.." && pwd)"
local_copy="$root/build/deps/imgui/usr/share/doc/libimgui-dev/examples/backends/imgui_impl_opengl3.cpp"
if [ ! -f "$backend" ] && [ ! -f "$local_copy" ]; then
  echo "install-deps: $backend is missing; unpacking libimgui-dev into build/deps/imgui"
  mkdir -p "$root/build/deps/imgui"
  (cd "$root/build/deps" && apt-get download libimgui-dev && dpkg-deb -x libimgui-dev_*.deb imgui)
fi
