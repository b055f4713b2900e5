# Shell helpers for scripts that start the program and its servers and must end only what they
# started, by process id. Sourced, not run.

# Whether process $1 (may be empty) is still running.
alive() { [ -n "$1" ] && kill -0 "$1" 2>/dev/null; }

# Waits up to $2 tenths of a second for process $1 to end.
wait_gone() {
    local i
    for ((i = 0; i < $2; i++)); do
        alive "$1" || return 0
        sleep 0.1
    done
    ! alive "$1"
}
