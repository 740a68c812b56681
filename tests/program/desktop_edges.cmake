# The edges of a desktop, run by desktop_edges_run.sh (its steps and program_run.sh's): included
# from this folder's CMakeLists.txt, with its PROGRAM_TOOLS and WITH_DISPLAY. xmonad publishes
# nothing of itself; with-display sees it run through x_probe.
set(DESKTOP_EDGES_RUN ${CMAKE_CURRENT_SOURCE_DIR}/desktop_edges_run.sh)
function(edges_case name server screen wm)
  add_test(NAME program.${name}
           COMMAND ${WITH_DISPLAY} ${server} ${screen} ${wm} sh ${DESKTOP_EDGES_RUN}
                   ${PROGRAM_TOOLS} ${CMAKE_CURRENT_BINARY_DIR}/${name} ${ARGN})
  set_tests_properties(program.${name} PROPERTIES ENVIRONMENT X_PROBE=$<TARGET_FILE:x_probe>)
endfunction()

# Two monitors: the mode change of the left one leaves the pointer where the user left it, over
# the show, hidden; it stays on the show's monitor, pushed against its edge, and a click there
# leaves the keyboard with the show; after the show it is where the user left it. One the user
# left on the other monitor is taken over the show and given back there; so too in a photo
# library's full screen, which changes no mode.
foreach(wm openbox none)
  edges_case(two_monitors_pointer_${wm} xorg 1024x768:1024x768 ${wm}
             pointer-at:500,400 start:--fullscreen window:corner monitor-switched
             monitor-kept:1024,0,1024,768 pointer-kept:500,400 hidden-pointer pointer-held
             click-here sun-in-place end:escape desktop-back pointer-kept:500,400
             start run window:corner monitor-switched pointer-kept:run hidden-pointer click-here
             end:escape desktop-back
             pointer-at:1500,400 start:--fullscreen window:corner monitor-switched pointer-held
             end:escape desktop-back pointer-kept:1500,400
             library pointer-at:1500,400 start:--fullscreen window:screen pointer-held
             end:escape desktop-back pointer-kept:1500,400)
endforeach()
# Tiling window managers in full screen. herbstluftwm keeps its monitor at the size it had and
# gives the window that: the show fills the part on the monitor at 800 x 600. xmonad tiles the
# window smaller, whatever it asks: the show fills what it gives, and the pointer is put over
# it. i3 gives the window its monitor.
edges_case(herbstluftwm_fullscreen xorg 1024x768 herbstluftwm
           start run window-at:0,0,1024x768 switched focus hidden-pointer sun-in-place
           drawn-everywhere end:escape desktop-back)
edges_case(xmonad_fullscreen xorg 1024x768 xmonad
           pointer-at:700,550 start:--fullscreen window-at:1,1,623x466 monitor-switched focus
           pointer-kept:623,466 hidden-pointer sun-in-place drawn-everywhere end:escape
           desktop-back)
edges_case(i3_fullscreen xorg 1024x768 i3
           start run window:corner switched focus hidden-pointer sun-in-place drawn-everywhere
           end:escape desktop-back)
# i3 with the focus on the left monitor and the primary on the right: the dialog, the mode change
# and the show all on the primary, from the dialog and from the command line.
edges_case(i3_primary_right xorg 1024x768:1024x768p i3
           focus-monitor:2 start run window:corner switched
           monitor-kept:0,0,1024,768 focus hidden-pointer sun-in-place end:escape desktop-back
           focus-monitor:2 start:--fullscreen window:corner switched monitor-kept:0,0,1024,768
           focus sun-in-place end:escape desktop-back)
# A window manager's full screen for the windowed show, at its user's request: the show fills the
# screen, the drawing area in its middle, and leaving it (the request to remove it, or to toggle
# it) gives the window back as it was: 800 x 600 where it was, its size fixed again. Under every
# window manager that takes such requests, xfwm4 with and without its compositor and KWin
# among them.
foreach(wm openbox fluxbox icewm xfwm4 xfwm4-compositor metacity mutter kwin)
  edges_case(${wm}_fullscreen_request xorg 1024x768 ${wm}
             fast-clock start:--windowed window:centred fullscreen-by-wm window:screen sun-in-place
             drawn-everywhere windowed-by-wm:remove window:centred look:windowed sun-in-place
             fullscreen-by-wm window:screen windowed-by-wm:toggle window:centred look:windowed
             drawn-everywhere focus end:escape)
endforeach()
# A photo library full screen on a wide monitor: the monitor keeps its own mode, no guardian is
# started, and the photo is drawn over the 4:3 area in the middle, at the monitor's height; from
# the command line and from the dialog.
edges_case(library_fullscreen_1280x720 xorg 1280x720 openbox
           library start:--fullscreen window:screen area:160,0,960x720 mode:1280x720 unguarded
           focus hidden-pointer show:sunset end:escape desktop-back
           start click:run window:screen area:160,0,960x720 mode:1280x720 unguarded show:sunset
           end:escape desktop-back)
