#!/usr/bin/env bash
# Builds the program and starts it on a product database.
#   ./run.sh                  the demo database (created once from data/demo.sql)
#   ./run.sh path/to/file.glo that database file
set -euo pipefail
cd "$(dirname "$0")"
repo="$(pwd)"

# Without a display (a plain console or a container) the window goes to a
# virtual X server, which is installed only then.
headless=0
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    headless=1
fi
if [ "$headless" -eq 1 ]; then
    ./install-deps.sh xvfb xauth
else
    ./install-deps.sh
fi

# An optimised build of its own: build/ holds the tests' debug build.
build="$repo/build-run"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target korvat -j"$(nproc)"

if [ $# -ge 1 ]; then
    db="$1"
    if [ ! -f "$db" ]; then
        echo "Datenbankdatei nicht gefunden: $db" >&2
        exit 1
    fi
    db="$(cd "$(dirname "$db")" && pwd)/$(basename "$db")"
else
    folder="${XDG_DATA_HOME:-$HOME/.local/share}/KorvatQuenlor"
    db="$folder/korvatDB3.glo"
    if [ ! -e "$db" ]; then
        script="$repo/data/demo.sql"
        if [ ! -f "$script" ]; then
            echo "Das Skript der Demo-Datenbank fehlt: $script" >&2
            exit 1
        fi
        mkdir -p "$folder"
        # Built beside the target and moved into place only when complete,
        # and never over a file that appeared in the meantime.
        tmp="$(mktemp "$folder/.korvatDB3.XXXXXX")"
        trap 'rm -f "$tmp"' EXIT
        # mktemp makes the file private; give it the usual permissions.
        chmod "$(printf '%o' $((0666 & ~$(umask))))" "$tmp"
        sqlite3 -bail "$tmp" < "$script"
        mv -n "$tmp" "$db"
        rm -f "$tmp"
        trap - EXIT
        echo "Demo-Datenbank angelegt: $db"
    fi
fi

echo "Starte mit $db"
if [ "$headless" -eq 1 ]; then
    echo "Kein Bildschirm gefunden: das Fenster läuft auf einem virtuellen X-Server (xvfb-run)."
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$build/korvat" "$db"
fi
exec "$build/korvat" "$db"
