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

# build_tree DIR CMAKE_ARGS... builds DIR (relative to the repository) with Ninja. It configures DIR
# first when it has no build files yet or was configured with other arguments: those of the last
# successful configuration are kept in DIR/quillan-configure-arguments. A changed set starts a fresh
# configuration, so a flag dropped from the list does not linger in the cache. Extra arguments can
# be given in QUILLAN_CMAKE_OPTIONS (split at blanks); CC and CXX count as arguments too.
# CMake's warnings and errors and the compiler's output are shown; the progress lines are not, nor
# Ninja's "no work to do".
build_tree() {
    local name=$1
    local dir="$QUILLAN_ROOT/$name"
    shift
    local extra=()
    read -ra extra <<<"${QUILLAN_CMAKE_OPTIONS:-}"
    local arguments=(-S "$QUILLAN_ROOT" -B "$dir" -G Ninja "$@" "${extra[@]}")
    local record="$dir/quillan-configure-arguments"
    local wanted
    wanted=$(printf '%s\n' "${arguments[@]}" "CC=${CC:-}" "CXX=${CXX:-}")
    if [ ! -f "$dir/build.ninja" ] || [ "$(cat "$record" 2>/dev/null)" != "$wanted" ]; then
        local fresh=()
        [ -f "$dir/CMakeCache.txt" ] && fresh=(--fresh)
        rm -f "$record"
        echo "Configuring $name"
        # Warnings and errors arrive on stderr; the progress lines on stdout are shown only on failure.
        local progress
        if ! progress=$(cmake "${fresh[@]}" --log-level=WARNING "${arguments[@]}"); then
            printf '%s\n' "$progress"
            echo "Configuring $name failed." >&2
            return 1
        fi
        printf '%s\n' "$wanted" >"$record"
    fi
    cmake --build "$dir" -- --quiet | { grep -v -x 'ninja: no work to do\.' || true; }
    return "${PIPESTATUS[0]}"
}
