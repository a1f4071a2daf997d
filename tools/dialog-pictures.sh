#!/bin/bash
# Pictures of the module's dialogs in every language, for docs/dialogs/:
# the settings dialog collapsed and expanded and the about box, as the real
# di3vud.dll draws them under Wine (on a virtual X display), and the reference
# host's terminal front end on Linux as text. Writes docs/dialogs/*.png and
# docs/dialogs/README.md, with the table of the controls whose texts are wider
# than the controls.
#
#   tools/dialog-pictures.sh [WINDOWS_BUILD [LINUX_BUILD]]   (default build-win, build)
#
# Needs the Windows build's wx_dialogshot.exe and di3vud.dll, the Linux
# build's di3vud-host, wine, xvfb-run, tmux, and the locales and fonts of
# tools/setup-deps.sh. Each language runs under its own locale, so that
# Wine's ANSI code page is the language's, in a Wine prefix of its own
# (Wine rewrites its font substitutes whenever the code page changes; the
# font replacements written after the first start stay).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
win_build=$(realpath "${1:-$root/build-win}")
linux_build=$(realpath "${2:-$root/build}")
out=$root/docs/dialogs
shot=$win_build/bin/wx_dialogshot.exe
module=$win_build/bin/di3vud.dll
python=/usr/bin/python3
jobs=3

for needed in "$shot" "$module" "$linux_build/bin/di3vud-host"; do
    [[ -f $needed ]] || { echo "$0: $needed is missing: build it first" >&2; exit 1; }
done
for program in wine wineboot wineserver xvfb-run tmux; do
    command -v "$program" >/dev/null || { echo "$0: $program is missing (tools/setup-deps.sh)" >&2; exit 1; }
done

# code, locale, Windows language identifier: the module's 26 languages.
languages="\
enu en_US.UTF-8 0409
cht zh_TW.UTF-8 0404
csy cs_CZ.UTF-8 0405
dan da_DK.UTF-8 0406
deu de_DE.UTF-8 0407
ell el_GR.UTF-8 0408
esp es_ES.UTF-8 040A
fin fi_FI.UTF-8 040B
fra fr_FR.UTF-8 040C
hun hu_HU.UTF-8 040E
ita it_IT.UTF-8 0410
jpn ja_JP.UTF-8 0411
kor ko_KR.UTF-8 0412
nld nl_NL.UTF-8 0413
nor nb_NO.UTF-8 0414
plk pl_PL.UTF-8 0415
ptb pt_BR.UTF-8 0416
rus ru_RU.UTF-8 0419
sky sk_SK.UTF-8 041B
sve sv_SE.UTF-8 041D
tha th_TH.UTF-8 041E
trk tr_TR.UTF-8 041F
slv sl_SI.UTF-8 0424
chs zh_CN.UTF-8 0804
ptg pt_PT.UTF-8 0816
esl es_ES.UTF-8 0C0A"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# One language: a fresh prefix under its locale, the font replacements, the
# pictures, their PNG files.
one_language() {
    local code=$1 locale=$2 langid=$3
    local prefix=$work/prefix-$code results=$work/$code
    mkdir -p "$results"
    export WINEPREFIX=$prefix WINEDEBUG=-all LANG=$locale LC_ALL=$locale
    wineboot -i >/dev/null 2>&1
    wineserver -w
    local face
    # The dialog font of East Asian code pages has no font here; WenQuanYi has
    # their characters (without it the title bars are boxes).
    for face in "MS UI Gothic" "PMingLiU" "SimSun" "Gulim"; do
        wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$face" /d "WenQuanYi Micro Hei" /f >/dev/null 2>&1
    done
    # Thai needs Loma for Tahoma (only here: Loma lacks Cyrillic and Greek).
    if [[ $code == tha ]]; then
        wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "Tahoma" /d "Loma" /f >/dev/null 2>&1
    fi
    # Without a window manager Wine otherwise waits for each window to close.
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
    wineserver -w
    xvfb-run -a -s "-screen 0 1280x1024x24" \
        wine "$shot" "Z:${module//\//\\}" "$langid" "Z:${results//\//\\}" >"$results/log.txt" 2>&1 || {
        echo "$code: wx_dialogshot failed:" >&2
        cat "$results/log.txt" >&2
        return 1
    }
    wineserver -k || true
    local picture
    for picture in settings settings-expanded about; do
        "$python" "$root/tools/bmp2png.py" "$results/$picture.bmp" "$out/$code-$picture.png"
    done
    echo "$code: done"
}
export -f one_language
export work out shot module python root

echo "$languages" | xargs -P "$jobs" -L 1 bash -c 'one_language "$@"' _

# The terminal front end: the host's configure and about on an 80 x 24 tmux
# terminal, each screen as text.
terminal_screen() {
    local name=$1 command=$2
    shift 2
    local socket=$work/tmux-$name.socket
    tmux -S "$socket" -f /dev/null new-session -d -x 80 -y 24 \
        env "WEXA_HKCU=$work/hkcu.reg" LC_ALL=en_US.UTF-8 TERM=tmux-256color "$linux_build/bin/di3vud-host" "$command"
    sleep 1
    local key
    for key in "$@"; do
        tmux -S "$socket" send-keys "$key"
        sleep 0.3
    done
    tmux -S "$socket" capture-pane -p >"$work/terminal-$name.txt"
    tmux -S "$socket" kill-server
}
terminal_screen collapsed configure
terminal_screen expanded configure Tab Tab Tab Tab Tab Space
terminal_screen list configure F4
terminal_screen about about

"$python" "$root/tools/dialog-pictures-page.py" "$work" "$out" $(echo "$languages" | cut -d' ' -f1)
echo "pictures and page in $out"
