#!/usr/bin/env bash
# The sound half of the asset pack: voices spoken by espeak-ng; effects, loops and the title music
# synthesised with sox; all levelled alike and encoded with lame. Particle files and their textures
# come from particle_pack. The rows of the caption font (font, fontchain, licence) are make_font.py's.
# Driven by manifest.tsv: one row per file, name TAB kind TAB what it is (a voice: the words spoken);
# lines starting with # are comments. Every voice line is also spoken in the other game languages from
# voices.tsv (a header row of language codes, then one row per line) into a folder per code; the pack's
# sounds.tsv lists those variants after the manifest's rows. A variant runs no longer than its slot
# (voice_slots.tsv), the time the game gives the line before it starts the next on its own. Same tables
# and tools, same bytes.
#
# Usage: make_sounds.sh MANIFEST VOICES SLOTS OUT_DIR PARTICLE_PACK_TOOL [JOBS]
# Needs the Debian packages espeak-ng, sox and lame (libsox-fmt-mp3 to inspect results).
set -euo pipefail

readonly RATE=22050
# kbit/s. Below 64 the first frame of a 22.05 kHz mono stream is too small for the LAME tag, which tells
# decoders the encoder's delay and padding; with it a click starts at once and a loop has no gap.
readonly BITRATE=64

# -R: fixed seeds for noise, so every run gives the same bytes; -D: no dither.
sx() { sox -R -D -V1 "$@"; }
# A synthesised mono clip: gen OUT synth ... [effects ...]
gen() { local out=$1; shift; sx -n -r "$RATE" -c 1 "$out" "$@"; }
# Sum of clips (each -v factor given explicitly, so sox does not scale the sum).
mix() { local out=$1; shift; sx -m "$@" "$out"; }
calc() { awk "BEGIN { printf \"%.6f\", $1 }"; }

# ---------------------------------------------------------------------------------------------
# Building blocks

# bell OUT FREQ LENGTH [DELAY]: a struck tone with its octave, dying away over LENGTH seconds.
bell() {
    local out=$1 f=$2 len=$3 delay=${4:-0} t
    t=$(mktemp -d -p "$WORK")
    gen "$t/a.wav" synth "$len" sine "$f" fade l 0.002 -0 "$(calc "$len - 0.002")"
    gen "$t/b.wav" synth "$len" sine "$(calc "$f * 2")" fade l 0.002 -0 "$(calc "$len * 0.5")"
    mix "$t/m.wav" -v 0.4 "$t/a.wav" -v 0.12 "$t/b.wav"
    sx "$t/m.wav" "$out" pad "$delay"
}

# noise_burst OUT LENGTH FILTER...: a short burst of white noise through the given sox filters.
noise_burst() {
    local out=$1 len=$2; shift 2
    gen "$out" synth "$len" whitenoise "$@" fade q 0.0005 -0 "$(calc "$len * 0.85")"
}

# loopify IN OUT LENGTH FADE TYPE: a clip of LENGTH seconds that repeats without a seam. IN must be at
# least LENGTH + FADE long; what follows LENGTH is faded out over the start, which fades in.
loopify() {
    local in=$1 out=$2 len=$3 fade=$4 type=$5 t
    t=$(mktemp -d -p "$WORK")
    sx "$in" "$t/body.wav" trim 0 "$len" fade "$type" "$fade"
    sx "$in" "$t/tail.wav" trim "$len" "$fade" fade "$type" 0 -0 "$fade"
    mix "$out" -v 1 "$t/body.wav" -v 1 "$t/tail.wav"
}

# wrap IN OUT LENGTH: like loopify for music, whose ringing tails past LENGTH are folded onto the start.
wrap() {
    local in=$1 out=$2 len=$3 t
    t=$(mktemp -d -p "$WORK")
    sx "$in" "$t/head.wav" trim 0 "$len"
    sx "$in" "$t/tail.wav" trim "$len"
    mix "$out" -v 1 "$t/head.wav" -v 1 "$t/tail.wav"
}

# applause OUT LENGTH: eight people clapping at their own pace.
applause() {
    local out=$1 len=$2 t i pace start bright
    t=$(mktemp -d -p "$WORK")
    local -a inputs=()
    # pace (s), start (s), clap brightness (Hz)
    local -a clappers=("0.23 0.00 1300" "0.27 0.05 900" "0.21 0.11 1700" "0.25 0.03 1100"
                       "0.29 0.08 1500" "0.22 0.14 1000" "0.26 0.02 2000" "0.24 0.09 1200")
    for i in "${!clappers[@]}"; do
        read -r pace start bright <<<"${clappers[$i]}"
        noise_burst "$t/clap$i.wav" 0.025 bandpass "$bright" 1.5o
        sx "$t/clap$i.wav" "$t/hands$i.wav" pad 0 "$(calc "$pace - 0.025")" repeat 8 pad "$start"
        inputs+=(-v 0.35 "$t/hands$i.wav")
    done
    mix "$t/all.wav" "${inputs[@]}"
    sx "$t/all.wav" "$out" trim 0 "$len" fade q 0.12 -0 "$(calc "$len * 0.5")"
}

# ---------------------------------------------------------------------------------------------
# One recipe per effect, loop and music name of the manifest

effect() {
    local name=$1 out=$2 t
    t=$(mktemp -d -p "$WORK")
    case "$name" in
    "other Button_2.mp3")
        gen "$t/pop.wav" synth 0.07 sine 1100/450 fade q 0.002 -0 0.06
        noise_burst "$t/tick.wav" 0.012 lowpass 4000
        mix "$t/m.wav" -v 0.8 "$t/pop.wav" -v 0.3 "$t/tick.wav"
        sx "$t/m.wav" "$out" pad 0 0.03 ;;
    "camera shutter.mp3")
        # The blades open (a bright click), the mirror slaps back (a lower clack) 70 ms later.
        noise_burst "$t/click.wav" 0.018 highpass 2500
        gen "$t/tick.wav" synth 0.02 sine 2200/1400 fade q 0.001 -0 0.018
        noise_burst "$t/clack.wav" 0.035 bandpass 1100 1.5o
        gen "$t/thud.wav" synth 0.04 sine 520/260 fade q 0.002 -0 0.036
        mix "$t/first.wav" -v 0.6 "$t/click.wav" -v 0.4 "$t/tick.wav"
        mix "$t/second.wav" -v 0.7 "$t/clack.wav" -v 0.5 "$t/thud.wav"
        sx "$t/second.wav" "$t/second_late.wav" pad 0.07
        mix "$t/m.wav" -v 1 "$t/first.wav" -v 1 "$t/second_late.wav"
        sx "$t/m.wav" "$out" pad 0 0.05 ;;
    "Play Button_2.mp3")
        gen "$t/bloop.wav" synth 0.12 sine 350/1100 fade q 0.005 -0 0.04
        bell "$t/e.wav" E6 0.5 0.10
        bell "$t/a.wav" A6 0.6 0.20
        mix "$out" -v 0.5 "$t/bloop.wav" -v 1 "$t/e.wav" -v 1 "$t/a.wav" ;;
    "Partical.mp3")
        local -a notes=(C6 E6 G6 C7 E7 G7) inputs=()
        local i
        for i in "${!notes[@]}"; do
            bell "$t/n$i.wav" "${notes[$i]}" 0.8 "$(calc "$i * 0.06")"
            inputs+=(-v 0.7 "$t/n$i.wav")
        done
        gen "$t/shimmer.wav" synth 1.0 whitenoise highpass 5000 tremolo 18 80 fade q 0.05 -0 0.8
        applause "$t/clap.wav" 1.3
        sx "$t/clap.wav" "$t/clap_late.wav" pad 0.15
        mix "$out" "${inputs[@]}" -v 0.08 "$t/shimmer.wav" -v 0.5 "$t/clap_late.wav" ;;
    "hair pin - rubber band - & spray touch_tap sound.mp3")
        gen "$t/body.wav" synth 0.06 sine 1250 fade h 0.0005 -0 0.058
        gen "$t/ring.wav" synth 0.03 sine 3200 fade h 0.0005 -0 0.029
        noise_burst "$t/tick.wav" 0.004 highpass 2000
        mix "$t/m.wav" -v 0.7 "$t/body.wav" -v 0.25 "$t/ring.wav" -v 0.3 "$t/tick.wav"
        sx "$t/m.wav" "$out" pad 0 0.03 ;;
    "Fingure hair touch tap.mp3")
        gen "$t/body.wav" synth 0.07 sine 420/320 fade h 0.001 -0 0.068
        noise_burst "$t/brush.wav" 0.02 lowpass 800
        mix "$t/m.wav" -v 0.7 "$t/body.wav" -v 0.4 "$t/brush.wav"
        sx "$t/m.wav" "$out" lowpass 2000 pad 0 0.03 ;;
    "rubber band drag on hair.mp3")
        noise_burst "$t/snap.wav" 0.008 highpass 2000
        gen "$t/twang.wav" synth 0.3 sawtooth 320/150 lowpass 2500 tremolo 30 60 fade q 0.003 -0 0.22
        sx "$t/twang.wav" "$t/twang_late.wav" pad 0.004
        mix "$out" -v 0.35 "$t/snap.wav" -v 0.9 "$t/twang_late.wav" ;;
    "pink bow hair pin drag sound.mp3")
        gen "$t/swish.wav" synth 0.15 pinknoise bandpass 3000 2o fade h 0.07 -0 0.08
        bell "$t/pling.wav" A6 0.4 0.1
        mix "$out" -v 0.5 "$t/swish.wav" -v 1 "$t/pling.wav" ;;
    "towel wipe single.mp3")
        gen "$out" synth 0.34 pinknoise sinc 400-5000 tremolo 34 35 fade h 0.1 -0 0.2 ;;
    "Cucumber pik out.mp3")
        gen "$t/plop.wav" synth 0.12 sine 520/150 fade q 0.002 -0 0.1
        gen "$t/wet.wav" synth 0.05 brownnoise lowpass 1500 fade q 0.002 -0 0.045
        gen "$t/drip.wav" synth 0.05 sine 900/600 fade q 0.002 -0 0.045 pad 0.07
        mix "$out" -v 0.7 "$t/plop.wav" -v 0.3 "$t/wet.wav" -v 0.2 "$t/drip.wav" ;;
    "pimple pik.mp3")
        gen "$t/pik.wav" synth 0.04 sine 2600/1700 fade q 0.001 -0 0.035
        noise_burst "$t/tick.wav" 0.005 highpass 3000
        mix "$t/m.wav" -v 0.7 "$t/pik.wav" -v 0.3 "$t/tick.wav"
        sx "$t/m.wav" "$out" pad 0 0.03 ;;
    "pimple pop.mp3")
        gen "$t/pop.wav" synth 0.06 sine 900/180 fade q 0.001 -0 0.05
        noise_burst "$t/burst.wav" 0.015 bandpass 1500 2o
        mix "$t/m.wav" -v 0.8 "$t/pop.wav" -v 0.4 "$t/burst.wav"
        sx "$t/m.wav" "$out" pad 0 0.04 ;;
    "eyebrow pluking.mp3")
        gen "$t/tick.wav" synth 0.004 sine 3500 fade q 0.0005 -0 0.003
        gen "$t/zip.wav" synth 0.06 whitenoise highpass 4000 fade t 0.01 -0 0.04 pad 0.02
        mix "$t/m.wav" -v 0.6 "$t/tick.wav" -v 0.5 "$t/zip.wav"
        sx "$t/m.wav" "$out" pad 0 0.03 ;;
    "SHOWER.mp3")
        gen "$t/rush.wav" synth 5.4 pinknoise highpass 350 lowpass 7000
        gen "$t/spray.wav" synth 5.4 whitenoise highpass 3000
        mix "$t/m.wav" -v 0.5 "$t/rush.wav" -v 0.12 "$t/spray.wav"
        sx "$t/m.wav" "$t/w.wav" tremolo 6.2 15 # 31 cycles in the 5 s loop
        loopify "$t/w.wav" "$out" 5 0.4 q ;;
    "HAIR DRYER.mp3")
        gen "$t/hum.wav" synth 4.4 sawtooth 150 lowpass 900 # whole cycles in the 4 s loop
        gen "$t/whine.wav" synth 4.4 sine 1800
        gen "$t/air.wav" synth 4.4 pinknoise bandpass 900 3o tremolo 37.5 12
        mix "$t/m.wav" -v 0.2 "$t/hum.wav" -v 0.03 "$t/whine.wav" -v 0.6 "$t/air.wav"
        loopify "$t/m.wav" "$out" 4 0.4 h ;;
    "hair spray.mp3")
        gen "$t/hiss.wav" synth 3.3 whitenoise highpass 2200 lowpass 9500
        gen "$t/fizz.wav" synth 3.3 pinknoise highpass 5000
        mix "$t/m.wav" -v 0.4 "$t/hiss.wav" -v 0.3 "$t/fizz.wav"
        loopify "$t/m.wav" "$out" 3 0.3 q ;;
    "mainscreen.mp3")
        title_tune "$out" ;;
    *)
        echo "make_sounds: no recipe for \"$name\"" >&2
        return 1 ;;
    esac
}

# ---------------------------------------------------------------------------------------------
# The title tune: 8 bars of 4/4 at 120 beats a minute (16 s), C Am F G C Am F-G C-G7.

# Each row: beat, length in beats, note, instrument.
readonly TUNE='
0 1 G5 harp
1 0.5 E5 harp
1.5 0.5 G5 harp
2 2 C6 harp
4 0.5 B5 harp
4.5 0.5 A5 harp
5 0.5 G5 harp
5.5 0.5 A5 harp
6 2 E5 harp
8 1 F5 harp
9 1 A5 harp
10 1 C6 harp
11 1 A5 harp
12 1.5 G5 harp
13.5 0.5 F5 harp
14 0.5 E5 harp
14.5 0.5 F5 harp
15 1 D5 harp
16 1 E5 harp
17 1 G5 harp
18 1 C6 harp
19 1 E6 harp
20 0.5 D6 harp
20.5 0.5 C6 harp
21 0.5 B5 harp
21.5 0.5 C6 harp
22 2 A5 harp
24 1 A5 harp
25 1 C6 harp
26 1 B5 harp
27 1 D6 harp
28 2 C6 harp
30 1 G5 harp
31 1 B5 harp
0 4 C7 twinkle
16 4 C7 twinkle
28 2 G6 twinkle
0 2 C3 bass
2 2 G2 bass
4 2 A2 bass
6 2 E2 bass
8 2 F2 bass
10 2 C3 bass
12 2 G2 bass
14 2 D3 bass
16 2 C3 bass
18 2 G2 bass
20 2 A2 bass
22 2 E3 bass
24 2 F2 bass
26 2 G2 bass
28 2 C3 bass
30 2 G2 bass
'
# Broken chords in eighths under the tune: one chord per half bar (low to high).
readonly CHORDS=(
    "C4 E4 G4" "C4 E4 G4" "A3 C4 E4" "A3 C4 E4" "F3 A3 C4" "F3 A3 C4" "G3 B3 D4" "G3 B3 D4"
    "C4 E4 G4" "C4 E4 G4" "A3 C4 E4" "A3 C4 E4" "F3 A3 C4" "G3 B3 D4" "C4 E4 G4" "G3 B3 F4"
)
readonly BEAT=0.5

title_tune() {
    local out=$1 t n=0 beat len note inst
    t=$(mktemp -d -p "$WORK")
    local -a inputs=()
    # Renders one note at its place into the next file of $t and adds it to the mix.
    note_file() { # beat length note instrument
        local file="$t/note$n.wav" start sec
        start=$(calc "$1 * $BEAT")
        sec=$(calc "$2 * $BEAT")
        case "$4" in
        harp)    gen "$file" synth "$(calc "$sec + 0.8")" pluck "$3" fade t 0.003 -0 0.3 pad "$start"
                 inputs+=(-v 0.5 "$file") ;;
        arp)     gen "$file" synth "$(calc "$sec + 0.4")" pluck "$3" fade t 0.003 -0 0.2 pad "$start"
                 inputs+=(-v 0.16 "$file") ;;
        twinkle) bell "$file" "$3" 1.5 "$start"
                 inputs+=(-v 0.25 "$file") ;;
        bass)    gen "$file" synth "$sec" triangle "$3" lowpass 600 fade l 0.01 -0 "$(calc "$sec * 0.8")" \
                     pad "$start"
                 inputs+=(-v 0.3 "$file") ;;
        esac
        n=$((n + 1))
    }
    while read -r beat len note inst; do
        [ -n "$beat" ] && note_file "$beat" "$len" "$note" "$inst"
    done <<<"$TUNE"
    local half i
    for half in "${!CHORDS[@]}"; do
        read -r -a chord <<<"${CHORDS[$half]}"
        # Alberti order: low, high, middle, high.
        for i in 0 1 2 3; do
            local pick=(0 2 1 2)
            note_file "$(calc "$half * 2 + $i * 0.5")" 0.5 "${chord[${pick[$i]}]}" arp
        done
    done
    mix "$t/dry.wav" "${inputs[@]}"
    sx "$t/dry.wav" "$t/wet.wav" pad 0 1 reverb 30 50 70
    wrap "$t/wet.wav" "$out" 16
}

# ---------------------------------------------------------------------------------------------
# Voices, levelling, encoding

# The espeak-ng voice of each language code. Chinese is read from hanzi by the Mandarin voice that
# takes Latin letters as pinyin (the other one spells many hanzi out in English).
declare -A VOICE=([zh]=cmn-latn-pinyin [fr]=fr-fr [de]=de [es]=es [ru]=ru [ko]=ko [ja]=ja [nl]=nl [ar]=ar
                  [hi]=hi [en]=en-us)
# The longest a variant may run, as a share of its English line (the scenes are timed to those).
readonly VARIANT_SHARE=1.4
# What a line fitted to its slot leaves before the next line starts, in seconds.
readonly SLOT_MARGIN=0.15

# speak WORDS OUT [CODE]: the bride's voice saying WORDS in the language CODE (default en). One voice,
# pitch and pace for every language, so that a line sounds alike whichever language is chosen.
speak() {
    local words=$1 out=$2 code=${3:-en}
    espeak-ng -v "${VOICE[$code]}+f3" -p 72 -s 185 -w "$WORK/tts.wav" "$words"
    # Trim espeak's silences, keep a short breath around the line.
    sx "$WORK/tts.wav" -r "$RATE" "$out" highpass 110 treble 3 3k \
        silence 1 0.01 0.3% reverse silence 1 0.01 0.3% reverse pad 0.03 0.08
}

# speak_variant WORDS ENGLISH OUT CODE [SLOT]: WORDS spoken in CODE, sped up (pitch kept) where it would
# run longer than VARIANT_SHARE times the English line, or past its slot (the seconds until the game
# starts its next line on its own) less SLOT_MARGIN.
speak_variant() {
    local words=$1 english=$2 out=$3 code=$4 slot=${5:-} len bound factor
    speak "$english" "$WORK/english.wav"
    speak "$words" "$WORK/said.wav" "$code"
    len=$(soxi -D "$WORK/said.wav")
    bound=$(calc "$(soxi -D "$WORK/english.wav") * $VARIANT_SHARE")
    if [ -n "$slot" ]; then bound=$(calc "($slot - $SLOT_MARGIN) < $bound ? $slot - $SLOT_MARGIN : $bound"); fi
    factor=$(calc "$len / $bound")
    if awk "BEGIN { exit !($factor > 1) }"; then
        sx "$WORK/said.wav" "$out" tempo -s "$factor"
    else
        mv "$WORK/said.wav" "$out"
    fi
}

# level IN OUT TARGET: raise or lower to a common loudness, measured as the loudest 50 ms (RMS, dBFS),
# while the peak stays at or below -1 dBFS. (sox's own "RMS Pk" misreads sounds of a few windows.)
level() {
    local in=$1 out=$2 target=$3 gain
    gain=$(sox "$in" -t dat - | awk -v target="$target" -v window=$((RATE / 20)) '
        /^;/ { next }
        {
            v = $2; a = v < 0 ? -v : v; if (a > peak) peak = a
            i = n % window; if (n >= window) sum -= ring[i]
            ring[i] = v * v; sum += v * v; n++
            if (n >= window && sum > loudest) loudest = sum
        }
        END {
            if (n < window) loudest = sum * window / n
            rms = 10 * log(loudest / window) / log(10); pk = 20 * log(peak) / log(10)
            g = target - rms; if (g > -1 - pk) g = -1 - pk
            printf "%.2f", g
        }')
    sx "$in" -b 16 "$out" gain "$gain"
}

# make_sound OUT_DIR ROW: one file of the pack. ROW is name TAB kind TAB words from the manifest, or
# for a variant: code/name TAB variant TAB words TAB the English line's words [TAB its slot in seconds].
make_sound() {
    local out_dir=$1 row=$2 name kind words english slot target
    IFS=$'\t' read -r name kind words english slot <<<"$row"
    WORK=$(mktemp -d)
    trap 'rm -rf "$WORK"' EXIT
    case "$kind" in
    voice) speak "$words" "$WORK/raw.wav"; target=-15 ;;
    variant) speak_variant "$words" "$english" "$WORK/raw.wav" "${name%%/*}" "$slot"; target=-15 ;;
    effect) effect "$name" "$WORK/raw.wav"; target=-15 ;;
    loop) effect "$name" "$WORK/raw.wav"; target=-19 ;; # steady noise sounds louder than its level
    music) effect "$name" "$WORK/raw.wav"; target=-17 ;;
    esac
    level "$WORK/raw.wav" "$WORK/level.wav" "$target"
    lame --quiet --noreplaygain -q 2 -m m --resample 22.05 --cbr -b "$BITRATE" "$WORK/level.wav" "$WORK/out.mp3"
    mv "$WORK/out.mp3" "$out_dir/$name"
}

# ---------------------------------------------------------------------------------------------
# Main

if [ "${1:-}" = --sound ]; then
    make_sound "$2" "$3"
    exit
fi

if [ $# -lt 5 ]; then
    echo "usage: $0 MANIFEST VOICES SLOTS OUT_DIR PARTICLE_PACK_TOOL [JOBS]" >&2
    exit 2
fi
manifest=$1 voices=$2 slots=$3 out_dir=$4 particle_tool=$5 jobs=${6:-$(nproc)}

missing=()
for tool in espeak-ng sox lame; do command -v "$tool" >/dev/null || missing+=("$tool"); done
if [ ${#missing[@]} -gt 0 ]; then
    echo "make_sounds: missing ${missing[*]}; apt-get install espeak-ng sox libsox-fmt-mp3 lame" >&2
    exit 1
fi

mkdir -p "$out_dir"
sounds=() particles=()
declare -A english=() # the words of each voice line
while IFS=$'\t' read -r name kind words; do
    case "$name" in "" | "#"*) continue ;; esac
    case "$kind" in
    voice) english[$name]=$words; sounds+=("$name"$'\t'"$kind"$'\t'"$words") ;;
    effect | loop | music) sounds+=("$name"$'\t'"$kind"$'\t'"$words") ;;
    particle | texture) particles+=("$name") ;;
    font | fontchain | licence) ;; # make_font.py
    *) echo "make_sounds: $name has an unknown kind \"$kind\"" >&2; exit 1 ;;
    esac
done <"$manifest"

# The slots: the lines the game follows with its next line after a fixed time (voice_slots.tsv).
declare -A slot=()
while IFS=$'\t' read -r name seconds _; do
    case "$name" in "" | "#"*) continue ;; esac
    if [ -z "${english[$name]+x}" ]; then
        echo "make_sounds: $slots names \"$name\", which is no voice line of the manifest" >&2
        exit 1
    fi
    slot[$name]=$seconds
done <"$slots"

# The variants: every voice line in every language of the table but English, whose column must be
# the manifest's words (its files are the manifest's voice rows).
variants=() variant_rows=() codes=()
declare -A untranslated=()
for name in "${!english[@]}"; do untranslated[$name]=1; done
while IFS=$'\t' read -r -a cols; do
    case "${cols[0]:-}" in "" | "#"*) continue ;; esac
    if [ ${#codes[@]} -eq 0 ]; then
        codes=("${cols[@]:1}")
        for code in "${codes[@]}"; do
            [ -n "${VOICE[$code]:-}" ] || { echo "make_sounds: no voice for language \"$code\"" >&2; exit 1; }
        done
        continue
    fi
    name=${cols[0]}
    if [ -z "${english[$name]+x}" ]; then
        echo "make_sounds: $voices names \"$name\", which is no voice line of the manifest" >&2
        exit 1
    fi
    if [ ${#cols[@]} -ne $((${#codes[@]} + 1)) ]; then
        echo "make_sounds: \"$name\" in $voices needs one column per language" >&2
        exit 1
    fi
    unset "untranslated[$name]"
    for i in "${!codes[@]}"; do
        code=${codes[$i]} words=${cols[$((i + 1))]}
        if [ "$code" = en ]; then
            if [ "$words" != "${english[$name]}" ]; then
                echo "make_sounds: the English of \"$name\" in $voices differs from the manifest" >&2
                exit 1
            fi
            continue
        fi
        mkdir -p "$out_dir/$code"
        variants+=("$code/$name"$'\t'variant$'\t'"$words"$'\t'"${english[$name]}"$'\t'"${slot[$name]:-}")
        variant_rows+=("$code/$name"$'\t'voice$'\t'"$words")
    done
done <"$voices"
if [ ${#untranslated[@]} -gt 0 ]; then
    echo "make_sounds: $voices has no row for: ${!untranslated[*]}" >&2
    exit 1
fi

"$particle_tool" "$out_dir" "${particles[@]}"
printf '%s\0' "${sounds[@]}" "${variants[@]}" | xargs -0 -n 1 -P "$jobs" bash "$0" --sound "$out_dir"
{
    cat "$manifest"
    echo "# The voice lines in the other game languages, one folder per language code (from ${voices##*/})."
    printf '%s\n' "${variant_rows[@]}"
} >"$out_dir/sounds.tsv"
