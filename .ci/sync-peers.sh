#!/usr/bin/env bash
# The sync against real servers: a CalDAV/CardDAV server (Radicale) on
# 127.0.0.1 with a scratch storage and a user with a password, vdirsyncer
# keeping a vdir in step with it, and a second device: python3-caldav for the
# calendar, plain CardDAV requests for the cards, and a second vdir read by
# khal and khard. Every case is checked on the server and in the data files.
# Usage: .ci/sync-peers.sh BUILD_DIR
set -eu
. "$(dirname "$0")/lib.sh"
build=$(cd "${1:-build}" && pwd)
py=/usr/bin/python3  # Debian's, which has the packages below
work=$(mktemp -d)
server=""
cleanup() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "sync-peers: $*" >&2
  [ -f "$work/radicale.log" ] && tail -20 "$work/radicale.log" >&2
  exit 1
}

data="$work/data"
mkdir -p "$data" "$work/vdir/calendar" "$work/vdir/contacts" "$work/device2/calendar" "$work/device2/contacts"
(cd "$data" && "$build/dkmake" >/dev/null)

# The server: a free port, a user with a fresh password, owner-only rights.
port=$("$py" -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
password=$(head -c 18 /dev/urandom | base64 | tr -d '/+=')
printf 'ann:%s\n' "$password" > "$work/users"
printf '%s\n' "$password" > "$work/password"
chmod 600 "$work/users" "$work/password"
cat > "$work/radicale.conf" <<EOF
[server]
hosts = 127.0.0.1:$port
[auth]
type = htpasswd
htpasswd_filename = $work/users
htpasswd_encryption = plain
[rights]
type = owner_only
[storage]
filesystem_folder = $work/collections
[logging]
level = info
EOF
"$py" -m radicale --config "$work/radicale.conf" >"$work/radicale.log" 2>&1 &
server=$!
url="http://127.0.0.1:$port"
for _ in $(seq 1 100); do
  "$py" -c "import socket; socket.create_connection(('127.0.0.1', $port), 0.2)" 2>/dev/null && break
  kill -0 "$server" 2>/dev/null || fail "the server did not start"
  sleep 0.1
done
"$py" -c "import socket; socket.create_connection(('127.0.0.1', $port), 0.2)" 2>/dev/null || fail "the server does not answer"

# The second device: the calendar through python3-caldav, the cards through
# CardDAV requests. Commands: setup, put-event UID ICS, put-card UID VCF,
# delete-event UID, delete-card UID, events, cards (UID<TAB>one line per item).
cat > "$work/device.py" <<'PY'
import sys, base64, re, urllib.request
import caldav
url, user, password, what = sys.argv[1], 'ann', open(sys.argv[2]).read().strip(), sys.argv[3]
args = sys.argv[4:]
auth = 'Basic ' + base64.b64encode(f'{user}:{password}'.encode()).decode()
def request(method, path, body=None, headers=None):
    r = urllib.request.Request(url + path, data=body.encode() if body else None, method=method)
    r.add_header('Authorization', auth)
    for k, v in (headers or {}).items():
        r.add_header(k, v)
    with urllib.request.urlopen(r, timeout=10) as resp:
        return resp.read().decode()
client = caldav.DAVClient(url + '/', username=user, password=password, timeout=10)
calendar = caldav.Calendar(client=client, url=url + '/ann/calendar/')
def unfold(text):
    return re.sub(r'\r?\n[ \t]', '', text)
def field(text, name):
    m = re.search(r'^' + name + r'[^:\r\n]*:(.*?)\r?$', unfold(text), re.M)
    return m.group(1) if m else ''
if what == 'setup':
    request('MKCALENDAR', '/ann/calendar/')
    request('MKCOL', '/ann/contacts/', '<?xml version="1.0"?><mkcol xmlns="DAV:" '
            'xmlns:C="urn:ietf:params:xml:ns:carddav"><set><prop><resourcetype><collection/>'
            '<C:addressbook/></resourcetype></prop></set></mkcol>', {'Content-Type': 'application/xml'})
elif what == 'put-event':
    calendar.save_event(open(args[1]).read())
elif what == 'change-event':
    event = calendar.event_by_uid(args[0])
    event.data = re.sub(r'SUMMARY:[^\r\n]*', 'SUMMARY:' + args[1], event.data, count=1)
    event.save()
elif what == 'delete-event':
    calendar.event_by_uid(args[0]).delete()
elif what == 'put-card':
    request('PUT', '/ann/contacts/' + args[0] + '.vcf', open(args[1]).read(), {'Content-Type': 'text/vcard'})
elif what == 'delete-card':
    listing = request('PROPFIND', '/ann/contacts/', None, {'Depth': '1'})
    for href in re.findall(r'<href>([^<]*\.vcf)</href>', listing):
        if args[0] in request('GET', href.replace(url, '')):
            request('DELETE', href.replace(url, ''))
elif what == 'events':
    for e in calendar.events():
        d = e.data
        print(field(d, 'UID') + '\t' + field(d, 'DTSTART') + '\t' + field(d, 'SUMMARY') + '\t' + field(d, 'DESCRIPTION'))
elif what == 'cards':
    listing = request('PROPFIND', '/ann/contacts/', None, {'Depth': '1'})
    for href in re.findall(r'<href>([^<]*\.vcf)</href>', listing):
        c = request('GET', href.replace(url, ''))
        print(field(c, 'UID') + '\t' + field(c, 'FN') + '\t' + field(c, 'TEL') + '\t' + field(c, 'NOTE'))
PY
device() { timeout 30 "$py" "$work/device.py" "$url" "$work/password" "$@"; }
device setup

# vdirsyncer: a calendar pair and a contacts pair for the organizer's vdir,
# and the same for the second device's vdir read by khal and khard.
vconf() {  # NAME VDIR
  cat <<EOF
[general]
status_path = "$work/status-$1/"
[pair calendar]
a = "calendar_local"
b = "calendar_remote"
collections = null
[storage calendar_local]
type = "filesystem"
path = "$2/calendar/"
fileext = ".ics"
[storage calendar_remote]
type = "caldav"
url = "$url/ann/calendar/"
username = "ann"
password.fetch = ["command", "cat", "$work/password"]
[pair contacts]
a = "contacts_local"
b = "contacts_remote"
collections = null
[storage contacts_local]
type = "filesystem"
path = "$2/contacts/"
fileext = ".vcf"
[storage contacts_remote]
type = "carddav"
url = "$url/ann/contacts/"
username = "ann"
password.fetch = ["command", "cat", "$work/password"]
EOF
}
vconf one "$work/vdir" > "$work/vdirsyncer.conf"
vconf two "$work/device2" > "$work/vdirsyncer2.conf"
vds() { timeout 60 vdirsyncer -c "$work/vdirsyncer.conf" "$@" >>"$work/vdirsyncer.log" 2>&1 || fail "vdirsyncer $* failed: $(tail -5 "$work/vdirsyncer.log")"; }
vds2() { timeout 60 vdirsyncer -c "$work/vdirsyncer2.conf" "$@" >>"$work/vdirsyncer.log" 2>&1 || fail "vdirsyncer (device 2) $* failed"; }
vds discover
vds2 discover

# The organizer's sync settings.
cat > "$work/platform.conf" <<EOF
sync.calendar = $work/vdir/calendar
sync.contacts = $work/vdir/contacts
EOF
export DKWARD_PLATFORM_CONF="$work/platform.conf"
unset DKWARD_LOCK
sync_both() {  # the organizer's sync, then the server's
  timeout 60 "$build/dkward" --sync --data-dir "$data" >>"$work/sync.log" 2>&1 || fail "dkward --sync failed: $(tail -5 "$work/sync.log")"
  vds sync
}
has() {  # LIST TEXT: the listing holds the text
  grep -qF -- "$2" <<<"$1" || fail "expected \"$2\" in:
$1"
}
hasnt() {
  ! grep -qF -- "$2" <<<"$1" || fail "did not expect \"$2\" in:
$1"
}
today() { "$build/dkward" --today --data-dir "$data" --date "$1"; }
# A session of the organizer on the headless back end, typed from a key script.
organizer() {  # DATE(Y M D) KEYS...
  local date=$1
  shift
  { echo "date $date"; echo "key 32 57"; printf '%s\n' "$@"; } > "$work/keys.txt"
  DKWARD_KEY_SCRIPT="$work/keys.txt" timeout 30 "$build/dkward" --data-dir "$data" >/dev/null 2>&1 ||
    fail "the organizer's session failed"
}
esc="key 27 1"
enter="key 13 28"
down="key 0 80"

# 1. A day note, a planner row, a reminder and a card typed into the organizer
#    appear on the server.
organizer "2026 3 7" "text ca" "text Lunch with Ann" "$esc" "$esc" "$esc"
organizer "2026 3 8" "text c" "key 0 30" "$down" "$down" "$down" "$enter" "text Standup" "$enter" "$esc" "$esc" "$esc"
organizer "2026 3 9" "text r" "$down" "$down" "$enter" "text uy" "text 8" "$enter" "text 21" "$enter" \
  "text Dentist" "$enter" "text Bring the card" "$esc" "$esc" "$esc"
organizer "2026 3 9" "text p" "text a" "text Acme" "$enter" "text Ann Smith" "$enter" "$enter" "text 555-1234" \
  "$esc" "$esc" "$esc"
sync_both
events=$(device events)
has "$events" $'20260307\tLunch with Ann'
has "$events" $'20260308T090000\tStandup'
has "$events" $'\tDentist\tBring the card'
cards=$(device cards)
has "$cards" $'Ann Smith\t555-1234'
echo "made in the organizer, on the server: ok"

# 2. An event and a contact made on the second device appear in the data files.
printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//device2//EN\r\nBEGIN:VEVENT\r\nUID:phone-1@device2\r\nDTSTAMP:20260101T000000Z\r\nDTSTART;VALUE=DATE:20260310\r\nSUMMARY:Dentist from the phone\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n' > "$work/e1.ics"
printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//device2//EN\r\nBEGIN:VEVENT\r\nUID:phone-2@device2\r\nDTSTAMP:20260101T000000Z\r\nDTSTART:20260311T100000\r\nDTEND:20260311T110000\r\nSUMMARY:Call the bank\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n' > "$work/e2.ics"
printf 'BEGIN:VCARD\r\nVERSION:3.0\r\nUID:bob-1@device2\r\nFN:Bob Jones\r\nN:Jones;Bob;;;\r\nORG:Plumbing Ltd\r\nTEL;TYPE=WORK,VOICE:555-9876\r\nEMAIL:bob@example.org\r\nEND:VCARD\r\n' > "$work/c1.vcf"
device put-event phone-1@device2 "$work/e1.ics"
device put-event phone-2@device2 "$work/e2.ics"
device put-card bob-1 "$work/c1.vcf"
vds sync
sync_both
has "$(today 2026-03-10)" "Dentist from the phone"
has "$(today 2026-03-11)" "10:00  Call the bank"
grep -qF "Dentist from the phone" "$data"/HAPPOINT.* || fail "HAPPOINT.DAT lacks the phone's event"
grep -qF "Call the bank" "$data"/HDAILY.* || fail "HDAILY.DAT lacks the phone's event"
grep -qF "Bob Jones" "$data"/HBPHONE.* || fail "HBPHONE.dat lacks the phone's card"
has "$("$build/dkvcard" export --data-dir "$data")" "TEL;TYPE=work,voice:555-9876"
echo "made on the second device, in the data files: ok"

# 3. Changed on the server -> changed in the data files; changed in the organizer -> on the server.
device change-event phone-1@device2 "Dentist moved to noon"
vds sync
sync_both
has "$(today 2026-03-10)" "Dentist moved to noon"
hasnt "$(today 2026-03-10)" "Dentist from the phone"
organizer "2026 3 7" "text cu" "text Early " "$esc" "$esc" "$esc"
sync_both
has "$(device events)" $'20260307\tEarly Lunch with Ann'
echo "changed on either side: ok"

# 4. Deleted on either side -> deleted on the other.
device delete-event phone-2@device2
vds sync
sync_both
hasnt "$(today 2026-03-11)" "Call the bank"
grep -qF "Call the bank" "$data"/HDAILY.* && fail "the deleted event stayed in HDAILY.DAT"
organizer "2026 3 8" "text c" "key 0 32" "text y" "$esc" "$esc"
sync_both
hasnt "$(device events)" "Standup"
echo "deleted on either side: ok"

# 5. Changed on both sides: both texts kept, and the report names the item.
organizer "2026 3 10" "text cu" "text Ask about the bill. " "$esc" "$esc" "$esc"
device change-event phone-1@device2 "Dentist at two"
vds sync
timeout 60 "$build/dkward" --sync --data-dir "$data" > "$work/conflict.txt" 2>&1 || fail "the sync of a conflict failed"
has "$(cat "$work/conflict.txt")" "conflict: the note of 3/10/26: changed on both sides"
note=$(today 2026-03-10)
has "$note" "Ask about the bill. Dentist moved to noon"
has "$note" "-- from the other side --"
has "$note" "Dentist at two"
vds sync
has "$(device events)" "Ask about the bill"
echo "changed on both sides: ok"

# 6. A second run changes nothing: no file written, no change sent by vdirsyncer.
sync_both
snapshot() { (cd "$work" && find data vdir -type f -printf '%p %i %T@\n' | sort && md5sum data/*); }
before=$(snapshot)
changes_before=$(grep -cE '(PUT|DELETE|MKCOL|PROPPATCH) request' "$work/radicale.log" || true)
timeout 60 "$build/dkward" --sync --data-dir "$data" > "$work/again.txt" 2>&1 || fail "the second sync failed"
has "$(cat "$work/again.txt")" "dkward: nothing changed"
vds sync
[ "$(snapshot)" = "$before" ] || fail "a second sync changed files"
[ "$(grep -cE '(PUT|DELETE|MKCOL|PROPPATCH) request' "$work/radicale.log" || true)" = "$changes_before" ] ||
  fail "a second sync sent changes to the server"
echo "a second run changes nothing: ok"

# 7. The organizer open: the sync refuses, and with --wait runs after it closes.
"$py" - "$data" <<'PY' &
import ctypes, fcntl, os, sys, time
ctypes.CDLL(None).prctl(15, b'dkward', 0, 0, 0)  # named as the organizer
fd = os.open(os.path.join(sys.argv[1], '.dkward-lock'), os.O_RDWR | os.O_CREAT, 0o600)
fcntl.flock(fd, fcntl.LOCK_EX)
open(os.path.join(sys.argv[1], '..', 'held'), 'w').close()
time.sleep(3)
PY
holder=$!
for _ in $(seq 1 50); do [ -e "$work/held" ] && break; sleep 0.1; done
set +e
timeout 20 "$build/dkward" --sync --data-dir "$data" > "$work/refused.txt" 2>&1
code=$?
set -e
[ "$code" = 3 ] || fail "the sync ran while the organizer was open (exit $code)"
has "$(cat "$work/refused.txt")" "the organizer is open on $data; close it, or use --wait"
organizer_gone_before=$(kill -0 "$holder" 2>/dev/null && echo open || echo closed)
[ "$organizer_gone_before" = open ] || fail "the stand-in organizer ended too soon"
timeout 20 "$build/dkward" --sync --wait --data-dir "$data" > "$work/waited.txt" 2>&1 || fail "the sync with --wait failed"
kill -0 "$holder" 2>/dev/null && fail "the sync with --wait ran while the organizer was open"
wait "$holder"
has "$(cat "$work/waited.txt")" "dkward: nothing changed"
echo "the organizer open: refused, and --wait runs after: ok"

# The second device's own vdir: khal and khard show what the organizer typed.
vds2 sync
khal_conf "$work/khal.conf" phone "$work/device2/calendar"
has "$(timeout 30 khal -c "$work/khal.conf" list 2026-03-07 1d)" "Early Lunch with Ann"
cat > "$work/khard.conf" <<EOF
[addressbooks]
[[phone]]
path = $work/device2/contacts
[general]
default_action = list
EOF
has "$(timeout 30 khard -c "$work/khard.conf" list)" "Ann Smith"
echo "khal and khard on the second device: ok"
