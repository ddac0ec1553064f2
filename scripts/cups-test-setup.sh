#!/bin/sh
# Prepares a CUPS-PDF print queue for the end-to-end printer test. Safe to run
# again: it installs, starts and adds only what is missing. The machine's
# default printer stays as it is: the test selects the queue for its own
# process (LPDEST). Prints the machine's default destination as found once
# the scheduler runs (lpstat -d, before anything is added) on the first line
# and the folder CUPS-PDF writes its files to on the last line.
set -eu

QUEUE=${KESTREL_TEST_QUEUE:-KestrelPDF}

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo -n "$@"; fi
}

missing=""
for pkg in cups cups-client printer-driver-cups-pdf; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing="$missing $pkg"
done
if [ -n "$missing" ]; then
    echo "installing:$missing" >&2
    as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq >&2
    # shellcheck disable=SC2086
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing >&2
fi

# No service manager in CI: start the scheduler directly and wait for it.
# (lpstat -r succeeds either way; its text tells.)
running() { lpstat -r 2>/dev/null | grep -q "scheduler is running"; }
if ! running; then
    as_root mkdir -p /run/cups
    as_root cupsd
    i=0
    until running; do
        i=$((i + 1))
        if [ "$i" -gt 50 ]; then
            echo "cupsd did not start" >&2
            exit 1
        fi
        sleep 0.2
    done
fi

# Read only now: with the scheduler down lpstat reports no default at all.
env -u LPDEST -u PRINTER lpstat -d 2>&1 | head -n 1

ppd=""
for p in /usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd \
         /usr/share/ppd/cups-pdf/CUPS-PDF.ppd; do
    if [ -f "$p" ]; then ppd=$p; break; fi
done
if [ -z "$ppd" ]; then
    ppd=$(dpkg -L printer-driver-cups-pdf 2>/dev/null | grep -i '\.ppd$' | head -n 1 || true)
fi
if [ -z "$ppd" ]; then
    echo "no CUPS-PDF PPD file found" >&2
    exit 1
fi

if ! lpstat -p "$QUEUE" >/dev/null 2>&1; then
    as_root lpadmin -p "$QUEUE" -E -v cups-pdf:/ -P "$ppd"
fi
as_root cupsenable "$QUEUE" >/dev/null 2>&1 || true
as_root cupsaccept "$QUEUE" >/dev/null 2>&1 || true

# Where the files arrive: the "Out" setting, with ${HOME} and ${USER} of the
# user who prints.
user=$(id -un)
home=$(getent passwd "$user" | cut -d: -f6)
out=$(sed -n 's/^[[:space:]]*Out[[:space:]]\{1,\}//p' /etc/cups/cups-pdf.conf 2>/dev/null | tail -n 1)
[ -n "$out" ] || out='/var/spool/cups-pdf/${USER}'
out=$(printf '%s\n' "$out" | sed -e "s|\${HOME}|$home|g" -e "s|\${USER}|$user|g")
echo "$out"
