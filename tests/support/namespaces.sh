#!/usr/bin/env bash
# Two copies of the program in two network namespaces, each with its own address, posting to
# one PostgreSQL server in a third, over a bridge in a fourth: the two-copies test's server case
# run across that network. With a delay (in ms) every host's link runs through vde_switch and
# wirefilter, which delay both directions (the kernel here has no netem), and
# ZANDREL_CUT_LINK is a command that cuts the first copy's link: its packets just stop.
#   namespaces.sh TEST-PROGRAM [DELAY_MS [TEST-FILTER]]
# Needs root and iproute2 (and vde-switch, vde-wirefilter for a delay); exits 77 without them.
set -euo pipefail

program="$1"
delay="${2:-0}"
filter="${3:-TwoCopies.OnOneServer*}"
[ "$(id -u)" -eq 0 ] && command -v ip >/dev/null || exit 77
if [ "$delay" != 0 ]; then command -v vde_switch >/dev/null && command -v wirefilter >/dev/null || exit 77; fi
ip netns add "zt$$-probe" 2>/dev/null || exit 77
ip netns del "zt$$-probe"

run="$(mktemp -d)"
chmod 0711 "$run"
ns="zt$$"
hosts=(srv c1 c2)
declare -A addr=([srv]=10.226.0.1 [c1]=10.226.0.2 [c2]=10.226.0.3)
bin="$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -1)"
switches=()
filters=()
finish() {
    runuser -u postgres -- "$bin/pg_ctl" -D "$run/pg/data" -m fast -w stop >/dev/null 2>&1 || true
    for group in "${filters[@]}"; do kill -- "-$group" 2>/dev/null || true; done
    for pid in "${switches[@]}"; do kill "$pid" 2>/dev/null || true; done
    for h in "${hosts[@]}"; do ip netns del "$ns-$h" 2>/dev/null || true; done
    ip netns del "$ns-net" 2>/dev/null || true
    rm -rf "$run"
}
trap finish EXIT

ip netns add "$ns-net"
ip -n "$ns-net" link add br0 type bridge
ip -n "$ns-net" link set br0 up
for h in "${hosts[@]}"; do
    ip netns add "$ns-$h"
    ip -n "$ns-$h" link set lo up
    ip link add "$ns-v$h" type veth peer name "$ns-p$h"
    ip link set "$ns-v$h" netns "$ns-$h"
    ip link set "$ns-p$h" netns "$ns-net"
    ip -n "$ns-$h" addr add "${addr[$h]}/24" dev "$ns-v$h"
    ip -n "$ns-$h" link set "$ns-v$h" up
    ip -n "$ns-net" link set "$ns-p$h" up
    if [ "$delay" = 0 ]; then
        ip -n "$ns-net" link set "$ns-p$h" master br0
        continue
    fi
    # The host's link and tap a on a bridge of their own, tap t on the main bridge; the
    # wirefilter between a's switch and t delays both directions.
    ip -n "$ns-net" link add "b-$h" type bridge
    ip -n "$ns-net" tuntap add "a-$h" mode tap
    ip -n "$ns-net" tuntap add "t-$h" mode tap
    ip -n "$ns-net" link set "$ns-p$h" master "b-$h"
    ip -n "$ns-net" link set "a-$h" master "b-$h"
    ip -n "$ns-net" link set "t-$h" master br0
    for link in "b-$h" "a-$h" "t-$h"; do ip -n "$ns-net" link set "$link" up; done
    ip netns exec "$ns-net" vde_switch --daemon --hub --tap "a-$h" --sock "$run/sw-$h" \
        --pidfile "$run/sw-$h.pid" </dev/null >"$run/sw-$h.log" 2>&1
    sleep 0.5
    switches+=("$(cat "$run/sw-$h.pid")")
    # In a session of its own, whose id the file keeps, so that it ends with the run.
    ip netns exec "$ns-net" setsid -f sh -c "echo \$\$ >$run/wf-$h.pid; sleep infinity | wirefilter -v $run/sw-$h:tap://t-$h -d $delay" \
        </dev/null >"$run/wf-$h.log" 2>&1
    for _ in $(seq 50); do [ -s "$run/wf-$h.pid" ] && break; sleep 0.1; done
    filters+=("$(cat "$run/wf-$h.pid")")
done

# The server listens on its own address alone, and lets in the copies' network.
mkdir "$run/pg" && chown postgres: "$run/pg"
runuser -u postgres -- "$bin/initdb" -D "$run/pg/data" -A trust -U postgres -E UTF8 --locale=C.UTF-8 >/dev/null
echo "host all postgres 10.226.0.0/24 trust" >>"$run/pg/data/pg_hba.conf"
ip netns exec "$ns-srv" runuser -u postgres -- "$bin/pg_ctl" -D "$run/pg/data" -l "$run/pg/log" -w \
    -o "-k $run/pg -c listen_addresses=${addr[srv]}" start >/dev/null

cut=""
if [ "$delay" != 0 ]; then cut="kill -- -${filters[1]}"; fi
ip netns exec "$ns-c1" env ZANDREL_TEST_DATABASE="host=${addr[srv]} user=postgres dbname=postgres" \
    ZANDREL_COPY_NETNS="$ns-c1 $ns-c2" ZANDREL_CUT_LINK="$cut" "$program" --gtest_filter="$filter"
