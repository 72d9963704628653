#!/usr/bin/env bash
# vaultra-host across reboots: enrolment, read back after a reboot, replays,
# a second load in the same boot, and a status mismatch.
#   host_test.sh <vaultra-host> <fixture dir made by make_fixtures.sh>
set -euo pipefail
host=$1
sigs=$2/sigs
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() { echo "host_test: $*" >&2; exit 1; }
run() { "$host" --tee-dir tee "$@" >>host.log 2>&1 || { cat host.log >&2; fail "run $* failed"; }; }

# Payloads in enrolment order: name, GUID, attributes, file.
payloads="PK global 0x27 PK.auth
KEK global 0x27 KEK.auth
db image 0x27 db.auth
dbx image 0x27 dbx.auth
db image 0x67 db_append.auth
dbx image 0x67 dbx_append.auth"

{
    echo "init = EFI_SUCCESS"
    while read -r name guid attr file; do
        echo "set $name $guid $attr $sigs/$file = EFI_SUCCESS"
    done <<<"$payloads"
    echo "sync 0 = EFI_SUCCESS"
    echo "get db image db.first = EFI_SUCCESS"
    echo "get dbx image dbx.first = EFI_SUCCESS"
    echo "list names.first = EFI_SUCCESS"
} >enrol.script
run --reboot enrol.script

# After a reboot every variable reads back; replays of whole writes are
# refused, replayed appends add nothing and leave the stored data as it was.
{
    echo "init = EFI_SUCCESS"
    for v in "PK global" "KEK global" "db image" "dbx image"; do
        set -- $v
        echo "get $1 $2 $1.second = EFI_SUCCESS"
    done
    while read -r name guid attr file; do
        if [ "$attr" = 0x67 ]; then expect=EFI_SUCCESS; else expect=EFI_SECURITY_VIOLATION; fi
        echo "set $name $guid $attr $sigs/$file = $expect"
    done <<<"$payloads"
    echo "get db image db.replayed = EFI_SUCCESS"
    echo "get dbx image dbx.replayed = EFI_SUCCESS"
    echo "list names.second = EFI_SUCCESS"
} >read.script
run --reboot read.script
cmp PK.second "$sigs/PK.esl" || fail "PK differs from its list"
cmp KEK.second "$sigs/KEK.esl" || fail "KEK differs from its list"
for v in db dbx; do
    cmp $v.second $v.first || fail "$v differs from what the first run read back"
    cmp $v.replayed $v.first || fail "a replayed append changed $v"
done
# The merges hold both inputs: the whole first list leads.
for v in db dbx; do
    size=$(stat -c %s "$sigs/$v.esl")
    [ "$(stat -c %s $v.first)" -gt "$size" ] || fail "$v did not grow by its append"
done
cmp names.first names.second || fail "the variable names changed across the reboot"
grep -q " PK$" names.first && grep -q " dbx$" names.first || fail "names list incomplete"

# Another load in the same boot refuses every command.
cat >reload.script <<SCRIPT
init = EFI_UNSUPPORTED
get PK global - = EFI_UNSUPPORTED
set Plain 11111111-2222-3333-4444-555555555555 0x7 $sigs/empty = EFI_UNSUPPORTED
set db image 0x67 $sigs/db_append.auth = EFI_UNSUPPORTED
list - = EFI_UNSUPPORTED
query 0x7 = EFI_UNSUPPORTED
sync 0 = EFI_UNSUPPORTED
ebs = EFI_UNSUPPORTED
log - = EFI_UNSUPPORTED
SCRIPT
run reload.script

# The first mismatch ends the run with status 1; later lines do not run.
printf 'init = EFI_SUCCESS\nsync 0 = EFI_ABORTED\nlog never.log\n' >mismatch.script
rc=0
"$host" --tee-dir tee --reboot mismatch.script >>host.log 2>&1 || rc=$?
[ $rc = 1 ] || fail "a mismatch exited with $rc"
[ ! -e never.log ] || fail "a line after the mismatch ran"
echo "host_test: ok"
