#!/bin/sh
# Installs the Debian packages the game needs to build, test and run.
# Idempotent: prints nothing and changes nothing when every package is there.
set -e
packages="cmake make g++ pkg-config ninja-build ccache
  libsdl2-dev libepoxy-dev libsdl2-ttf-dev libstb-dev fonts-dejavu-core
  gettext libfribidi-dev fonts-wqy-microhei
  libbullet-dev librecast-dev libsqlite3-dev libcurl4-openssl-dev nlohmann-json3-dev libglm-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libgl1-mesa-dri libegl-mesa0 xvfb xauth
  appstream desktop-file-utils x11-utils python3"
missing=""
for p in $packages; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  case "$status" in
    *"install ok installed"*) ;;
    *) missing="$missing $p" ;;
  esac
done
[ -z "$missing" ] && exit 0
echo "Installing missing packages:$missing"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
# shellcheck disable=SC2086
$sudo apt-get install -y -qq --no-install-recommends $missing
