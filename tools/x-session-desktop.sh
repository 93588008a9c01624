# shellcheck shell=bash
# The desktop of tools/x-session, which sources this file: the window manager,
# a compositor, a panel. Each start returns once its part is at work.

panel_colour='#2E8B57'

# A manager is at work once its check window names it, a compositor once it
# owns the selection that says so. Only libX11 answers the second question, so
# ask it through Python's ctypes.
wm_ready() {
    local check
    check=$(xprop -root _NET_SUPPORTING_WM_CHECK | sed -n 's/.*window id # //p')
    [[ -n $check ]] && xprop -id "$check" _NET_SUPPORTING_WM_CHECK | grep -q 'window id'
}
selection_owned() {
    /usr/bin/python3 - "$1" <<'EOF'
import ctypes, sys
x11 = ctypes.CDLL("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XGetSelectionOwner.restype = ctypes.c_ulong
display = x11.XOpenDisplay(None)
atom = x11.XInternAtom(display, sys.argv[1].encode(), 0) if display else 0
sys.exit(0 if atom and x11.XGetSelectionOwner(display, atom) else 1)
EOF
}
compositing() { selection_owned _NET_WM_CM_S0; }

# KDE's default effects animate windows that come and go or change size, and
# dim or blanch windows by their state: pixels that a test could not predict.
keep_kwin_still() {
    printf '[KDE]\nAnimationDurationFactor=0\n' >"$work/home/.config/kdeglobals"
    local effect
    {
        echo '[Plugins]'
        for effect in fade scale maximize fullscreen translucency dialogparent frozenapp \
            fadingpopups morphingpopups; do
            echo "kwin4_effect_${effect}Enabled=false"
        done
    } >"$work/home/.config/kwinrc"
}

start_window_manager() {
    local -a start=()
    case $wm in
        none) return 0 ;;
        openbox | lxqt) start=(openbox --sm-disable) ;;
        icewm) start=(icewm) ;;
        mutter) start=("${mutter_still[@]}" mutter --x11 --replace --sm-disable) ;;
        # kwin would take Qt's platform from the command's QT_QPA_PLATFORM.
        kwin | plasma)
            keep_kwin_still
            # Plasma's shell draws through OpenGL unless told otherwise,
            # which leaves its windows black on Xvfb.
            [[ $wm == plasma ]] && printf '[QtQuickRendererSettings]\nSceneGraphBackend=software\n' \
                >>"$work/home/.config/kdeglobals"
            start=(env -u QT_QPA_PLATFORM kwin_x11 --replace)
            ;;
        gnome) start_gnome_shell ;;
        cinnamon) start_cinnamon ;;
        mate)
            write_mate_config
            start=("$mate_settings" marco --replace --composite)
            ;;
        xfwm4 | xfce)
            [[ $wm == xfce ]] && write_xfce_config
            local mode=on
            [[ $compositor == xfwm4 ]] || mode=off
            start=(xfwm4 --replace "--compositor=$mode" --vblank=off)
            ;;
    esac
    if [[ $wm =~ ^(kwin|plasma)$ && $compositor != kwin ]]; then
        start=(env KWIN_COMPOSE=N "${start[@]}")
    fi
    if ((${#start[@]} > 0)); then
        "${desktop_env[@]}" "${start[@]}" >"$work/wm.log" 2>&1 &
        started+=($!)
    elif $wayland; then
        # The Wayland compositor is the manager; its log tells what went wrong.
        ln -sf "$work/server.log" "$work/wm.log"
    fi
    poll 30 wm_ready || give_up "$wm did not start" "$work/wm.log"
    if [[ $compositor == "$own_compositor" ]]; then
        poll 30 compositing || give_up "$wm did not start compositing" "$work/wm.log"
    fi
    case $wm in
        weston) poll 15 weston_shell_painted || give_up "weston's shell did not paint" "$work/wm.log" ;;
        mutter-wayland)
            poll 15 screen_cast_works || give_up "mutter's screen cannot be cast" "$work/wireplumber.log"
            ;;
        gnome-wayland)
            leave_gnome_overview "$work/server.log"
            poll 15 screen_cast_works || give_up "gnome-shell's screen cannot be cast" "$work/wireplumber.log"
            ;;
        plasma-wayland)
            poll 30 session_screenshot "$work/first.png" || give_up "kwin_wayland lends no screenshot" "$work/wm.log"
            ;;
    esac
}

start_compositor() {
    [[ $compositor == picom ]] || return 0
    picom_ready() { xwininfo -root -children | grep -q '"picom"'; }
    "${desktop_env[@]}" picom --backend xrender --config /dev/null >"$work/compositor.log" 2>&1 &
    started+=($!)
    poll 15 picom_ready || give_up "picom did not start" "$work/compositor.log"
}

# A compositor owns its selection before it shows new windows, and the first
# window of a session comes late (on Xvfb mutter took 2.3 s to show it, kwin
# 0.5 s, later ones 0.1 s): the command's first windows would be on the screen
# or not by chance. A window of a colour nothing else has goes up and away
# until the screen shows both. It takes $X11_FOREIGN_WINDOW, which the test
# ring always names; without it the session starts cold.
await_first_frame() {
    [[ -n ${X11_FOREIGN_WINDOW:-} ]] || return 0
    # Away from the pointer in the middle, whose hover would change the frame;
    # looked at below any title bar.
    local colour='#010203' size=64 x=$((monitor_w / 4)) y=$((monitor_h / 2))
    "$X11_FOREIGN_WINDOW" --class Probe --title probe --geometry "${size}x$size+$x+$y" \
        --color "${colour#\#}" >"$work/probe" 2>&1 &
    local probe=$!
    started+=("$probe")
    poll 15 test -s "$work/probe" || give_up "the probe window did not map" "$work/probe"
    probe_shown() {
        session_screenshot "$work/probe.png" &&
            [[ $(convert "$work/probe.png" -format "%[pixel:p{$((x + size / 2)),$((y + size - 8))}]" info:) == "$(hex_to_srgb "$colour")" ]]
    }
    probe_gone() { ! probe_shown; }
    poll 15 probe_shown || give_up "$compositor showed no new window"
    stop_pid "$probe"
    unset 'started[-1]'
    poll 15 probe_gone || give_up "$compositor kept a closed window on the screen"
}

# A stand-in for a desktop's panel along the primary monitor's top or bottom
# edge: a dock window that reserves its strip. Once the manager has taken the
# strip out of its work area, windows placed afterwards know of it. Weston's
# own panel is there from the start.
start_panel() {
    local panel_h=$((28 * scale)) y=0
    [[ $wm == weston ]] && panel_h=$weston_panel_height
    [[ $panel == bottom ]] && y=$((monitor_h - panel_h))
    panel_geometry=${monitor_w}x${panel_h}+0+$y
    panel_spot="$((monitor_w / 4)) $((y + panel_h / 2))"
    [[ $wm == weston ]] && return 0
    "$X11_FOREIGN_WINDOW" --class Panel --title panel --dock "$panel" \
        --geometry "$panel_geometry" --color "${panel_colour#\#}" >"$work/panel" 2>"$work/panel.log" &
    started+=($!)
    poll 15 test -s "$work/panel" || give_up "the panel did not map" "$work/panel.log"
    panel_reserved() {
        local area
        area=$(xprop -root _NET_WORKAREA | sed -n 's/.*= //p' | cut -d, -f1-4 | tr -d ' ')
        [[ -z $area ]] && return 0 # a manager that keeps no work area
        # icewm sees one wide screen, not two monitors, and keeps a strip along
        # part of its edge in the work area.
        [[ $wm == icewm ]] && ((monitors > 1)) && return 0
        IFS=, read -r _ area_y _ area_h <<<"$area"
        if [[ $panel == top ]]; then
            ((area_y >= panel_h))
        else
            ((area_y + area_h <= y))
        fi
    }
    poll 15 panel_reserved || give_up "$wm keeps the panel's strip in its $(xprop -root _NET_WORKAREA)"
}

# session_screenshot FILE: a picture of what the session's screen shows.
session_screenshot() {
    X_SESSION_WM=$wm X_SESSION_DESKTOP_BUS=$desktop_bus "$here/x-session-screenshot" "$1"
}

# A spot near the primary monitor's bottom left corner where nothing but the
# desktop shows: above the panel where the panel lies along the bottom.
desktop_spot() {
    local y=$((monitor_h - 30)) panel_h panel_y
    if [[ -n $panel_geometry ]]; then
        read -r _ panel_h _ panel_y < <(tr 'x+' '  ' <<<"$panel_geometry")
        ((panel_y + panel_h <= y || panel_y > y)) || y=$((panel_y - 30))
    fi
    echo "30 $y"
}
