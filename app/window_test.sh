#!/usr/bin/env bash
# The player in a real window under Xvfb, driven with xdotool as a user would: the title opens, a
# click on the play button leads to the style selection, a click on a style card into the spa, where a
# drag of the sponge over the face starts the foam; Escape (the back key) returns to the selection and
# from there to the title, where a share names its file in the title bar and a second Escape quits.
# Usage: window_test.sh PLAYER ASSETS WORKDIR
set -euo pipefail
player=$1 assets=$2 work=$3
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed (./test.sh installs it)"; exit 1; }
done
rm -rf "$work" && mkdir -p "$work"
log=$work/player.log

# A display number nobody uses.
display=""
for n in $(seq 90 140); do
  [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ] || { display=:$n; break; }
done
[ -n "$display" ] || { echo "no free X display"; exit 1; }
Xvfb "$display" -screen 0 800x900x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
player_pid=""
cleanup() {
  [ -n "$player_pid" ] && kill "$player_pid" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
export DISPLAY=$display SDL_AUDIODRIVER=dummy
# The windowed player's exit leaves X11 and D-Bus allocations behind; they are not the game's.
export ASAN_OPTIONS=detect_leaks=0
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

"$player" --assets "$assets" --data-dir "$work/data" --size 576x768 >"$log" 2>&1 &
player_pid=$!

wait_for() { # text, seconds
  for _ in $(seq $(($2 * 10))); do
    grep -qF "$1" "$log" && return 0
    kill -0 "$player_pid" 2>/dev/null || { echo "the player ended early:"; cat "$log"; exit 1; }
    sleep 0.1
  done
  echo "\"$1\" did not appear within $2 s:"; cat "$log"; exit 1
}

wait_for "GoogleAnalytics.sendScreen(Solvane_Main_Screen)" 30
window=""
for _ in $(seq 100); do
  window=$(xdotool search --name '^Solvane$' 2>/dev/null | head -1) && [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "no window titled Solvane"; exit 1; }
# The play button rests at design (340, 425) after 2 s: on 576 x 768 that is (255, 449) from the top left.
sleep 3
xdotool mousemove --window "$window" 255 449 click 1
wait_for "GoogleAnalytics.sendScreen(Solvane_Hair_Style_Select_View)" 15
count() { grep -cF "$1" "$log" || true; }
wait_count() { # text, count, seconds
  for _ in $(seq $(($3 * 10))); do
    [ "$(count "$1")" -ge "$2" ] && return 0
    sleep 0.1
  done
  echo "\"$1\" did not appear $2 times within $3 s:"; cat "$log"; exit 1
}
# Style card 2 rests at design (583, 777) after 2 s: (437, 185) in the window.
sleep 3
xdotool mousemove --window "$window" 437 185 click 1
wait_for "GoogleAnalytics.sendScreen(Solvane_Spa_view)" 15
# Touches are on 1.3 s in. The sponge at design (187, 136) is (140, 666); the face at (384, 600) is (288, 318).
sleep 2
xdotool mousemove --window "$window" 140 666 mousedown 1
for x in 250 270 290 310 290 270 250 270 290 310; do
  xdotool mousemove --window "$window" "$x" 318
  sleep 0.05
done
xdotool mouseup 1
wait_for "alpha:10" 5
xdotool key --window "$window" Escape
wait_count "GoogleAnalytics.sendScreen(Solvane_Hair_Style_Select_View)" 2 15
sleep 1
xdotool key --window "$window" Escape
for _ in $(seq 150); do
  [ "$(grep -cF "GoogleAnalytics.sendScreen(Solvane_Main_Screen)" "$log")" -ge 2 ] && break
  sleep 0.1
done
[ "$(grep -cF "GoogleAnalytics.sendScreen(Solvane_Main_Screen)" "$log")" -ge 2 ] ||
  { echo "Escape on the selection did not bring the title back:"; cat "$log"; exit 1; }

# The share on the desktop: the settings button at design (150, 290) is (112, 550); the share button
# slides out two button widths (90) and gaps (15) to its right, to (322, 550). The window flashes and its
# title bar names the saved file.
sleep 3
xdotool mousemove --window "$window" 112 550 click 1
sleep 1.4
xdotool mousemove --window "$window" 322 550 click 1
wait_for "share sheet for $work/data/Image_Save.png" 5
grep -qF "camera flash" "$log" || { echo "the share did not flash:"; cat "$log"; exit 1; }
title=""
for _ in $(seq 20); do
  title=$(xdotool getwindowname "$window")
  case "$title" in *"picture saved to $work/data/Image_Save.png"*) break ;; esac
  sleep 0.1
done
case "$title" in *"picture saved to $work/data/Image_Save.png"*) ;;
  *) echo "the window's title bar does not name the saved picture: '$title'"; exit 1 ;; esac

# Escape on the title asks for a second press; the second within 2 s quits the player.
sleep 2.5
xdotool key --window "$window" Escape
wait_for "press again to quit" 5
kill -0 "$player_pid" 2>/dev/null || { echo "one Escape on the title quit the player"; exit 1; }
sleep 0.5
xdotool key --window "$window" Escape
for _ in $(seq 100); do
  kill -0 "$player_pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$player_pid" 2>/dev/null; then echo "a second Escape did not quit the player:"; cat "$log"; exit 1; fi
wait "$player_pid" || true
player_pid=""
echo "the windowed player took clicks, a drag in the spa, a share and the back key (twice on the title)"
