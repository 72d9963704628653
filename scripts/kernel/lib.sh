# Shared by the kernel scripts: where things are, and the module table.
# shellcheck shell=bash
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
kernel_scripts=$top/scripts/kernel
kernel_out=$top/build/kernel
# At most this many compile jobs (the machine is shared).
kernel_jobs=${WV_KERNEL_JOBS:-$(( $(nproc) < 8 ? $(nproc) : 8 ))}

# Prints "folder symbol kind" for each module, in build order.
kernel_modules() {
    sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$kernel_scripts/modules.table"
}

# The newest Debian amd64 headers (this host's own kernel is not Debian's).
kernel_headers() {
    local dirs
    dirs=$(compgen -G '/usr/src/linux-headers-*-amd64' | sort -V | tail -1)
    [ -n "$dirs" ] || { echo "kernel: no /usr/src/linux-headers-*-amd64" >&2; return 1; }
    echo "$dirs"
}

log_step() { echo "kernel: $*"; }
