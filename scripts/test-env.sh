# Sourced by the scripts that run tests: headless, in UTC and one locale, without the platform's
# chatter, so every run sees the same environment.
export QT_QPA_PLATFORM=offscreen
export TZ=UTC
export LANG=C.UTF-8
export LC_ALL=C.UTF-8
export QT_LOGGING_RULES="qt.qpa.*=false"
