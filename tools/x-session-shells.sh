# shellcheck shell=bash
# The real desktop shells of tools/x-session, which sources this file: a
# shell's own window manager, its own panel and its own desktop window, as a
# person runs them, with only the parts the panel needs to be drawn. Each
# start returns once the panel stands and the desktop shows our background.
#
# Unlike the stand-in panel, a shell's panel has its own size and items: the
# session learns its geometry from the dock window the shell maps, and names
# a spot where the panel draws nothing but its background (panel_spot).

# The shells, with the manager that composites for them (none for LXQt,
# whose openbox does not; sway is a Wayland compositor).
shell_compositor() {
    case $1 in
        xfce) echo xfwm4 ;;
        mate) echo marco ;;
        plasma) echo kwin ;;
        lxqt) echo '' ;;
        sway) echo sway ;;
        gnome | gnome-wayland) echo gnome-shell ;;
        plasma-wayland) echo kwin-wayland ;;
        cinnamon) echo cinnamon ;;
        *) return 1 ;;
    esac
}

# A shell's settings are written before it starts, as a desktop that has been
# set up once keeps them.
xfconf_dir() { echo "$work/home/.config/xfce4/xfconf/xfce-perchannel-xml"; }

# '#C86432' as xfconf's array of red, green, blue and alpha doubles.
xfconf_rgba() {
    local r g b
    read -r r g b < <(printf '%d %d %d\n' "0x${1:1:2}" "0x${1:3:2}" "0x${1:5:2}")
    awk -v r="$r" -v g="$g" -v b="$b" 'BEGIN {
        printf "<value type=\"double\" value=\"%.6f\"/>", r / 255
        printf "<value type=\"double\" value=\"%.6f\"/>", g / 255
        printf "<value type=\"double\" value=\"%.6f\"/>", b / 255
        printf "<value type=\"double\" value=\"1\"/>\n" }'
}

# Debian's default panel layout, installed ahead so that the panel does not
# ask on its first start which layout to take, with the top panel in a solid
# colour of ours (its style setting), the one spot a check can predict. The
# desktop shows our background and no icons, as a person may set them.
write_xfce_config() {
    local dir workspace monitor
    dir=$(xfconf_dir)
    mkdir -p "$dir"
    sed '/<property name="panel-1" type="empty">/a\
      <property name="background-style" type="uint" value="1"/>\
      <property name="background-rgba" type="array">'"$(xfconf_rgba "$panel_colour")"'</property>' \
        /etc/xdg/xfce4/panel/default.xml >"$dir/xfce4-panel.xml"
    {
        echo '<?xml version="1.0" encoding="UTF-8"?>'
        echo '<channel name="xfce4-desktop" version="1.0">'
        echo ' <property name="desktop-icons" type="empty"><property name="style" type="int" value="0"/></property>'
        echo ' <property name="backdrop" type="empty"><property name="screen0" type="empty">'
        # xfdesktop names a monitor by its RandR output: Xvfb's is "screen".
        for monitor in monitorscreen monitor0; do
            echo "  <property name=\"$monitor\" type=\"empty\">"
            for workspace in 0 1 2 3; do
                echo "   <property name=\"workspace$workspace\" type=\"empty\">"
                echo '    <property name="color-style" type="int" value="0"/>'
                echo '    <property name="image-style" type="int" value="0"/>'
                echo "    <property name=\"rgba1\" type=\"array\">$(xfconf_rgba "$background")</property>"
                echo '   </property>'
            done
            echo '  </property>'
        done
        echo ' </property></property>'
        echo '</channel>'
    } >"$dir/xfce4-desktop.xml"
}

# MATE's settings live in GSettings: its manager and panel read them from a
# key file of the session's home (GLib's keyfile backend) in place of dconf.
# marco takes a theme that marco-common installs (its default comes with a
# package of themes), and composites; both panels of MATE's default layout
# are drawn in our solid colour.
write_mate_config() {
    local r g b panel file=$work/home/.config/glib-2.0/settings/keyfile
    read -r r g b < <(printf '%d %d %d\n' "0x${panel_colour:1:2}" "0x${panel_colour:3:2}" "0x${panel_colour:5:2}")
    mkdir -p "$(dirname "$file")"
    printf "[org/mate/marco/general]\ntheme='Atlanta'\ncompositing-manager=true\n" >"$file"
    for panel in top bottom; do
        printf "[org/mate/panel/toplevels/%s/background]\ntype='color'\ncolor='rgb(%d,%d,%d)'\n" \
            "$panel" "$r" "$g" "$b" >>"$file"
    done
}
mate_settings=GSETTINGS_BACKEND=keyfile

# LXQt's panel as Debian sets it up (the branding package's settings, read
# from /etc/xdg), drawn in our solid colour along the top, where the ring's
# other panels stand: the scenario looks at the desktop's bottom left.
write_lxqt_config() {
    mkdir -p "$work/home/.config/lxqt"
    sed "/^\[panel1\]/a\\
background-color=$panel_colour\\
opacity=100\\
position=Top" /etc/xdg/lxqt/panel.conf >"$work/home/.config/lxqt/panel.conf"
}

# GNOME Shell as a person meets it after a login, minus what only a first
# login shows: the welcome tour counts as seen, and the warning that the
# screen cannot lock without GNOME's display manager as given once. Its
# settings live in GSettings, read from a key file of the session's home:
# the desktop in our solid colour, no animations (its software renderer
# would show half-faded windows).
write_gnome_config() {
    local file=$work/home/.config/glib-2.0/settings/keyfile version
    version=$(gnome-shell --version | awk '{ print $NF }')
    mkdir -p "$(dirname "$file")" "$work/home/.local/share/gnome-shell"
    {
        printf "[org/gnome/shell]\nwelcome-dialog-last-shown-version='%s'\n" "$version"
        printf "[org/gnome/desktop/background]\npicture-uri=''\npicture-uri-dark=''\n"
        printf "picture-options='none'\ncolor-shading-type='solid'\nprimary-color='%s'\n" "$background"
        printf "[org/gnome/desktop/interface]\nenable-animations=false\n"
    } >"$file"
    touch "$work/home/.local/share/gnome-shell/lock-warning-shown"
}
gnome_settings=GSETTINGS_BACKEND=keyfile

# GNOME Shell is its own manager and compositor. It dies in its login-manager
# code without a system bus: a private one stands in, empty. Started by root
# it warns of a privileged session in a banner, so it runs as the desktop's
# own user (desktop_user). It comes up in its overview, as after a login;
# the session leaves it for the desktop, as a person would, once the shell's
# start-up is complete.
start_gnome_shell() {
    gnome_shell_command
    "${gnome_shell[@]}" --x11 --replace --sm-disable >"$work/wm.log" 2>&1 &
    started+=($!)
    leave_gnome_overview "$work/wm.log"
}

# On Wayland the shell draws on a virtual monitor of its own, with the
# processor on every machine alike, and starts XWayland for the command; its
# screen is cast through PipeWire, which must run before it.
start_gnome_shell_wayland() {
    gnome_shell_command
    (unset DISPLAY XAUTHORITY && exec "${gnome_shell[@]}" --wayland --headless \
        --virtual-monitor "${monitor_w}x${monitor_h}" --wayland-display="$wayland_socket" \
        --sm-disable) >"$work/server.log" 2>&1 &
    server_pid=$!
    started+=("$server_pid")
}

# gnome_shell_command: sets gnome_shell to the command that starts the shell,
# less its options, with the system bus it needs.
gnome_shell_command() {
    local system_bus
    start_bus "$work/runtime/system-bus" "$work/system-bus" --system
    system_bus=$(sed -n 1p "$work/system-bus")
    gnome_shell=("${desktop_env[@]}" "$gnome_settings" DBUS_SYSTEM_BUS_ADDRESS="$system_bus"
        LIBGL_ALWAYS_SOFTWARE=1 gnome-shell)
}

# leave_gnome_overview LOG: once the shell's start-up is complete.
leave_gnome_overview() {
    poll 60 grep -q 'GNOME Shell started at' "$1" || give_up "gnome-shell did not start" "$1"
    local properties=(gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell
        --method org.freedesktop.DBus.Properties)
    overview_left() {
        DBUS_SESSION_BUS_ADDRESS=$desktop_bus "${properties[@]}.Get" org.gnome.Shell OverviewActive |
            grep -q false
    }
    DBUS_SESSION_BUS_ADDRESS=$desktop_bus "${properties[@]}.Set" org.gnome.Shell OverviewActive '<false>' \
        >/dev/null || give_up "gnome-shell would not leave its overview" "$1"
    poll 15 overview_left || give_up "gnome-shell stays in its overview" "$1"
}

# GNOME's top bar is drawn by the shell itself, not by a dock window: its
# strip is the one the shell keeps out of the work area along the top.
# Between its Activities button and the clock it shows its background. It
# hides while a full-screen window stands on its monitor.
adopt_gnome_top_bar() {
    local area_y
    top_bar_kept() {
        area_y=$(xprop -root _NET_WORKAREA | sed -n 's/.*= //p' | cut -d, -f2 | tr -d ' ')
        ((area_y > 0))
    }
    poll 15 top_bar_kept || give_up "gnome-shell keeps no strip for its top bar" "$work/wm.log"
    panel_geometry=${monitor_w}x$area_y+0+0
    panel_spot="$((monitor_w / 4)) $((area_y / 2))" panel_hides=1
    poll 30 desktop_shows_background || give_up "gnome-shell did not paint the background" "$work/wm.log"
    poll 15 panel_learnt || give_up "gnome-shell's top bar shows no steady colour" "$work/wm.log"
}

# The shell's panel and desktop, once its manager composites.
start_shell() {
    case $wm in
        gnome | gnome-wayland) adopt_gnome_top_bar ;;
        cinnamon) adopt_cinnamon_panel ;;
        lxqt)
            write_lxqt_config
            "${desktop_env[@]}" env -u QT_QPA_PLATFORM lxqt-panel >"$work/panel.log" 2>&1 &
            started+=($!)
            adopt_shell_panel lxqt-panel "$work/panel.log"
            ;;
        mate)
            "${desktop_env[@]}" "$mate_settings" mate-settings-daemon >"$work/settings.log" 2>&1 &
            started+=($!)
            "${desktop_env[@]}" "$mate_settings" mate-panel >"$work/panel.log" 2>&1 &
            started+=($!)
            adopt_shell_panel mate-panel "$work/panel.log"
            ;;
        xfce)
            "${desktop_env[@]}" xfce4-panel >"$work/panel.log" 2>&1 &
            started+=($!)
            "${desktop_env[@]}" xfdesktop >"$work/desktop.log" 2>&1 &
            started+=($!)
            adopt_shell_panel xfce4-panel "$work/panel.log"
            poll 30 desktop_shows_background || give_up "xfdesktop did not paint the background" "$work/desktop.log"
            ;;
        plasma | plasma-wayland) start_plasma ;;
        sway)
            adopt_sway_bar
            poll 15 desktop_shows_background || give_up "sway did not paint the background" "$work/wm.log"
            ;;
    esac
}

# swaybar is no X window: sway tells where its bar stands by the workspace's
# area, which begins below it.
adopt_sway_bar() {
    sway_ipc() { SWAYSOCK=$sway_ipc swaymsg --raw "$@"; }
    bar_height() {
        local top
        top=$(sway_ipc -t get_workspaces |
            python3 -c 'import json, sys; print(json.load(sys.stdin)[0]["rect"]["y"])') || return 1
        ((top > 0)) && echo "$top"
    }
    poll 15 bar_height || give_up "sway's bar took no strip" "$work/wm.log"
    local h
    h=$(bar_height)
    panel_geometry=${monitor_w}x$h+0+0
    # Left of the middle sway lists the workspaces.
    panel_spot="$((monitor_w / 2)) $((h / 2))"
    poll 15 panel_painted || give_up "swaybar did not paint its bar" "$work/wm.log"
}

# Plasma's shell aborts unless the activity manager and kded answer on the
# bus before it starts. Its desktop shows a picture until told otherwise;
# its panel's colour is its theme's, learnt once the desktop shows ours.
# Under kwin_wayland all three are Wayland clients.
start_plasma() {
    local kactivitymanagerd=/usr/lib/x86_64-linux-gnu/libexec/kactivitymanagerd
    local -a shell_env=("${desktop_env[@]}" env -u QT_QPA_PLATFORM)
    if [[ $wm == plasma-wayland ]]; then
        shell_env+=(QT_QPA_PLATFORM=wayland XDG_SESSION_TYPE=wayland
            WAYLAND_DISPLAY="$X_SESSION_WAYLAND_DISPLAY")
        # There the panel lets the desktop show through until a window
        # covers the screen, and then turns opaque: a panel that keeps one
        # colour is set up as a person may, opaque. The default layout's
        # panel is the shell's second containment.
        printf '[PlasmaViews][Panel 2]\npanelOpacity=1\n' >>"$work/home/.config/plasmashellrc"
    fi
    "${shell_env[@]}" "$kactivitymanagerd" >"$work/activities.log" 2>&1 &
    started+=($!)
    "${shell_env[@]}" kded5 >"$work/kded.log" 2>&1 &
    started+=($!)
    on_bus() {
        DBUS_SESSION_BUS_ADDRESS=$desktop_bus dbus-send --session --print-reply --dest=org.freedesktop.DBus \
            / org.freedesktop.DBus.NameHasOwner "string:$1" | grep -q 'boolean true'
    }
    poll 30 on_bus org.kde.ActivityManager || give_up "the activity manager did not start" "$work/activities.log"
    poll 30 on_bus org.kde.kded5 || give_up "kded did not start" "$work/kded.log"
    "${shell_env[@]}" plasmashell --no-respawn >"$work/panel.log" 2>&1 &
    started+=($!)
    if [[ $wm == plasma-wayland ]]; then
        adopt_plasma_wayland_panel
    else
        adopt_shell_panel plasmashell "$work/panel.log"
    fi
    local r g b script
    read -r r g b < <(printf '%d %d %d\n' "0x${background:1:2}" "0x${background:3:2}" "0x${background:5:2}")
    script="desktops().forEach(function (d) { d.wallpaperPlugin = 'org.kde.color';
        d.currentConfigGroup = ['Wallpaper', 'org.kde.color', 'General'];
        d.writeConfig('Color', '$r,$g,$b'); })"
    poll 15 env DBUS_SESSION_BUS_ADDRESS="$desktop_bus" dbus-send --session --print-reply \
        --dest=org.kde.plasmashell /PlasmaShell org.kde.PlasmaShell.evaluateScript "string:$script" ||
        give_up "plasmashell took no script" "$work/panel.log"
    poll 30 desktop_shows_background || give_up "plasmashell did not paint the background" "$work/panel.log"
    poll 15 panel_learnt || give_up "plasmashell's panel shows no steady colour" "$work/panel.log"
}

# Plasma's panel on Wayland is no X window: the shell itself tells the edge
# and thickness of its first panel, which spans its screen.
adopt_plasma_wayland_panel() {
    local edge thickness
    plasma_panel() {
        DBUS_SESSION_BUS_ADDRESS=$desktop_bus dbus-send --session --print-reply \
            --dest=org.kde.plasmashell /PlasmaShell org.kde.PlasmaShell.evaluateScript \
            "string:var p = panels()[0]; if (p) print(p.location + ' ' + p.height);" |
            sed -n 's/^ *string "\(top\|bottom\) \([1-9][0-9]*\)"$/\1 \2/p' | grep .
    }
    poll 30 plasma_panel || give_up "plasmashell set up no panel along an edge" "$work/panel.log"
    read -r edge thickness < <(plasma_panel)
    local y=0
    [[ $edge == bottom ]] && y=$((monitor_h - thickness))
    panel_geometry=${monitor_w}x$thickness+0+$y
    panel_spot="$((monitor_w / 2)) $((y + thickness / 2))"
}

# A shell's panel is at work once the manager has taken its strip out of the
# work area; the widest dock window of CLASS along the top or bottom edge is it.
adopt_shell_panel() {
    local class=$1 log=$2
    shell_panel() {
        local id geometry x y w h
        for id in $(xprop -root _NET_CLIENT_LIST | sed -n 's/.*# //p' | tr -d ,); do
            xprop -id "$id" WM_CLASS _NET_WM_WINDOW_TYPE 2>/dev/null |
                grep -q "\"$class\"" || continue
            xprop -id "$id" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_DOCK || continue
            read -r x y w h < <(window_frame "$id")
            ((w == monitor_w && (y == 0 || y + h == monitor_h))) || continue
            geometry=${w}x$h+$x+$y
            # Of two, the top one: a bottom panel lists the windows across.
            ((y == 0)) && break
        done
        [[ -n ${geometry:-} ]] && echo "$geometry"
    }
    strip_reserved() {
        local area area_y area_h
        area=$(xprop -root _NET_WORKAREA | sed -n 's/.*= //p' | cut -d, -f1-4 | tr -d ' ')
        IFS=, read -r _ area_y _ area_h <<<"$area"
        ((area_y > 0 || area_h < monitor_h))
    }
    poll 30 shell_panel || give_up "$wm mapped no panel along an edge" "$log"
    # kwin keeps no work area: it knows the panel's strip by itself.
    if [[ $wm != plasma ]]; then
        poll 15 strip_reserved || give_up "$wm keeps its panel's strip in its $(xprop -root _NET_WORKAREA)" "$log"
    fi
    panel_geometry=$(shell_panel)
    local w h x y
    read -r w h x y < <(tr 'x+' '  ' <<<"$panel_geometry")
    # The middle of the panel: left of it a shell lists the windows (the
    # program's among them), right of it sit the clock and the trays.
    panel_spot="$((x + w / 2)) $((y + h / 2))"
    [[ $wm == plasma ]] || poll 15 panel_painted || give_up "$wm did not paint its panel" "$log"
}

# window_frame ID: "X Y W H" of the window on the root.
window_frame() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
        /Width:/ { w = $NF } /Height:/ { h = $NF } END { print x, y, w, h }'
}

# The panel is painted once its spot shows its colour.
panel_painted() {
    session_screenshot "$work/panel.png" &&
        [[ $(convert "$work/panel.png" -format "%[pixel:p{${panel_spot% *},${panel_spot#* }}]" info:) == "$(hex_to_srgb "$panel_colour")" ]]
}

# A themed panel's colour: the pixels around its spot show one colour, the
# same in two pictures in a row.
panel_learnt() {
    local px py colours a b c
    read -r px py <<<"$panel_spot"
    session_screenshot "$work/panel.png" || return 1
    colours=$(convert "$work/panel.png" -crop "9x5+$((px - 4))+$((py - 2))" +repage -depth 8 \
        -format '%[pixel:p{0,0}] %[pixel:p{8,4}] %[pixel:p{4,2}]' info:) || return 1
    read -r a b c <<<"$colours"
    [[ $a == "$b" && $b == "$c" && $a =~ ^srgb\(([0-9]+),([0-9]+),([0-9]+)\)$ ]] || return 1
    local colour
    colour=$(printf '#%02X%02X%02X' "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}" "${BASH_REMATCH[3]}")
    [[ $colour == "${panel_seen:-}" ]] && { panel_colour=$colour; return 0; }
    panel_seen=$colour
    return 1
}

desktop_shows_background() {
    local spot
    spot=$(desktop_spot)
    session_screenshot "$work/desktop.png" &&
        [[ $(convert "$work/desktop.png" -format "%[pixel:p{${spot% *},${spot#* }}] %[pixel:p{$((monitor_w / 2)),$((monitor_h / 2))}]" info:) == "$(hex_to_srgb "$background") $(hex_to_srgb "$background")" ]]
}

# Cinnamon as a person has set it up once: the desktop in our solid colour,
# no window effects, no notification banners (on a software renderer the
# shell warns in a critical banner that stays over full-screen windows until
# it is dismissed). Its settings live in GSettings, read from a key file of
# the session's home.
write_cinnamon_config() {
    local file=$work/home/.config/glib-2.0/settings/keyfile
    mkdir -p "$(dirname "$file")"
    {
        printf "[org/cinnamon/desktop/background]\npicture-uri=''\npicture-options='none'\n"
        printf "color-shading-type='solid'\nprimary-color='%s'\n" "$background"
        printf "[org/cinnamon]\ndesktop-effects=false\nstartup-animation=false\n"
        printf "[org/cinnamon/desktop/notifications]\ndisplay-notifications=false\n"
    } >"$file"
}
cinnamon_settings=GSETTINGS_BACKEND=keyfile

# Cinnamon shows the root window's background pixmap (_XROOTPMAP_ID) behind
# every window, black without one. Its settings daemon paints it only once a
# session manager says the session runs; as the other shells start here
# without theirs, a pixmap of our colour stands in for the daemon's, kept
# on the server after we leave it, as a wallpaper setter does.
paint_root_pixmap() {
    /usr/bin/python3 - "$background" <<'PYTHON'
import ctypes, sys
x11 = ctypes.CDLL("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XDefaultScreen.argtypes = [ctypes.c_void_p]
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XCreatePixmap.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_uint, ctypes.c_uint, ctypes.c_uint]
x11.XCreatePixmap.restype = ctypes.c_ulong
x11.XCreateGC.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_void_p]
x11.XCreateGC.restype = ctypes.c_void_p
x11.XSetForeground.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_ulong]
x11.XFillRectangle.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                               ctypes.c_uint, ctypes.c_uint]
x11.XSetWindowBackgroundPixmap.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong]
x11.XClearWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int,
                                ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
for f in ("XDisplayWidth", "XDisplayHeight", "XDefaultDepth"):
    getattr(x11, f).argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XSetCloseDownMode.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
display = x11.XOpenDisplay(None)
if not display:
    sys.exit(1)
screen = x11.XDefaultScreen(display)
root = x11.XDefaultRootWindow(display)
width, height = x11.XDisplayWidth(display, screen), x11.XDisplayHeight(display, screen)
pixmap = x11.XCreatePixmap(display, root, width, height, x11.XDefaultDepth(display, screen))
gc = x11.XCreateGC(display, pixmap, 0, None)
x11.XSetForeground(display, gc, int(sys.argv[1][1:], 16))  # Xvfb's visual is 24-bit TrueColor
x11.XFillRectangle(display, pixmap, gc, 0, 0, width, height)
x11.XSetWindowBackgroundPixmap(display, root, pixmap)
x11.XClearWindow(display, root)
value = ctypes.c_ulong(pixmap)
for name in (b"_XROOTPMAP_ID", b"ESETROOT_PMAP_ID"):
    x11.XChangeProperty(display, root, x11.XInternAtom(display, name, 0), 20, 32, 0, ctypes.byref(value), 1)  # PIXMAP
x11.XSetCloseDownMode(display, 1)  # RetainPermanent: the pixmap outlives this client
x11.XCloseDisplay(display)
PYTHON
}

# Cinnamon is its own manager (muffin) and compositor, and draws its panel
# itself. Like GNOME Shell it dies without a system bus: a private one
# stands in, empty.
start_cinnamon() {
    local system_bus
    write_cinnamon_config
    paint_root_pixmap || give_up "could not paint the root window's pixmap"
    start_bus "$work/runtime/system-bus" "$work/system-bus" --system
    system_bus=$(sed -n 1p "$work/system-bus")
    "${desktop_env[@]}" "$cinnamon_settings" DBUS_SYSTEM_BUS_ADDRESS="$system_bus" \
        cinnamon --replace --sm-disable >"$work/wm.log" 2>&1 &
    started+=($!)
    poll 60 grep -q 'Cinnamon took .* to start' "$work/wm.log" || give_up "cinnamon did not start" "$work/wm.log"
}

# Cinnamon's panel is drawn by the shell, not by a dock window: its strip is
# the one the shell keeps out of the work area, along the bottom as Cinnamon
# sets it up. Its colour is its theme's, learnt once the desktop shows ours.
# It hides while a full-screen window stands on its monitor.
adopt_cinnamon_panel() {
    local area_y area_h
    strip_kept() {
        IFS=, read -r _ area_y _ area_h < <(xprop -root _NET_WORKAREA | sed -n 's/.*= //p' | tr -d ' ')
        ((area_y > 0 || area_y + area_h < monitor_h))
    }
    poll 30 strip_kept || give_up "cinnamon keeps no strip for its panel" "$work/wm.log"
    if ((area_y > 0)); then
        panel_geometry=${monitor_w}x$area_y+0+0
    else
        panel_geometry=${monitor_w}x$((monitor_h - area_y - area_h))+0+$((area_y + area_h))
    fi
    local h y
    read -r _ h _ y < <(tr 'x+' '  ' <<<"$panel_geometry")
    # Its window list fills it from the left, its applets from the right.
    panel_spot="$((monitor_w / 2)) $((y + h / 2))" panel_hides=1
    # The root window shows our colour before the shell's first frame does.
    panel_drawn() { panel_learnt && [[ $panel_colour != "$background" ]]; }
    poll 15 panel_drawn || give_up "cinnamon's panel shows no steady colour" "$work/wm.log"
    poll 30 desktop_shows_background || give_up "cinnamon did not show the background" "$work/wm.log"
}
