# Sourced by scripts/run and scripts/test: installs the Debian packages the build needs.
ZENTAVO_PACKAGES=(
    qt6-base-dev libqt6opengl6-dev libmpv-dev libsqlcipher-dev sqlcipher ffmpeg
    xvfb xauth cmake ninja-build pkg-config g++ libgtest-dev libgmock-dev libbenchmark-dev
    rtsp-server-perl zlib1g-dev libxml2-dev
    dbus-daemon appstream desktop-file-utils
    openbox xdotool x11-utils imagemagick mpv
    at-spi2-core python3-pyatspi
)

zentavo_install_deps() {
    local missing=()
    for pkg in "${ZENTAVO_PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "ok installed" || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
}
