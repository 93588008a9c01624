# shellcheck shell=bash
# The X servers of tools/x-session, which sources this file: Xvfb, or a
# headless Wayland compositor and its XWayland. Each sets DISPLAY, server_pid
# and the X screen's size (screen_w, screen_h).

start_xvfb() {
    # The server picks a free display and writes its number to fd 5.
    Xvfb -displayfd 5 -screen 0 "${screen_w}x${screen_h}x24" -nolisten tcp -noreset \
        5>"$work/display" >"$work/server.log" 2>&1 &
    started+=($!)
    server_pid=$!
    has_display() { alive "$server_pid" && [[ -s $work/display ]]; }
    poll 15 has_display || give_up "Xvfb did not start" "$work/server.log"
    export DISPLAY=":$(head -n1 "$work/display" | tr -dc '0-9')"
}

# Two RandR monitors side by side on the one output; Qt makes a screen of
# each, the first one (on the output) primary. Millimetres keep 96 dpi.
split_into_monitors() {
    local output mm_w=$((monitor_w * 254 / 960)) mm_h=$((monitor_h * 254 / 960))
    output=$(xrandr | awk '$2 == "connected" { print $1; exit }')
    xrandr --setmonitor left "$monitor_w/${mm_w}x$monitor_h/$mm_h+0+0" "$output" >/dev/null
    xrandr --setmonitor right "$monitor_w/${mm_w}x$monitor_h/$mm_h+$monitor_w+0" none >/dev/null
}

# The compositor's socket lives in the private runtime folder; the command
# gets its full path so that it needs no XDG_RUNTIME_DIR to reach it.
wayland_socket=x-session-wayland

# The display number that the compositor logs after TEXT, once it has.
display_in_log() {
    local i number
    for ((i = 0; i < 30 * 20; i++)); do
        number=$(sed -n "s/.*$1\([0-9][0-9]*\).*/\1/p" "$work/server.log" 2>/dev/null | head -n1)
        [[ -n $number ]] && { echo "$number"; return 0; }
        alive "$server_pid" || return 0
        sleep 0.05
    done
}

start_wayland_server() {
    local number=''
    case $wm in
        mutter-wayland)
            start_screen_cast_service
            (unset DISPLAY XAUTHORITY && exec "${desktop_env[@]}" "${mutter_still[@]}" mutter \
                --wayland --headless --virtual-monitor "${monitor_w}x${monitor_h}" \
                --wayland-display="$wayland_socket" --sm-disable) >"$work/server.log" 2>&1 &
            server_pid=$!
            started+=("$server_pid")
            number=$(display_in_log 'Using public X11 display :')
            ;;
        gnome-wayland)
            start_screen_cast_service
            start_gnome_shell_wayland
            number=$(display_in_log 'Using public X11 display :')
            ;;
        weston)
            write_weston_config >"$work/weston.ini"
            (unset DISPLAY XAUTHORITY && exec "${desktop_env[@]}" weston \
                --backend=headless-backend.so --xwayland --width="$monitor_w" \
                --height="$monitor_h" --socket="$wayland_socket" --idle-time=0 --use-pixman \
                --debug --config="$work/weston.ini" --log="$work/server.log") \
                >"$work/weston.out" 2>&1 &
            server_pid=$!
            started+=("$server_pid")
            number=$(display_in_log 'xserver listening on display :')
            ;;
        sway)
            start_sway
            number=$(display_in_log 'Starting Xwayland on :')
            ;;
        plasma-wayland)
            start_kwin_wayland
            number=$(xwayland_of_kwin DISPLAY | tr -dc '0-9')
            ;;
    esac
    if [[ -z $number ]] || ! alive "$server_pid"; then
        give_up "$wm did not offer an X display" "$work/server.log"
    fi
    export DISPLAY=":$number"
    export X_SESSION_WAYLAND_DISPLAY=${sway_socket:-$work/runtime/$wayland_socket}
    [[ $wm != sway ]] || let_root_in
    local auth
    for auth in "$work"/runtime/.mutter-Xwaylandauth.*; do
        [[ -e $auth ]] && export XAUTHORITY=$auth
    done
    if [[ $wm == plasma-wayland ]]; then
        XAUTHORITY=$(xwayland_of_kwin XAUTHORITY)
        export XAUTHORITY
        tell_bus_of_kwin
    fi

    # XWayland starts when the first X client knocks, and weston's leaves with
    # its last one: a client of our own holds it for the whole session.
    poll 30 xwininfo -root || give_up "$wm did not start XWayland" "$work/server.log"
    xprop -root -spy _X_SESSION_HOLD >/dev/null 2>&1 &
    started+=($!)
    read -r screen_w screen_h < <(xwininfo -root | awk '/^ +Width:/ { w = $2 } /^ +Height:/ { h = $2 } END { print w, h }')
}

# kwin_wayland raises its limit of open files through a file capability, and
# refuses to run where the capability cannot be had (a container, a user
# without it): a copy of the binary, which carries none, runs anywhere. It
# lends its screen to screenshot programs only when told to trust them all.
# It tells its XWayland's display and key only to the session program it
# starts, which passes them on and stays while the session runs.
start_kwin_wayland() {
    keep_kwin_still
    cp /usr/bin/kwin_wayland "$work/kwin_wayland"
    {
        echo '#!/bin/sh'
        echo "printf 'DISPLAY=%s\\nXAUTHORITY=%s\\n' \"\$DISPLAY\" \"\${XAUTHORITY:-}\" >'$work/xwayland.tmp'"
        echo "mv '$work/xwayland.tmp' '$work/xwayland'"
        echo 'exec sleep infinity'
    } >"$work/kwin-session"
    chmod +x "$work/kwin-session"
    (unset DISPLAY XAUTHORITY && exec "${desktop_env[@]}" KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1 \
        "$work/kwin_wayland" --virtual --xwayland --width "$monitor_w" --height "$monitor_h" \
        --socket "$wayland_socket" --exit-with-session "$work/kwin-session") >"$work/server.log" 2>&1 &
    server_pid=$!
    started+=("$server_pid")
    kwin_told() { alive "$server_pid" && [[ -s $work/xwayland ]]; }
    poll 30 kwin_told || give_up "kwin_wayland started no XWayland" "$work/server.log"
}

# xwayland_of_kwin NAME: the value of DISPLAY or XAUTHORITY that kwin_wayland
# gave its session program.
xwayland_of_kwin() { sed -n "s/^$1=//p" "$work/xwayland"; }

# The services that the desktop's bus starts for Plasma's shell are Wayland
# clients of kwin's, as the shell is.
tell_bus_of_kwin() {
    DBUS_SESSION_BUS_ADDRESS=$desktop_bus dbus-update-activation-environment \
        WAYLAND_DISPLAY="$work/runtime/$wayland_socket" DISPLAY="$DISPLAY" XAUTHORITY="$XAUTHORITY" \
        QT_QPA_PLATFORM=wayland XDG_SESSION_TYPE=wayland ||
        give_up "the desktop's bus took no Wayland display" "$work/server.log"
}

# Mutter's only way to show its screen to another program is a screen cast
# over PipeWire, whose streams a session manager links.
start_screen_cast_service() {
    "${desktop_env[@]}" pipewire >"$work/pipewire.log" 2>&1 &
    started+=($!)
    poll 15 test -S "$work/runtime/pipewire-0" || give_up "pipewire did not start" "$work/pipewire.log"
    "${desktop_env[@]}" wireplumber >"$work/wireplumber.log" 2>&1 &
    started+=($!)
}

screen_cast_works() {
    X_SESSION_WM=$wm X_SESSION_DESKTOP_BUS=$desktop_bus \
        "$here/x-session-screenshot" "$work/cast.png"
}

# Weston's shell paints the background and its panel a moment after the
# compositor starts: pixel tests must not see the black before. The panel is
# 32 pixels high at any scale.
weston_panel_height=32

weston_shell_painted() {
    local shot=$work/shell.png pixels want
    X_SESSION_WM=weston "$here/x-session-screenshot" "$shot" || return 1
    want=$(hex_to_srgb "$background")
    local probes="%[pixel:p{$((monitor_w - 1)),$((monitor_h / 2))}]"
    if [[ $panel != none ]]; then
        local panel_y=$((weston_panel_height / 2))
        [[ $panel == bottom ]] && panel_y=$((monitor_h - panel_y))
        probes+=" %[pixel:p{$((monitor_w - 1)),$panel_y}]"
        want+=" $(hex_to_srgb "$panel_colour")"
    fi
    pixels=$(convert "$shot" -format "$probes" info:)
    [[ $pixels == "$want" ]]
}

# '#2E8B57' as ImageMagick names a pixel of it: srgb(46,139,87).
hex_to_srgb() {
    printf 'srgb(%d,%d,%d)' "0x${1:1:2}" "0x${1:3:2}" "0x${1:5:2}"
}

# Weston's own shell, quiet and still: the background colour we were given, no
# clock, no animations that a screenshot could catch half-way. Its X window
# manager knows no docks, so its own panel stands in for ours.
write_weston_config() {
    cat <<EOF
[core]
idle-time=0
[shell]
background-color=0xff${background#\#}
panel-position=$panel
panel-color=0xff${panel_colour#\#}
clock-format=none
locking=false
animation=none
close-animation=none
startup-animation=none
focus-animation=none
EOF
}

# sway refuses to run as root: for root it runs as an unprivileged user, with
# a home and runtime folder of that user's, and lets root's X clients in.
# It names its socket itself.
sway_user=nobody
sway_as_user=()
start_sway() {
    local home=$work/sway/home runtime=$work/sway/runtime
    mkdir -p "$home" "$runtime"
    chmod 700 "$runtime"
    if ((EUID == 0)); then
        sway_as_user=(setpriv --reuid="$(id -u "$sway_user")" --regid="$(id -g "$sway_user")"
            --clear-groups)
        chmod 711 "$work"
        chown -R "$sway_user:" "$work/sway"
    fi
    write_sway_config >"$work/sway/config"
    # Headless, wlroots has no GPU to draw with: the software renderer is
    # named so that every machine draws alike.
    (unset DISPLAY XAUTHORITY && exec "${sway_as_user[@]}" env -i PATH="$PATH" HOME="$home" \
        XDG_RUNTIME_DIR="$runtime" WLR_BACKENDS=headless WLR_RENDERER=pixman \
        sway --verbose --config "$work/sway/config") >"$work/server.log" 2>&1 &
    server_pid=$!
    started+=("$server_pid")
    local name
    name=$(wayland_name_in_log) || give_up "sway offered no Wayland display" "$work/server.log"
    sway_socket=$runtime/$name
    sway_ipc=$runtime/sway-ipc.$(stat -c %u "$runtime").$server_pid.sock
}

wayland_name_in_log() {
    local i name
    for ((i = 0; i < 30 * 20; i++)); do
        name=$(sed -n "s/.*Running compositor on wayland display '\\([^']*\\)'.*/\\1/p" "$work/server.log" 2>/dev/null)
        [[ -n $name ]] && { echo "$name"; return 0; }
        alive "$server_pid" || return 1
        sleep 0.05
    done
    return 1
}

# An XWayland of another user's admits only that user.
let_root_in() {
    ((EUID == 0)) || return 0
    "${sway_as_user[@]}" xhost +si:localuser:root >/dev/null ||
        give_up "sway's XWayland did not let root in" "$work/server.log"
}

# sway as a person sets it up: our background, its own bar along the top in
# our solid colour, XWayland from the start; everything else as sway comes.
write_sway_config() {
    cat <<EOF
xwayland force
output * resolution ${monitor_w}x$monitor_h bg $background solid_color
bar {
    position top
    colors {
        background $panel_colour
    }
}
EOF
}
