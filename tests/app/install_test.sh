#!/bin/sh
# The game installed into an empty prefix: everything lands where the desktop looks, the
# installed program runs from any folder on the data of its own prefix, the desktop entry and
# the metainfo validate, and an uninstall leaves the prefix empty.
#   install_test.sh BUILD_DIR SOURCE_DIR VERSION
set -u
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
version=$3
app=org.ridgeline.Ridgeline
work=$(mktemp -d)
prefix=$work/prefix
# The install writes the build's manifest; the one of the user's own install is put back, so
# that their `make uninstall` still removes what they installed.
manifest=$build/install_manifest.txt
[ -f "$manifest" ] && cp "$manifest" "$work/manifest.saved"
restore() {
  if [ -f "$work/manifest.saved" ]; then cp "$work/manifest.saved" "$manifest"; else rm -f "$manifest"; fi
  rm -rf "$work"
}
trap restore EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

cmake --install "$build" --prefix "$prefix" > "$work/install.log" 2>&1 ||
  fail "cmake --install: $(cat "$work/install.log")"
cp "$manifest" "$work/manifest.test"
for f in bin/ridgeline share/ridgeline/data/levels.json share/ridgeline/data/menu.json \
  share/ridgeline/locale/zh.mo share/ridgeline/locale/ar.mo \
  share/applications/$app.desktop share/metainfo/$app.metainfo.xml share/man/man6/ridgeline.6; do
  [ -f "$prefix/$f" ] || fail "$f was not installed"
done
for size in 16 22 24 32 48 64 128 256 512; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/$app.png
  [ -s "$icon" ] || fail "no ${size}x${size} icon"
  # A PNG of that size: the width and height stand in the header's first chunk.
  header=$(od -An -tx1 -j16 -N8 "$icon" | tr -d ' \n')
  [ "$header" = "$(printf '%08x%08x' "$size" "$size")" ] || fail "the ${size}px icon is $header"
done
[ -L "$prefix/share/ridgeline/data" ] && fail "the data folder is a link into the build"

# From another folder, with a clean environment: the prefix's own data.
mkdir -p "$work/elsewhere"
cd "$work/elsewhere" || fail "no folder"
run() { env -u RIDGELINE_ASSETS -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/ridgeline" "$@"; }
out=$(run --version) || fail "--version failed"
[ "$out" = "ridgeline $version" ] || fail "--version printed '$out', not 'ridgeline $version'"
run --headless --data-dir "$work/state" --frames 120 > "$work/run.log" 2>&1 ||
  fail "the installed game did not run headless: $(tail -5 "$work/run.log")"
run --headless --data-dir "$work/state" --mission 1 --level 1 --frames 60 > "$work/run.log" 2>&1 ||
  fail "the installed game did not start a level: $(tail -5 "$work/run.log")"
# Proof that it reads the prefix's tables and not the sources': spoil the installed one.
cp "$prefix/share/ridgeline/data/levels.json" "$work/levels.json"
echo '{ not json' > "$prefix/share/ridgeline/data/levels.json"
if run --headless --data-dir "$work/state" --mission 1 --level 1 --frames 1 > "$work/run.log" 2>&1; then
  fail "a spoilt installed levels.json went unnoticed"
fi
grep -q "$prefix/share/ridgeline/data/levels.json" "$work/run.log" ||
  fail "the error does not name the installed file: $(cat "$work/run.log")"
cp "$work/levels.json" "$prefix/share/ridgeline/data/levels.json"

if command -v desktop-file-validate > /dev/null; then
  desktop-file-validate "$prefix/share/applications/$app.desktop" ||
    fail "desktop-file-validate refused the desktop entry"
else
  echo "SKIP: desktop-file-validate is missing (Debian package desktop-file-utils)"
fi
if command -v appstreamcli > /dev/null; then
  appstreamcli validate --no-net "$prefix/share/metainfo/$app.metainfo.xml" ||
    fail "appstreamcli refused the metainfo"
else
  echo "SKIP: appstreamcli is missing (Debian package appstream)"
fi

cmake -DMANIFEST="$work/manifest.test" -DPREFIX="$prefix" \
  -P "$source/cmake/Uninstall.cmake" > "$work/uninstall.log" 2>&1 ||
  fail "uninstall: $(cat "$work/uninstall.log")"
left=$(find "$prefix" -mindepth 1)
[ -z "$left" ] || fail "the uninstall left: $left"
echo "PASS"
