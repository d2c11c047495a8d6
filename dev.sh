#!/usr/bin/env bash
# Set-up, build, test and run on a fresh Debian machine.
#   ./dev.sh deps    install the Debian packages the build and tests need
#   ./dev.sh build   deps, then configure and build into build/
#   ./dev.sh test    build, then every test (offscreen Qt, SQLite, private PostgreSQL),
#                    the corpus tests too (see corpora below)
#   ./dev.sh run     build, then start build/bin/Veltrane (arguments are passed on)
# VELTRANE_BUILD_DIR picks another build folder; VELTRANE_SANITIZE=ON builds with
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")"

BUILD_DIR=${VELTRANE_BUILD_DIR:-build}
PACKAGES=(cmake ninja-build g++ pkg-config
          qt6-base-dev libgl-dev
          libsqlite3-dev libpq-dev postgresql
          libgtest-dev libgmock-dev libbenchmark-dev unzip
          # Independent tools the measurement's tests compare their figures with.
          cloc checkstyle gnucobol3)

deps() {
    local missing=()
    for p in "${PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" \
            || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get install -y -q "${missing[@]}" \
        || { "${sudo[@]}" apt-get update -q && "${sudo[@]}" apt-get install -y -q "${missing[@]}"; }
}

build() {
    deps
    cmake -S . -B "$BUILD_DIR" -G Ninja -DVELTRANE_SANITIZE="${VELTRANE_SANITIZE:-OFF}" >/dev/null
    cmake --build "$BUILD_DIR"
}

# The corpus tests load real sources: ../shared/corpora next to the checkout, and
# the JDK's java.base from the folder VELTRANE_JDK_SRC names. When that is unset
# and a JDK's src.zip is installed, java.base is unpacked into the build folder
# once and used (a few minutes more), except in a sanitizer build, where that
# load would take too long. A corpus test whose folder is missing skips.
corpora() {
    local shared
    shared="$(cd .. && pwd)/shared/corpora"
    if [ -d "$shared" ]; then
        echo "Corpus tests: $shared"
    else
        echo "Corpus tests skip: no folder $shared"
    fi
    if [ -z "${VELTRANE_JDK_SRC:-}" ] && [ "${VELTRANE_SANITIZE:-OFF}" != "ON" ]; then
        local zips=(/usr/lib/jvm/*/lib/src.zip) # sorted by name
        local zip=${zips[0]}
        local jdk="$BUILD_DIR/jdk-src"
        if [ -f "$zip" ] && [ "$(cat "$jdk/.from" 2>/dev/null)" != "$zip" ]; then
            rm -rf "$jdk"
            if unzip -q "$zip" 'java.base/*' -d "$jdk"; then
                echo "$zip" > "$jdk/.from"
            else
                echo "Cannot unpack java.base from $zip" >&2
                rm -rf "$jdk"
            fi
        fi
        if [ -f "$jdk/.from" ]; then
            VELTRANE_JDK_SRC="$(cd "$jdk" && pwd)"
            export VELTRANE_JDK_SRC
        fi
    fi
    if [ -n "${VELTRANE_JDK_SRC:-}" ]; then
        echo "Java corpus test: $VELTRANE_JDK_SRC/java.base"
    else
        echo "Java corpus test skips: VELTRANE_JDK_SRC is not set"
    fi
}

run_tests() {
    build
    corpora
    export QT_QPA_PLATFORM=offscreen
    # Every package exports its description under one symbol name, looked up per
    # package; the sanitizer would take that for a clash between definitions.
    export ASAN_OPTIONS="detect_odr_violation=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
    ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)" "$@"
}

case "${1:-}" in
    deps) deps ;;
    build) build ;;
    test) shift; run_tests "$@" ;;
    run) shift; build; exec "$BUILD_DIR/bin/Veltrane" "$@" ;;
    *) echo "usage: $0 deps|build|test|run" >&2; exit 2 ;;
esac
