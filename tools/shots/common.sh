# Read by the picture scripts beside it: a scratch folder removed on exit, and the game set to run with
# no sound device and, unless SDL_VIDEODRIVER names one (an X server), no display of its own.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
