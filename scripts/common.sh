# Shared by ./run and ./test: installs what is missing and builds, quietly when nothing needs doing.

QUILLAN_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Installs the packages of packages.txt that are not installed yet (apt-get update once first).
ensure_packages() {
    local wanted missing=()
    wanted=$(grep -v -e '^#' -e '^$' "$QUILLAN_ROOT/packages.txt")
    for package in $wanted; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing missing packages: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq >/dev/null
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# build_tree DIR CMAKE_ARGS... configures DIR once, then builds it with Ninja.
build_tree() {
    local dir="$QUILLAN_ROOT/$1"
    shift
    if [ ! -f "$dir/build.ninja" ]; then
        cmake -S "$QUILLAN_ROOT" -B "$dir" -G Ninja "$@" >/dev/null
    fi
    cmake --build "$dir" -- --quiet
}
