# Sourced by the setup scripts: Debian packages installed only when missing.

# Runs a command as root: directly when root, else through sudo.
as_root() {
    if [ "$(id -u)" -ne 0 ]; then
        sudo "$@"
    else
        "$@"
    fi
}

# ensure_packages WHO PACKAGE...: installs those of the packages that are not installed yet (dpkg-query
# first, so a second run takes about a second), saying so under the caller's name.
ensure_packages() {
    local who=$1
    shift
    local missing=()
    local p
    for p in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$p")
        fi
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "$who: installing ${missing[*]}"
        export DEBIAN_FRONTEND=noninteractive
        as_root apt-get update -q
        as_root apt-get install -y -q --no-install-recommends "${missing[@]}"
    fi
}
