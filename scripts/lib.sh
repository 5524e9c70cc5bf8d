# Shared by scripts/run, scripts/test, scripts/bench and scripts/package: installs missing
# Debian packages and configures and builds a build folder.

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# ensure_packages PACKAGE...: installs those not installed yet.
ensure_packages() {
    local missing=()
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed' ||
            missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    if ! "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"; then
        "${sudo[@]}" apt-get update
        "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
    fi
}

build_packages=(cmake ninja-build g++ qt6-base-dev libgl-dev fonts-dejavu-core zlib1g-dev
                libgif-dev)
# The Debian package: the manual page, the build flags, dpkg-shlibdeps and
# what CPack runs it on.
package_packages=(help2man dpkg-dev file)
# The real-window tests and the fuzzer.
# golly: its pattern collection is test data for the pattern readers.
# The package's checks: lintian, appstreamcli and desktop-file-validate;
# GNU parallel for the fan-out example.
test_packages=(xvfb xdotool xsel xclip openbox imagemagick python3 clang libclang-rt-14-dev golly
               lintian appstream desktop-file-utils help2man dpkg-dev file parallel)

# build FOLDER CMAKE-OPTION...: configures FOLDER once, then builds what changed.
build() {
    local folder="$root/$1"
    shift
    if [ ! -f "$folder/build.ninja" ]; then
        cmake -S "$root" -B "$folder" -G Ninja "$@"
    fi
    cmake --build "$folder"
}
