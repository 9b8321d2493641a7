#!/bin/sh
# Watermarks twelve 4000 x 3000 JPEG files with `tessary-cli batch` (both cores: --jobs 2, and
# one file at a time: --jobs 1) and with libvips's `vips composite2` run over the same folder by
# GNU parallel with two jobs, writing the same JPEG quality, and prints the median wall and CPU
# seconds of RUNS runs of each, with the ratios the batch is held to.
#
#   bench/batch_vs_vips.sh BUILD_DIR [RUNS] [WORK_DIR]
#
# The pictures (a smooth random texture, each file its own) are made once in WORK_DIR/in
# (default a fresh temporary folder) with vips; the watermark is a 600 x 200 picture merged half
# and half at the lower right corner: by tessary-cli as the layout's Average, by vips as the
# same picture with a constant alpha of 128 laid over. libvips is a comparison tool only, never
# a dependency.
set -eu

build=${1:?usage: $0 BUILD_DIR [RUNS] [WORK_DIR]}
runs=${2:-5}
work=${3:-$(mktemp -d)}
cli=$(cd "$build" && pwd)/tessary-cli
command -v vips >/dev/null || { echo "libvips's vips is not installed (apt-get install libvips-tools)" >&2; exit 1; }
command -v parallel >/dev/null || { echo "GNU parallel is not installed" >&2; exit 1; }

mkdir -p "$work/in"
if [ ! -f "$work/in/img_12.jpg" ]; then
    i=1
    while [ "$i" -le 12 ]; do
        vips gaussnoise "$work/noise.v" 500 375 --mean 128 --sigma 60 --seed "$i"
        vips bandjoin "$work/noise.v $work/noise.v $work/noise.v" "$work/noise3.v"
        vips resize "$work/noise3.v" "$work/in/img_$(printf '%02d' "$i").jpg[Q=90]" 8 --kernel linear
        i=$((i + 1))
    done
    rm -f "$work/noise.v" "$work/noise3.v"
fi
vips gaussnoise "$work/mark1.v" 600 200 --mean 160 --sigma 50 --seed 99
vips bandjoin "$work/mark1.v $work/mark1.v $work/mark1.v" "$work/mark.png"
vips bandjoin_const "$work/mark.png" "$work/mark_half.png" 128
rm -f "$work/mark1.v"
printf '{"sources": [{"file": "mark.png"}], "mergeType": "average"}\n' > "$work/layout.json"

# Wall seconds and CPU seconds (user + system, children included) of a command.
measure() {
    /usr/bin/time -f '%e %U %S %M' -o "$work/time.txt" "$@" >/dev/null 2>&1
    awk '{ print $1, $2 + $3, $4 }' "$work/time.txt"
}
# The median of the numbers on standard input.
median() {
    sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# One line per run: wall CPU peak-KiB.
run_tessary() { # JOBS
    rm -rf "$work/out_tessary$1"
    measure "$cli" batch "$work/layout.json" "$work/in" -o "$work/out_tessary$1" --position right,bottom --quiet --jobs "$1"
}
run_vips() {
    rm -rf "$work/out_vips"
    mkdir -p "$work/out_vips"
    measure parallel -j 2 vips composite2 {} "$work/mark_half.png" "$work/out_vips/{/}[Q=90,subsample-mode=on]" over \
        --x 3400 --y 2800 ::: "$work"/in/*.jpg
}

: > "$work/t2.txt"; : > "$work/t1.txt"; : > "$work/v.txt"
r=1
while [ "$r" -le "$runs" ]; do
    run_tessary 2 >> "$work/t2.txt"
    run_tessary 1 >> "$work/t1.txt"
    run_vips >> "$work/v.txt"
    r=$((r + 1))
done
diff -r "$work/out_tessary1" "$work/out_tessary2" >/dev/null || { echo "--jobs 2 wrote other bytes than --jobs 1" >&2; exit 1; }
for name in t2 t1 v; do
    eval "${name}_wall=\$(cut -d' ' -f1 \"\$work/$name.txt\" | median)"
    eval "${name}_cpu=\$(cut -d' ' -f2 \"\$work/$name.txt\" | median)"
    eval "${name}_kb=\$(cut -d' ' -f3 \"\$work/$name.txt\" | median)"
done
awk -v runs="$runs" -v t2w="$t2_wall" -v t2c="$t2_cpu" -v t2k="$t2_kb" -v t1w="$t1_wall" -v t1c="$t1_cpu" \
    -v t1k="$t1_kb" -v vw="$v_wall" -v vc="$v_cpu" -v vk="$v_kb" 'BEGIN {
    printf "twelve 4000 x 3000 JPEG, 600 x 200 watermark; medians of %d runs\n", runs
    printf "%-36s %8s %8s %10s %10s\n", "command", "wall s", "CPU s", "wall/CPU", "peak MiB"
    printf "%-36s %8.2f %8.2f %10.2f %10.0f\n", "tessary-cli batch --jobs 2", t2w, t2c, t2w / t2c, t2k / 1024
    printf "%-36s %8.2f %8.2f %10.2f %10.0f\n", "tessary-cli batch --jobs 1", t1w, t1c, t1w / t1c, t1k / 1024
    printf "%-36s %8.2f %8.2f %10.2f %10.0f\n", "parallel -j 2 vips composite2", vw, vc, vw / vc, vk / 1024
    printf "tessary --jobs 2 wall / vips wall: %.2f\n", t2w / vw
}'
echo "work folder: $work"
