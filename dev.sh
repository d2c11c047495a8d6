#!/usr/bin/env bash
# Set-up, build, test and run on a fresh Debian machine.
#   ./dev.sh deps    install the Debian packages the build and tests need
#   ./dev.sh build   deps, then configure and build into build/
#   ./dev.sh test    build, then every test (offscreen Qt, SQLite, private PostgreSQL),
#                    the corpus tests too (see corpora below)
#   ./dev.sh run     build, then start build/bin/Veltrane (arguments are passed on)
#   ./dev.sh fuzz [SECONDS]
#                    build the fuzz targets with clang into build-fuzz/ and run each
#                    for SECONDS (default 60), four at a time; what they find stays
#                    in build-fuzz/fuzz/<target>/ (not part of the tests)
# VELTRANE_BUILD_DIR picks another build folder; VELTRANE_SANITIZE=ON builds with
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")"

BUILD_DIR=${VELTRANE_BUILD_DIR:-build}
PACKAGES=(cmake ninja-build g++ pkg-config
          qt6-base-dev libgl-dev
          libsqlite3-dev libpq-dev postgresql
          libgtest-dev libgmock-dev libbenchmark-dev unzip
          # Work lists and business analyses are .xlsx files (zip of XML parts).
          libzip-dev
          # Keys for the editor (XTest); diagrams drawn by Graphviz, shown as SVG.
          libxtst-dev libgraphviz-dev qt6-svg-dev
          # What the office tests check with: an X server of their own, the dot
          # program reading the saved documents, xmllint the SVG it makes.
          xvfb graphviz libxml2-utils
          # Independent tools the measurement's tests compare their figures with.
          cloc checkstyle python3-openpyxl
          # The compiler the generated COBOL is checked with.
          gnucobol3
          # The compiler's view of the JDK's classes that the dependency measure checks
          # a loaded JDK package against, and the sources of the same JDK.
          openjdk-17-jdk-headless openjdk-17-source
          # pdftotext and pdfinfo read back the printed result list of the query tests.
          poppler-utils)
# Only the fuzz targets need these: clang and its libFuzzer and sanitizer runtimes.
FUZZ_PACKAGES=(clang libclang-rt-dev)

deps() {
    local missing=()
    for p in "${PACKAGES[@]}" "$@"; do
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
    if [ "${VELTRANE_SANITIZE:-OFF}" = "ON" ]; then
        # Every report fails its test, UBSan's too (it would only print them);
        # the leaks that are the libraries' own are named in lsan.supp.
        export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
        export LSAN_OPTIONS="suppressions=$PWD/tests/support/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
    fi
    ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)" "$@"
}

FUZZ_DIR=build-fuzz
FUZZ_TARGETS=(natural bullcobol web csharp java memorytable inifile middlewarerules
              viewdocument querydocument diagram diagramstyles worklist)

# Seeds of one target into Folder: the inputs of the golden tests, a few files of
# the corpora, and the files kept in tests/fuzz/seeds.
fuzz_seeds() {
    local target=$1 folder=$2 corpora=../shared/corpora
    rm -rf "$folder"
    mkdir -p "$folder"
    local golden=()
    case "$target" in
        natural|bullcobol|web|csharp|java) golden=(languages/"$target"/tests/golden/*/*) ;;
    esac
    for f in "${golden[@]}"; do
        [ -f "$f" ] || continue
        case "$(basename "$f")" in expected.txt|README) ;; *) cp "$f" "$folder/" ;; esac
    done
    # The documents the readers' tests open, good and broken.
    case "$target" in
        querydocument) cp query/tests/documents/corrupt/*.vnq "$folder/" ;;
        diagram) cp office/tests/diagrams/*.gv "$folder/" ;;
    esac
    [ -d "tests/fuzz/seeds/$target" ] && cp -R "tests/fuzz/seeds/$target/." "$folder/"
    small() { find "$@" -type f -size -8k 2>/dev/null | sort | awk 'NR <= 12'; }
    local f
    case "$target" in
        natural)
            # Workstation files, given the number area the plug-in reads first.
            small "$corpora/natural-natls" -name '*.NS?' | while read -r f; do
                awk '{ printf "%06d%s\n", NR * 10, $0 }' "$f" >"$folder/$(basename "$f")"
            done ;;
        bullcobol) small "$corpora/cobol-carddemo" -iname '*.cbl' | xargs -r cp -t "$folder" ;;
        csharp) small "$corpora/csharp-newtonsoft" -name '*.cs' | xargs -r cp -t "$folder" ;;
        java) if [ -n "${VELTRANE_JDK_SRC:-}" ]; then
                  small "$VELTRANE_JDK_SRC/java.base" -name '*.java' | xargs -r cp -t "$folder"
              fi ;;
    esac
}

fuzz() {
    local seconds=${1:-60}
    deps "${FUZZ_PACKAGES[@]}"
    cmake -S . -B "$FUZZ_DIR" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DVELTRANE_FUZZ=ON >/dev/null
    cmake --build "$FUZZ_DIR" --target fuzzers
    export ASAN_OPTIONS="detect_odr_violation=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
    # The leaks that are the libraries' own are named in the tests' one file.
    export LSAN_OPTIONS="suppressions=$PWD/tests/support/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
    local parallel=4 running=0 failed=0 target
    for target in "${FUZZ_TARGETS[@]}"; do
        local work="$FUZZ_DIR/fuzz/$target"
        mkdir -p "$work/corpus"
        fuzz_seeds "$target" "$work/seeds"
        echo "fuzz $target: ${seconds} s, log in $work/fuzz.log"
        # Each input is saved into a SQLite database: in memory-backed /dev/shm
        # that runs about twice as fast.
        local tmp
        tmp=$(mktemp -d "$( [ -w /dev/shm ] && echo /dev/shm || echo "$PWD/$work")/vn-fuzz-XXXXXX")
        # New inputs go to corpus/ and stay for the next run; crash-*, leak-*,
        # timeout-* and oom-* files in the target's folder are what was found.
        # Graphviz keeps no frame pointers: only a full unwind reaches the frames
        # its suppressions name.
        local unwind=""
        case "$target" in diagram*) unwind=":fast_unwind_on_malloc=0" ;; esac
        ( cd "$work" && ASAN_OPTIONS="$ASAN_OPTIONS$unwind" TMPDIR="$tmp" \
              "../fuzz_$target" -max_total_time="$seconds" \
              -timeout=10 -max_len=16384 -print_final_stats=1 -artifact_prefix=./ \
              corpus seeds >fuzz.log 2>&1 && status=0 || status=$?
          rm -rf "$tmp"
          exit $status ) &
        if (( ++running >= parallel )); then
            wait -n || failed=1
            running=$((running - 1))
        fi
    done
    while (( running > 0 )); do
        wait -n || failed=1
        running=$((running - 1))
    done
    for target in "${FUZZ_TARGETS[@]}"; do
        local found
        found=$(find "$FUZZ_DIR/fuzz/$target" -maxdepth 1 -type f \
                     \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) | wc -l)
        local log="$FUZZ_DIR/fuzz/$target/fuzz.log"
        echo "fuzz $target: $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" |
                               grep -o '[0-9]*$') runs," \
             "$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 | grep -o '[0-9]*') edges covered," \
             "$found finding(s)"
    done
    return $failed
}

case "${1:-}" in
    deps) deps ;;
    build) build ;;
    test) shift; run_tests "$@" ;;
    run) shift; build; exec "$BUILD_DIR/bin/Veltrane" "$@" ;;
    fuzz) shift; fuzz "$@" ;;
    *) echo "usage: $0 deps|build|test|run|fuzz" >&2; exit 2 ;;
esac
