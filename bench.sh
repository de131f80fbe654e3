#!/usr/bin/env bash
# Measures the program against the SQLite shell doing the same work.
#   ./bench.sh                 every figure, 5 alternating runs each
#   RUNS=9 ./bench.sh          more runs per figure
#   SCALES="1 4" ./bench.sh    other database sizes for the open figures
#   FIGURES="open edit" ./bench.sh   only some figures (open edit import extract)
# Builds an optimised build of its own (build-release/), makes the databases
# there from data/demo.sql and data/benchdb.sql, and prints for each figure
# the medians of program and shell, their ratio and the target.
#
# How each side is measured:
# - program: the benchmark program korvat_bench (bench/), one process per run,
#   timing inside the process only the work of the figure (the window is
#   shown once before, so the toolkit's one-off start costs do not count;
#   for the open figure another window has opened the small demo database
#   first, so that neither do the process's one-off costs of a first open:
#   the database driver, font engines and glyphs; a row below gives the
#   first open of a process too);
# - shell: the wall time of one sqlite3 process running the same statements,
#   less the median wall time of a sqlite3 process that only runs "SELECT 1;"
#   on the same file (its start);
# - peak memory: the program's maximum resident set size (getrusage) at the
#   end of each open run, one process per run;
# - the open figure counts until the window is painted. The pass over the
#   value rows (value ids per appliance, derived rows) runs meanwhile in a
#   thread of its own; the row below it counts until that pass has ended too.
set -euo pipefail
cd "$(dirname "$0")"
repo="$(pwd)"

runs="${RUNS:-5}"
scales="${SCALES:-1 16}"
figures="${FIGURES:-open edit import extract}"
jobs="${JOBS:-4}"
build="$repo/build-release"
work="$build/benchdb"
bench="$build/bench/korvat_bench"

./install-deps.sh >/dev/null
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DKORVAT_BENCH=ON >/dev/null
cmake --build "$build" --target korvat_bench -j"$jobs" >/dev/null
mkdir -p "$work"
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$work/runtime}"
mkdir -p "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# ---- helpers ----------------------------------------------------------------

now_us() { local t="$EPOCHREALTIME"; echo "${t/./}"; }

# Median of the numbers on standard input.
median() {
    sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) { print "nan"; exit }
        if (NR % 2) print v[(NR + 1) / 2]; else printf "%.3f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# Milliseconds of one sqlite3 process on database $1 with statements file $2.
shell_ms() {
    local t0 t1
    t0=$(now_us)
    sqlite3 -batch -bail "$1" < "$2" > /dev/null
    t1=$(now_us)
    awk -v t="$((t1 - t0))" 'BEGIN { printf "%.3f\n", t / 1000 }'
}

start_ms() {
    local db="$1" i
    printf 'SELECT 1;\n' > "$work/start.sql"
    for ((i = 0; i < runs; i++)); do shell_ms "$db" "$work/start.sql"; done | median
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }
minus() { awk -v a="$1" -v b="$2" 'BEGIN { d = a - b; if (d < 0.001) d = 0.001; printf "%.3f", d }'; }

rows=()
row() { rows+=("$(printf '| %-44s | %-10s | %12s | %12s | %7s | %-10s |' "$@")"); }

# The demo database alone, opened before the measured open.
demo_database() {
    local db="$work/demo.glo"
    if [ ! -f "$db" ] || [ "$db" -ot data/demo.sql ]; then
        rm -f "$db.tmp"
        sqlite3 -bail "$db.tmp" < data/demo.sql
        mv "$db.tmp" "$db"
    fi
    echo "$db"
}

# Database of scale $1, made once and again whenever a script is newer.
database() {
    local scale="$1" db="$work/bench$1.glo"
    if [ ! -f "$db" ] || [ "$db" -ot data/demo.sql ] || [ "$db" -ot data/benchdb.sql ]; then
        echo "Erzeuge $db (Skala $scale) ..." >&2
        rm -f "$db.tmp"
        sqlite3 -bail "$db.tmp" < data/demo.sql
        sqlite3 -bail -cmd "CREATE TEMP TABLE skala AS SELECT $scale AS s" "$db.tmp" \
            < data/benchdb.sql
        mv "$db.tmp" "$db"
    fi
    echo "$db"
}

# ---- open + lists -----------------------------------------------------------

declare -A peak_mb
figure_open() {
    local scale="$1" db demo prog=() mem=() pass=() first=() shell=() i out start p s a b c
    db=$(database "$scale")
    demo=$(demo_database)
    "$bench" statements "$db" 2>/dev/null > "$work/lists$scale.sql"
    start=$(start_ms "$db")
    for ((i = 0; i < runs; i++)); do
        out=$("$bench" open "$db" "$demo" 2>/dev/null)
        read -r a b c <<< "$out"
        prog+=("$a")
        pass+=("$c")
        shell+=("$(shell_ms "$db" "$work/lists$scale.sql")")
        out=$("$bench" open "$db" 2>/dev/null)
        read -r a b c <<< "$out"
        first+=("$a")
        mem+=("$b")
    done
    p=$(printf '%s\n' "${prog[@]}" | median)
    s=$(minus "$(printf '%s\n' "${shell[@]}" | median)" "$start")
    row "open + lists (3 list SELECTs), ms" "scale $scale" "$p" "$s" "$(ratio "$p" "$s")" "<= 2"
    p=$(printf '%s\n' "${pass[@]}" | median)
    row "  the same until the value-id pass has ended" "scale $scale" "$p" "$s" "$(ratio "$p" "$s")" "-"
    p=$(printf '%s\n' "${first[@]}" | median)
    row "  the same as the first open of a process" "scale $scale" "$p" "$s" "$(ratio "$p" "$s")" "-"
    peak_mb[$scale]=$(printf '%s\n' "${mem[@]}" | median | awk '{ printf "%.1f", $1 / 1024 }')
}

# ---- edit of a source value with derived rows -------------------------------

figure_edit() {
    local db copy prog=() shell=() i start p s
    db=$(database 1)
    # The edits change the file: they run on a copy of their own.
    copy="$work/edit1.glo"
    cp "$db" "$copy"
    { echo "BEGIN;"; "$bench" editsql "$copy" 2>/dev/null; echo "COMMIT;"; } > "$work/edit.sql"
    start=$(start_ms "$copy")
    for ((i = 0; i < runs; i++)); do
        prog+=("$("$bench" edit "$copy" 2>/dev/null)")
        shell+=("$(shell_ms "$copy" "$work/edit.sql")")
    done
    p=$(printf '%s\n' "${prog[@]}" | median)
    s=$(minus "$(printf '%s\n' "${shell[@]}" | median)" "$start")
    local n
    n=$(grep -c '^UPDATE' "$work/edit.sql" || true)
    row "edit, 50 derived rows ($n UPDATEs), ms" "scale 1" "$p" "$s" "$(ratio "$p" "$s")" "<= 1.5"
}

# ---- import of a "|" table --------------------------------------------------

# 100,000 records as the dBase export writes them: a header, texts in double
# quotes, numbers with a decimal comma.
import_file() {
    local file="$work/waermedb.txt"
    if [ ! -f "$file" ]; then
        {
            echo '"Hersteller"|"Typ"|"Bauart"|"Leistung"|"Wirkungsgrad"|"Abgastemp"|"Foerderdruck"|"Massenstrom"|"Bemerkung"'
            sqlite3 -batch -list -separator '|' :memory: "
                WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 99999)
                SELECT '\"' || (100 + i % 60) || '\"',
                    '\"' || substr('AuraBoreasCeresDeltaElaraFenja', 1 + (i % 6) * 5, 5)
                        || ' ' || (i / 6 % 40) || '\"',
                    i % 7,
                    replace(printf('%.1f', 4 + (i % 17) * 0.5), '.', ','),
                    replace(printf('%.1f', 70 + (i % 25)), '.', ','),
                    replace(printf('%.0f', 220 + (i * 37) % 120), '.', ','),
                    replace(printf('%.1f', 10 + (i % 5)), '.', ','),
                    replace(printf('%.2f', 4.5 + (i % 13) * 0.35), '.', ','),
                    '\"Pruefung ' || (2000 + i % 24) || '\"'
                FROM n;"
        } > "$file.tmp"
        mv "$file.tmp" "$file"
    fi
    echo "$file"
}

figure_import() {
    local file prog=() shell=() i t0 t1 s p scratch="$work/import.glo"
    file=$(import_file)
    printf '.separator "|"\n.import %s WAERMEDB\n' "$file" > "$work/import.sql"
    for ((i = 0; i < runs; i++)); do
        prog+=("$("$bench" import "$file" 2>/dev/null)")
        rm -f "$scratch"
        t0=$(now_us)
        sqlite3 -batch -bail "$scratch" < "$work/import.sql" > /dev/null
        t1=$(now_us)
        shell+=("$(awk -v t="$((t1 - t0))" 'BEGIN { printf "%.0f", 100000 / (t / 1e6) }')")
    done
    rm -f "$scratch"
    s=$(printf '%s\n' "${shell[@]}" | median)
    p=$(printf '%s\n' "${prog[@]}" | median)
    row "import of 100,000 \"|\" rows, rows/s" "text file" "$p" "$s" "$(ratio "$p" "$s")" ">= 0.5"
}

# ---- update extract of manufacturer 58 --------------------------------------

figure_extract() {
    local db prog=() shell=() i start s p
    db=$(database 1)
    cat > "$work/extract.sql" <<EOF
.output $work/extract_out.sql
.mode insert Geraete
Select * From Geraete WHERE NOT coalesce(hand,0) AND HrstId=58;
.mode insert Werte
Select * From Werte WHERE NOT coalesce(hand,0) AND Geraet IN (SELECT TirsoId FROM Geraete WHERE HrstId=58);
EOF
    start=$(start_ms "$db")
    for ((i = 0; i < runs; i++)); do
        prog+=("$("$bench" extract "$db" 2>/dev/null)")
        shell+=("$(shell_ms "$db" "$work/extract.sql")")
    done
    s=$(minus "$(printf '%s\n' "${shell[@]}" | median)" "$start")
    p=$(printf '%s\n' "${prog[@]}" | median)
    row "update extract of 58, ms" "scale 1" "$p" "$s" "$(ratio "$p" "$s")" "<= 1.3"
}

# ---- run --------------------------------------------------------------------

has() { [[ " $figures " == *" $1 "* ]]; }
if has open; then for scale in $scales; do figure_open "$scale"; done; fi
if has edit; then figure_edit; fi
if has import; then figure_import; fi
if has extract; then figure_extract; fi

echo
echo "Medians of $runs alternating runs (program, shell); $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) CPUs"
printf '| %-44s | %-10s | %12s | %12s | %7s | %-10s |\n' figure database program shell ratio target
printf '|%s|%s|%s|%s|%s|%s|\n' "$(printf -- '-%.0s' {1..46})" "$(printf -- '-%.0s' {1..12})" \
    "$(printf -- '-%.0s' {1..14})" "$(printf -- '-%.0s' {1..14})" "$(printf -- '-%.0s' {1..9})" \
    "$(printf -- '-%.0s' {1..12})"
printf '%s\n' "${rows[@]}"
for scale in $scales; do
    has open || break
    target="-"
    [ "$scale" = 1 ] && target="<= 60 MB"
    [ "$scale" = 16 ] && target="<= 100 MB"
    printf '| %-44s | %-10s | %12s | %12s | %7s | %-10s |\n' "peak memory of the program, MB" \
        "scale $scale" "${peak_mb[$scale]}" "-" "-" "$target"
done
