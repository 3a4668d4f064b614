#!/usr/bin/env bash
# Starts a private cupsd for the tests: its own configuration, spool and log folders under the
# folder given, listening only on a local socket there (no network port), with one cups-pdf
# queue. Prints the variables the tests read, as shell assignments:
#   CUPS_SERVER  NIMBORA_TEST_PRINTER  NIMBORA_TEST_PDF_DIR  NIMBORA_TEST_CUPSD_PID
# Prints nothing and returns 1 when cupsd or cups-pdf is missing or does not come up; the
# printing tests then skip. Never touches the system's own cupsd or its printers.
set -uo pipefail

root=${1:?usage: start-test-cups.sh FOLDER}
queue=nimbora_test_pdf
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
[ -x /usr/sbin/cupsd ] && [ -x /usr/sbin/lpadmin ] && [ -f "$ppd" ] && [ -e /usr/lib/cups/backend/cups-pdf ] || exit 1

mkdir -p "$root"/{etc,spool/tmp,cache,state,log} || exit 1
chmod 755 "$root" "$root"/etc
chmod 710 "$root"/spool
chmod 1770 "$root"/spool/tmp
sock="$root/cups.sock"
group=$(id -gn)

cat >"$root/etc/cupsd.conf" <<CONF
Listen $sock
LogLevel warn
WebInterface No
Browsing No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
cat >"$root/etc/cups-files.conf" <<CONF
ServerRoot $root/etc
RequestRoot $root/spool
TempDir $root/spool/tmp
CacheDir $root/cache
StateDir $root/state
AccessLog $root/log/access_log
ErrorLog $root/log/error_log
PageLog $root/log/page_log
SystemGroup $group root
Sandboxing Relaxed
CONF

/usr/sbin/cupsd -f -c "$root/etc/cupsd.conf" -s "$root/etc/cups-files.conf" </dev/null >"$root/log/cupsd.out" 2>&1 &
pid=$!
export CUPS_SERVER="$sock"
for _ in $(seq 1 50); do
  [ -S "$sock" ] && /usr/bin/lpstat -r >/dev/null 2>&1 && break
  sleep 0.1
done
if ! /usr/bin/lpstat -r >/dev/null 2>&1 ||
   ! /usr/sbin/lpadmin -p "$queue" -v cups-pdf:/ -E -P "$ppd" >>"$root/log/cupsd.out" 2>&1; then
  kill "$pid" 2>/dev/null
  exit 1
fi
/usr/sbin/lpadmin -d "$queue" >/dev/null 2>&1

# cups-pdf writes to ~/PDF of the user who prints, home taken from the password file.
home=$(getent passwd "$(id -un)" | cut -d: -f6)
echo "CUPS_SERVER='$sock'"
echo "NIMBORA_TEST_PRINTER='$queue'"
echo "NIMBORA_TEST_PDF_DIR='${home:-$HOME}/PDF'"
echo "NIMBORA_TEST_CUPSD_PID='$pid'"
