#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need,
# but only those that are missing, so a ready machine is not slowed down.
set -euo pipefail
packages=(qtbase5-dev libqt5sql5-sqlite libsqlite3-dev sqlite3 cmake g++ "$@")
missing=()
for p in "${packages[@]}"; do
    # A removed package can still be known to dpkg (config files left), so
    # ask for the installed state itself.
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' \
        || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
