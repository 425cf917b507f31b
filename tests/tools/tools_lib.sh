# Shared steps of the tool tests: a scratch folder, the run of one tool with a deadline, and the checks on its result.
# Sourced by tests/tools/test_*.sh; each script gets the render_frames and bench binaries as arguments 1 and 2.

fail() { # prints the reason and ends the test as failed
  echo "FAILED: $*" >&2
  exit 1
}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

run_tool() { # runs the command given with a deadline of $deadline seconds (default 120); sets status, out, err
  # With full_disk set, no file can grow (as on a full disk; /dev/full is not on every machine): writes to files fail.
  # Standard error then goes through a pipe, which the limit does not touch.
  if [ -n "${full_disk:-}" ]; then
    err=$( (trap '' XFSZ; ulimit -f 0; exec timeout -k 5 "${deadline:-120}" "$@" 2>&1 >"$scratch/out") )
    status=$?
  else
    timeout -k 5 "${deadline:-120}" "$@" >"$scratch/out" 2>"$scratch/err"
    status=$?
    err=$(cat "$scratch/err")
  fi
  [ "$status" -ne 124 ] && [ "$status" -ne 137 ] || fail "$*: still running after ${deadline:-120} s"
  out=$(cat "$scratch/out")
}
