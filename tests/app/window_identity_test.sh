#!/bin/sh
# The game's window, as the desktop sees it under a virtual X server: the class that matches
# the desktop entry, and the game's icon.
#   window_identity_test.sh RIDGELINE APP_ID
set -u
game=$1
app=$2
for tool in xvfb-run xprop xwininfo; do
  if ! command -v $tool > /dev/null; then
    echo "SKIP: $tool is missing (Debian packages xvfb, x11-utils)"
    exit 0
  fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat > "$work/look.sh" <<SCRIPT
"$game" --data-dir "$work/state" --frames 100000 > /dev/null 2>&1 &
pid=\$!
# The icon is set just after the window appears: look until both are there (or 90 s passed: a loaded machine starts slowly).
for i in \$(seq 1 900); do
  window=\$(xwininfo -root -tree | grep '"Ridgeline"' | head -1 | awk '{print \$1}')
  if [ -n "\$window" ]; then
    xprop -id "\$window" WM_CLASS _NET_WM_ICON | head -2 > "$work/props"
    grep -q "Icon (" "$work/props" && break
  fi
  sleep 0.1
done
kill \$pid
wait \$pid 2> /dev/null
SCRIPT
env -u SDL_VIDEODRIVER -u SDL_VIDEO_X11_WMCLASS xvfb-run -a -s "-screen 0 800x600x24" \
  sh "$work/look.sh" > "$work/look.log" 2>&1
[ -f "$work/props" ] || { echo "FAIL: no window appeared: $(cat "$work/look.log")"; exit 1; }
grep -q "WM_CLASS(STRING) = \"$app\", \"$app\"" "$work/props" ||
  { echo "FAIL: the window's class is not $app: $(cat "$work/props")"; exit 1; }
grep -q "Icon (64 x 64)" "$work/props" ||
  { echo "FAIL: the window has no 64x64 icon: $(cat "$work/props")"; exit 1; }
echo "PASS"
