#!/usr/bin/env bash
# Installs what is missing, builds, and then starts the program or runs the tests.
#   ./zandrel.sh run    build, install into ~/Zandrel and start the program there
#   ./zandrel.sh test   build and run every test with ctest
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="$here/build"
# Made absolute here, as the program reads it, since `run` starts the program
# inside the folder.
home_dir="$(realpath -ms -- "${ZANDREL_HOME:-$HOME/Zandrel}")"
packages=(g++ cmake make pkg-config qt6-base-dev libgl-dev fonts-noto-ui-core
          libgtest-dev libgmock-dev libbenchmark-dev libicu-dev
          qt6-translations-l10n libqt6svg6 poppler-utils libsqlite3-dev
          desktop-file-utils appstream libpq-dev postgresql
          # the two copies in network namespaces, with a delay line on each link
          iproute2 vde-switch vde-wirefilter
          # what the program sounds like under the Orca screen reader, tested headless
          orca speech-dispatcher at-spi2-core xvfb xauth openbox xdotool libglib2.0-bin
          # the windows' sizes on a real X server, with their frames (xprop)
          x11-utils)

install_missing() {
    local missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -eq 0 ]; then
        apt-get update
        DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
    else
        echo "These packages are missing; install them with:" >&2
        echo "  sudo apt-get install ${missing[*]}" >&2
        exit 1
    fi
}

# Parallel jobs: one a core, and no more than one for each 1.5 GB of free
# memory, since a compiler job of this project takes up to about that much.
parallel_jobs() {
    local available_kb
    available_kb="$(awk '/^MemAvailable:/ { print $2 }' /proc/meminfo)"
    local by_memory=$(( ${available_kb:-0} / 1572864 ))
    local cores
    cores="$(nproc)"
    local n=$(( by_memory < cores ? by_memory : cores ))
    echo $(( n < 1 ? 1 : n ))
}

# The whole suite once more under AddressSanitizer and UndefinedBehaviorSanitizer,
# in a build folder of its own, with the assertions on; the benchmarks stay out.
# The first report stops the test that made it.
sanitized_tests() {
    local flags="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all"
    cmake -S "$here" -B "$here/build-sanitized" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
          -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" -DCMAKE_CXX_FLAGS="$flags" \
          -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" -DZANDREL_BUILD_BENCHMARKS=OFF
    cmake --build "$here/build-sanitized" -j "$(parallel_jobs)"
    ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
        ctest --test-dir "$here/build-sanitized" --output-on-failure -j "$(parallel_jobs)"
}

# Builds `$1` (every target when empty).
build() {
    cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cmake --build "$build" -j "$(parallel_jobs)" ${1:+--target "$1"}
}

case "${1:-}" in
    run)
        install_missing
        build zandrel
        # The data folder is the owner's and the group's alone.
        [ -d "$home_dir" ] || install -d -m 0770 "$home_dir"
        cmake --install "$build" --component folder --prefix "$home_dir"
        cd "$home_dir"
        export ZANDREL_HOME="$home_dir"
        exec "$home_dir/zandrel"
        ;;
    test)
        install_missing
        build
        # The tests of the server store run on a private cluster of their own.
        server="$(mktemp -d)"
        trap '"$here/tests/support/testserver.sh" stop "$server"' EXIT
        ZANDREL_TEST_DATABASE="$("$here/tests/support/testserver.sh" start "$server")"
        export ZANDREL_TEST_DATABASE
        ctest --test-dir "$build" --output-on-failure -j "$(parallel_jobs)"
        sanitized_tests
        ;;
    *)
        echo "usage: $0 run|test" >&2
        exit 2
        ;;
esac
