# Sourced by ./run and ./test: make sure the Debian packages the build needs
# are installed, installing them when running as root.
TAVO_PACKAGES="g++ make cmake pkg-config libsdl2-dev libpng-dev libgif-dev libgtest-dev libgmock-dev clang-format"

tavo_missing_packages() {
    local missing=""
    for p in $TAVO_PACKAGES; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
    done
    echo "$missing"
}

tavo_setup() {
    local missing
    missing=$(tavo_missing_packages)
    [ -z "$missing" ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Some packages are missing. Install them with:" >&2
        echo "  sudo apt-get install -y$missing" >&2
        exit 1
    fi
    echo "Installing:$missing" >&2
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq >&2 && apt-get install -y -qq $missing >&2 || {
        echo "Could not install:$missing" >&2
        exit 1
    }
}
