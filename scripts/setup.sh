#!/usr/bin/env bash
# Installs what the build and the tests need, and only what is missing.
# Safe to run again and again: when everything is there it only checks.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)

# Debian packages the build, the tests and the screenshots need (clang and its runtime for the
# fuzzers; the validators of the desktop entry and the AppStream file, and dpkg-shlibdeps for the
# package; lupdate and lrelease for the translations; the virtual display and the xcb extensions
# the benchmark of the sorts seen from outside the program uses; poppler's tools, which the tests
# read the PDF files back with, and a monospace font for the tabs of the charts on paper).
packages=(
    cmake ninja-build g++ make git pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-base-private-dev qt6-svg-dev libgl-dev
    fonts-roboto-unhinted clang-format
    clang libclang-rt-14-dev
    desktop-file-utils appstream dpkg-dev
    qt6-tools-dev qt6-l10n-tools
    xvfb libxcb-xtest0-dev libxcb-damage0-dev
    poppler-utils fonts-dejavu-core
)

# The icon set is an npm package; the version is pinned so that every build draws the same icons.
icons_package="@material-design-icons/svg"
icons_version="0.14.15"
icons_dir="$root/.deps/material-icons"

as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    elif command -v sudo >/dev/null 2>&1; then
        sudo "$@"
    else
        echo "setup: '$*' needs root; run as root or install sudo" >&2
        exit 1
    fi
}

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
# npm comes with Node.js from some sources and as a package of its own from Debian.
if ! command -v npm >/dev/null 2>&1; then
    missing+=(nodejs npm)
fi

if [ ${#missing[@]} -gt 0 ]; then
    echo "setup: installing ${missing[*]}"
    as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

stamp="$icons_dir/.version"
if [ "$(cat "$stamp" 2>/dev/null)" != "$icons_version" ]; then
    echo "setup: fetching $icons_package@$icons_version"
    tmp=$(mktemp -d)
    trap 'rm -rf "$tmp"' EXIT
    (cd "$tmp" && npm pack --silent "$icons_package@$icons_version" >/dev/null)
    rm -rf "$icons_dir"
    mkdir -p "$icons_dir"
    tar -xzf "$tmp"/*.tgz -C "$icons_dir" --strip-components=1
    echo "$icons_version" >"$stamp"
fi
